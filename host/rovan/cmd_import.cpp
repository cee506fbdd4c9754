// rovan import CONNECTION FILE [--language N] [--only-new]: reads a bulk text file (and the folders beside
// it) into a price list.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "exchange/bulk_import.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/open_price_list.h"

namespace rovan::cli {
namespace {

int Import(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(args, {.posizionali = {"CONNECTION", "FILE"},
                                                     .obbligatori = 2,
                                                     .flag = {"--only-new"},
                                                     .numeri = {{"--language", 9}}});
  const std::string& file = letti.posizionali[1];
  // Checked before the price list is opened, so a missing file fails without opening the
  // connection; a directory is refused as well, since it is not a regular file.
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error(file + ": no such file");
  const std::unique_ptr<TDMMain> listino = ApriListino(letti.posizionali[0]);
  // An absent --language reads as 0, the first part of the descriptions. --only-new is passed as
  // the last argument.
  const int importati = ImportaTuttoUTF8(*listino, file, static_cast<int>(letti.Numero("--language", 0)), false,
                                         letti.Flag("--only-new"));
  // Reports only the count the import returns.
  std::printf("imported %d items\n", importati);
  return 0;
}

}  // namespace

extern const Comando kComandoImport{
    "import", "CONNECTION FILE [--language N] [--only-new]",
    "reads a text file written by export into a price list, replacing its classification; --language takes "
    "part N (from 0) of descriptions, --only-new leaves existing items as they are",
    Import};

}  // namespace rovan::cli
