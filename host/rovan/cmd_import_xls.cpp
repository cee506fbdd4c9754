// rovan import-xls CONNECTION WORKBOOK [--pictures DIR] [--picture-ext EXT] [--action LETTERS] [--only-new]:
// creates the items of sheet "Articoli" of a workbook in a price list.
#include <cstdio>
#include <stdexcept>

#include "exchange/spreadsheet_import.h"
#include "host/rovan/collected_messages.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/open_price_list.h"

namespace rovan::cli {
namespace {

int ImportXls(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(args, {.posizionali = {"CONNECTION", "WORKBOOK"},
                                                     .obbligatori = 2,
                                                     .flag = {"--only-new"},
                                                     .testi = {"--pictures", "--picture-ext", "--action"}});
  const std::unique_ptr<TDMMain> listino = ApriListino(letti.posizionali[0]);
  const std::string& cartella = letti.posizionali[1];
  // The import's boxes are kept: the first, when it fails, is the cause; the closing question answers No.
  const MessaggiRaccolti messaggi;
  const bool letta = ImportaExcel(*listino, cartella, letti.Testo("--pictures"), letti.Testo("--picture-ext"),
                                  letti.Testo("--action"), false, false, letti.Flag("--only-new"));
  if (!letta) {
    const std::string motivo = listino->connXls.UltimoErrore();
    throw std::runtime_error(cartella + ": " + messaggi.Testi().front() + (motivo.empty() ? "" : ": " + motivo));
  }
  std::printf("imported %d items\n", listino->TotaleImportati);
  return 0;
}

}  // namespace

extern const Comando kComandoImportXls{
    "import-xls", "CONNECTION WORKBOOK [--pictures DIR] [--picture-ext EXT] [--action LETTERS] [--only-new]",
    "creates the items of sheet Articoli of an .xls or .xlsx workbook in a price list; the log rovan.log is "
    "written beside the workbook",
    ImportXls};

}  // namespace rovan::cli
