/*
 * Stores files as attached objects of items in table oggetti. An import first deletes any object
 * with the same code and name, then inserts the file through the module's prepared insert
 * statement. The object's type is the file's extension and its bytes are the file's.
 */
#include "storage/item_objects.h"

#include <filesystem>
#include <memory>

#include "platform/file_extension.h"
#include "storage/dm_statements.h"
#include "storage/sql_quote.h"

namespace rovan {

void EliminaOggetto(TDMMain& dm, const std::string& codice, const std::string& nome) {
  std::unique_ptr<TQorQuery2> elimina = QueryDelModulo(dm);
  elimina->SQL().SetText("delete from oggetti where Codice=" + QuoteLiteral(codice) +
                         " and NomeOggetto=" + QuoteLiteral(nome));
  elimina->EseguiSQL(false);
}

bool ImportaOggettoDaFile(TDMMain& dm, const std::string& codice, const std::string& nome, std::string& errore,
                          const std::string& file) {
  if (!std::filesystem::is_regular_file(file)) {
    errore = "File non presente";
    return false;
  }
  // The delete runs before the insert and nothing restores the row, so a failed insert leaves the
  // item without an object of that name.
  EliminaOggetto(dm, codice, nome);
  TQorQuery2& q = Preparata(dm.QueryInsertOggetto());
  q.SetParamByName("Codice", codice, ftString);
  q.SetParamByName("Modello", std::string("_"), ftString);
  q.SetParamByName("NomeOggetto", nome, ftString);
  q.SetParamByName("TipoOggetto", EstensioneConPunto(file), ftString);
  q.SetParamByNameFile("Oggetto", file, ftBlob);
  if (q.EseguiSQL(false)) return true;
  errore = "Impossibile inserire l'oggetto " + nome + " del codice " + codice;
  return false;
}

}  // namespace rovan
