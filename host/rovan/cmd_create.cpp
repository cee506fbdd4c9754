// rovan create FILE [--structure-only]: a new, empty price list as an SQLite file.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/rovan/collected_messages.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "storage/crea_listino.h"
#include "storage/schema.h"

namespace rovan::cli {
namespace {

// Takes one required FILE and the optional flag; messages collected while CreaListinoSQLite runs
// supply the failure text.
int Create(const Argomenti& args) {
  const ArgomentiLetti letti =
      LeggiArgomenti(args, {.posizionali = {"FILE"}, .obbligatori = 1, .flag = {"--structure-only"}});
  const std::string& file = letti.posizionali[0];
  const bool soloStruttura = letti.Flag("--structure-only");
  const MessaggiRaccolti messaggi;  // the refusal or the error becomes the line of failure
  if (!CreaListinoSQLite(file, soloStruttura)) {
    // With no collected message the fixed text is used. A cause already starting with the file
    // name is thrown as it is, otherwise the name is put in front, so it never appears twice: a
    // cause "exists" for a.db becomes "a.db: exists".
    const std::string causa = messaggi.Testi().empty() ? "not created" : messaggi.Testi().front();
    throw std::runtime_error(causa.starts_with(file) ? causa : file + ": " + causa);
  }
  // A structure-only file reports no table version, only that it holds the tables without rows.
  if (soloStruttura)
    std::printf("%s: the tables of a price list, without rows\n", file.c_str());
  else
    std::printf("%s: a new price list at table version %d\n", file.c_str(), schema::kVersioneCorrente);
  return 0;
}

}  // namespace

extern const Comando kComandoCreate{"create", "FILE [--structure-only]",
                                    "creates a new, empty price list as an SQLite file (never over an existing "
                                    "file); with --structure-only the tables alone, without the first rows",
                                    Create};

}  // namespace rovan::cli
