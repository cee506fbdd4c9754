// rovan import-generics CONNECTION WORKBOOK: links the items of sheet "Generici" of a workbook to the
// values of the generic characteristics.
#include <cstdio>
#include <stdexcept>

#include "exchange/generic_import.h"
#include "host/rovan/collected_messages.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/open_price_list.h"

namespace rovan::cli {
namespace {

int ImportGenerics(const Argomenti& args) {
  const ArgomentiLetti letti =
      LeggiArgomenti(args, {.posizionali = {"CONNECTION", "WORKBOOK"}, .obbligatori = 2});
  const std::unique_ptr<TDMMain> listino = ApriListino(letti.posizionali[0]);
  const std::string& cartella = letti.posizionali[1];
  // Collects the messages the import shows while it runs; when the workbook cannot be read, the
  // first one becomes the failure text.
  const MessaggiRaccolti messaggi;
  const EsitoGenerici esito = ImportaExcelGenericiNew(*listino, cartella);
  if (!esito.letto) {
    // The workbook connection's last error is appended only when it is not empty, giving
    // "book.xls: message: reason" or "book.xls: message".
    const std::string motivo = listino->connXls.UltimoErrore();
    throw std::runtime_error(cartella + ": " + messaggi.Testi().front() + (motivo.empty() ? "" : ": " + motivo));
  }
  // Prints how many items were linked out of the number the sheet offered for import.
  std::printf("linked %d of %d items\n", esito.inseriti, esito.daImportare);
  return 0;
}

}  // namespace

extern const Comando kComandoImportGenerics{
    "import-generics", "CONNECTION WORKBOOK",
    "links the items of sheet Generici of an .xls or .xlsx workbook to the values of the generic "
    "characteristics; the log rovan.log is written beside the workbook",
    ImportGenerics};

}  // namespace rovan::cli
