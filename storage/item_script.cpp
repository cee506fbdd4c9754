#include "storage/item_script.h"

#include <memory>
#include <string_view>

#include "platform/code_page.h"
#include "storage/database_error.h"
#include "storage/dm_statements.h"
#include "storage/schema.h"
#include "storage/sql_lines.h"

namespace rovan {

int LeggiBlobNew(TDMMain& dm, const std::string& cod, std::vector<std::string>& lis, bool& isGenerico) {
  lis.clear();
  const bool generici = schema::IsGenericiEnabled(dm.GetVersioneTabelle());
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  // The code is bound rather than written into the text: one text for every code, so that the connection
  // compiles it once (a definition is asked for item after item).
  q->SQL().SetText(std::string("select CmpBlob") + (generici ? ", Generico " : "") +
                   " from composti Where Codice = :Codice");
  q->SetParamByName("Codice", cod, ftString);
  q->OpenForwardOnly();  // read once: no second statement to learn how rows would be written back
  if (q->isEmpty()) return 0;
  try {
    // A script splits into lines the way SQL text does: at CR LF, LF or CR, no entry after a final break.
    // Scripts are often stored with a terminating zero byte, as memo texts are written: a zero byte ends
    // the text, and what follows it is no line for the host.
    const std::string testo = q->FieldByName("CmpBlob").AsString();
    SplitLines(std::string_view(testo).substr(0, testo.find('\0')), lis);
    isGenerico = generici && q->FieldByName("Generico").AsInteger() != 0;
  } catch (const DatabaseError&) {
    // An unreadable column counts as what was read before it.
  }
  return lis.empty() ? 1 : 2;
}

bool SalvaBlobConn(TDMMain& dm, const std::string& cod, const std::vector<std::string>& lis) {
  if (lis.empty()) return false;
  TQorQuery2& q = Preparata(dm.QueryInsertComp());
  q.SetParamByName("CB", TestoBlobConn(lis), ftMemo);
  q.SetParamByName("Codice", cod, ftString);
  return q.EseguiSQL(true);
}

std::string TestoBlobConn(const std::vector<std::string>& lis) {
  std::string testo;
  for (const std::string& riga : lis) testo.append(riga).append("\r\n");
  // Characters the host's code page lacks become "?" here, as they would when the host reads the script.
  return AnsiToUtf8(Utf8ToAnsi(testo));
}

}  // namespace rovan
