// rovan import-legacy CONNECTION FILE: updates items from a text file of the older import, one item a line:
// code;description;filter;actions;connections;User1;...;User5.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "exchange/legacy_import.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/open_price_list.h"

namespace rovan::cli {
namespace {

int ImportLegacy(const Argomenti& args) {
  const ArgomentiLetti letti =
      LeggiArgomenti(args, {.posizionali = {"CONNECTION", "FILE"}, .obbligatori = 2});
  const std::string& file = letti.posizionali[1];
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error(file + ": no such file");
  const std::unique_ptr<TDMMain> listino = ApriListino(letti.posizionali[0]);
  ImportaDati(*listino, file, 0);
  std::printf("imported %s\n", file.c_str());
  return 0;
}

}  // namespace

extern const Comando kComandoImportLegacy{
    "import-legacy", "CONNECTION FILE",
    "updates descriptions, filters, actions, connections and user fields of existing items from a text file "
    "of lines code;description;filter;actions;connections;User1;...;User5",
    ImportLegacy};

}  // namespace rovan::cli
