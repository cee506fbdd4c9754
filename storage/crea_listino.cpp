#include "storage/crea_listino.h"

#include <filesystem>

#include "hostlink/reporting.h"
#include "storage/qor_connection.h"
#include "storage/qor_query.h"
#include "storage/schema.h"

namespace rovan {

bool ScriviStrutturaSQLite(TQorConnection& db, bool soloStruttura) {
  std::string batch = schema::ScriptCreazioneSQLite();
  if (!soloStruttura) batch += schema::RigheIniziali();
  try {
    db.BeginTrans();
    std::unique_ptr<TQorQuery2> q = db.GetQuery();
    q->SetParamCheck(false);
    // The script is ours: its statements hold no ";" inside literals, so the batch splits at each ";".
    for (size_t inizio = 0; inizio < batch.size();) {
      size_t fine = batch.find(';', inizio);
      if (fine == std::string::npos) fine = batch.size();
      const std::string istruzione = batch.substr(inizio, fine - inizio);
      inizio = fine + 1;
      if (istruzione.find_first_not_of(" \r\n\t") == std::string::npos) continue;
      q->SQL().SetText(istruzione);
      if (!q->EseguiSQL(true)) return false;  // the error was shown; the file goes with what it holds
    }
    db.CommitTrans();
    return true;
  } catch (const std::exception& e) {
    MostraMessaggio(e.what());
    return false;
  }
}

bool CreaListinoSQLite(const std::string& percorso, bool soloStruttura) {
  std::error_code ignored;
  if (std::filesystem::exists(percorso, ignored)) {
    MostraMessaggio(percorso + " file già presente");
    return false;
  }
  bool creato = false;
  {
    TQorConnection db;
    db.SetConnectionString("provider=sqlite;Database=" + percorso);
    if (db.ConnettiConProvider()) creato = ScriviStrutturaSQLite(db, soloStruttura);  // an open error was shown already
  }  // closed: an open transaction is rolled back, its journal removed
  // Half a price list would open as a whole one: the file goes, and so does an empty one the open made.
  if (!creato) std::filesystem::remove(percorso, ignored);
  return creato;
}

}  // namespace rovan
