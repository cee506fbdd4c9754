// rovan copy CONNECTION FILE: a price list of any kind copied into a new SQLite file.
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/rovan/collected_messages.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/open_price_list.h"
#include "hostlink/password.h"
#include "storage/esporta_sqlite.h"
#include "storage/schema.h"

namespace rovan::cli {
namespace {

int Copy(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(args, {.posizionali = {"CONNECTION", "FILE"}, .obbligatori = 2});
  const std::string& sorgente = letti.posizionali[0];
  const std::string& file = letti.posizionali[1];
  // Opened first for its failures in our words: a missing file, a database that is not a price list.
  const std::string connessione = ApriListino(sorgente)->GetConnectionString();
  const auto inizio = std::chrono::steady_clock::now();
  {
    const MessaggiRaccolti messaggi;  // the copy's one message becomes the line of failure
    if (!EsportaSQLite(connessione, file)) {
      const std::string causa = messaggi.Testi().empty() ? "not copied" : NascondiPassword(messaggi.Testi().front());
      throw std::runtime_error(causa.find(file) != std::string::npos ? causa : NomeListino(sorgente) + ": " + causa);
    }
  }
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  std::printf("%s: a copy of %s at table version %d, in %.1f s\n", file.c_str(), NomeListino(sorgente).c_str(),
              schema::kVersioneCorrente, secondi);
  return 0;
}

}  // namespace

extern const Comando kComandoCopy{"copy", "CONNECTION FILE",
                                  "copies a price list (a connection string, or an SQLite file) into a new SQLite "
                                  "file at the current table version; a failed copy leaves no file",
                                  Copy};

}  // namespace rovan::cli
