#include "storage/esporta_sqlite.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "hostlink/reporting.h"
#include "platform/atomic_file.h"
#include "platform/progress_window.h"
#include "platform/ui_services.h"
#include "storage/crea_listino.h"
#include "storage/database_error.h"
#include "storage/qor_connection.h"
#include "storage/qor_query.h"
#include "storage/schema.h"
#include "storage/sql_quote.h"
#include "storage/sqlite_engine.h"
#include "storage/sqlite_handles.h"

namespace rovan {
namespace {

// The order of the copy: the tables a row refers to come before it.
constexpr const char* kOrdineCopia[] = {schema::kOpzioni,      schema::kLingueLis, schema::kGruppi, schema::kCaratt,
                                        schema::kValori,       schema::kComposti,  schema::kInfaus, schema::kInfcomp,
                                        schema::kAttributi,    schema::kLegami,    schema::kRagni,  schema::kRagni2,
                                        schema::kOrdineCodici, schema::kImmagini,  schema::kOggetti};

// Rows written between two commits: the batches keep a commit from being paid per row.
constexpr int64_t kRighePerTransazione = 50000;
// Rows between two updates of the progress window, each of which handles pending window messages.
constexpr int64_t kRighePerAvanzamento = 1000;

// A column name that can name a parameter too (":" + name).
bool NomeParametro(const std::string& nome) {
  return !nome.empty() && std::all_of(nome.begin(), nome.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The rows of the table on the source, for the progress window; nullopt when the table cannot be read.
std::optional<int64_t> ContaRighe(TQorConnection& sorgente, const std::string& tabella) {
  std::unique_ptr<TQorQuery2> q = sorgente.GetQuery();
  q->SQL().SetText("select count(*) from " + tabella);
  try {
    q->Open();
    return q->Fields(0).AsInteger();
  } catch (const DatabaseError&) {
    return std::nullopt;
  }
}

// The target file while it is written, through SQLite directly as every bulk write. The journal and the
// disk flushes are off: until it is complete the copy is nobody's price list, and a failure or a crash
// throws the whole file away; it is flushed once, whole, before it takes its name.
class Destinazione {
 public:
  // sorgenteSqlite, when not empty, is the source's SQLite file, attached as "sorgente".
  Destinazione(const std::string& file, const std::string& sorgenteSqlite) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    CheckSqlite(rc, db_.get());
    // A fixed page cache of 64 MB: rows come in the source's order, not in that of the keys, and fewer
    // pages of the keys go back and forth between the cache and the file.
    Esegui("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-65536");
    if (!sorgenteSqlite.empty()) {
      Esegui("ATTACH DATABASE " + QuoteLiteral(sorgenteSqlite) + " AS sorgente");
      // A table copied by one statement keeps the window alive meanwhile.
      sqlite3_progress_handler(
          db_.get(), 1000000,
          [](void*) {
            Ui().ProcessEvents();
            return 0;
          },
          nullptr);
    }
    Esegui("BEGIN");
  }

  sqlite3* db() const { return db_.get(); }

  void Esegui(const std::string& sql) {
    char* errore = nullptr;
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &errore) != SQLITE_OK) {
      const std::string testo = errore != nullptr ? errore : sqlite3_errmsg(db_.get());
      sqlite3_free(errore);
      throw DatabaseError(testo);
    }
  }

  // Counts one row written; every kRighePerTransazione rows the transaction is committed and begun again.
  void RigaScritta() {
    if (++righe_ % kRighePerTransazione == 0) Esegui("COMMIT; BEGIN");
  }

 private:
  SqliteDb db_;
  int64_t righe_ = 0;
};

// The column names of a query's result, quoted and joined by " , ".
std::string ColonneDi(sqlite3_stmt* stmt) {
  std::string colonne;
  for (int c = 0; c < sqlite3_column_count(stmt); ++c)
    colonne += (c > 0 ? " , " : "") + QuoteIdentifier(sqlite3_column_name(stmt, c));
  return colonne;
}

// Copies one table of an SQLite source, attached to the target, by one INSERT ... SELECT: SQLite then moves
// the rows, and when both tables have the same columns, their keys already in order. It names no row when
// it fails: the caller copies again row by row to find it.
void CopiaTabellaPerSql(Destinazione& destinazione, const std::string& tabella) {
  std::string colonne, colonneDestinazione;
  try {
    colonne = ColonneDi(PrepareSqlite(destinazione.db(), "select * from sorgente." + tabella).get());
  } catch (const DatabaseError&) {
    return;  // a table of a later version, or one the source does not have
  }
  colonneDestinazione = ColonneDi(PrepareSqlite(destinazione.db(), "select * from main." + tabella).get());
  SqliteStmt conta = PrepareSqlite(destinazione.db(), "select count(*) from sorgente." + tabella);
  CheckSqlite(sqlite3_step(conta.get()), destinazione.db());
  const int righe = static_cast<int>(std::min<int64_t>(sqlite3_column_int64(conta.get(), 0), INT_MAX));
  conta.reset();
  TOpenSplash avanzamento(0, righe, "Esportazione in SQLite: " + tabella);
  destinazione.Esegui(colonne == colonneDestinazione
                          ? "insert into main." + tabella + " select * from sorgente." + tabella
                          : "insert into main." + tabella + " (" + colonne + ") select " + colonne + " from sorgente." +
                                tabella);
  destinazione.Esegui("COMMIT; BEGIN");
  avanzamento.SetPosition(righe);
}

// Copies one table, read row by row. Throws std::runtime_error naming the table and the row.
void CopiaTabella(TQorConnection& sorgente, Destinazione& destinazione, const std::string& tabella) {
  const std::optional<int64_t> totale = ContaRighe(sorgente, tabella);
  if (!totale) return;  // a table of a later version, or one the source does not have
  std::unique_ptr<TQorQuery2> leggi = sorgente.GetQuery();
  leggi->SQL().SetText("select * from " + tabella);
  try {
    leggi->OpenForwardOnly();
  } catch (const DatabaseError&) {
    return;
  }
  if (leggi->Eof()) return;

  std::string colonne, parametri;
  for (int c = 0; c < leggi->FieldCount(); ++c) {
    const std::string& nome = leggi->Fields(c).FieldName();
    if (!NomeParametro(nome))
      throw std::runtime_error("Esportazione interrotta: la colonna " + nome + " della tabella " + tabella +
                         " non ha un nome copiabile");
    colonne += (c > 0 ? " , " : "") + QuoteIdentifier(nome);
    parametri += (c > 0 ? " , :" : ":") + nome;
  }
  const std::string sql = "insert into " + tabella + " (" + colonne + ") " + " values (" + parametri + " );";
  std::vector<TQorField> campi;
  std::vector<int> posizioni;  // of each column's parameter
  SqliteStmt scrivi;
  try {
    scrivi = PrepareSqlite(destinazione.db(), sql);
    for (int c = 0; c < leggi->FieldCount(); ++c) {
      campi.push_back(leggi->Fields(c));
      posizioni.push_back(sqlite3_bind_parameter_index(scrivi.get(), (":" + campi.back().FieldName()).c_str()));
    }
  } catch (const std::exception& e) {
    throw std::runtime_error("Esportazione interrotta alla tabella " + tabella + ": " + e.what());
  }

  TOpenSplash avanzamento(0, static_cast<int>(std::min<int64_t>(*totale, INT_MAX)),
                          "Esportazione in SQLite: " + tabella);
  int64_t riga = 1;
  try {
    for (; !leggi->Eof(); ++riga, leggi->Next()) {
      // Each value is bound as what its source column gave: the column's own type, texts and bytes as read.
      for (size_t c = 0; c < campi.size(); ++c)
        BindSqlite(destinazione.db(), scrivi.get(), posizioni[c], campi[c].Value());
      CheckSqlite(sqlite3_step(scrivi.get()), destinazione.db());
      sqlite3_reset(scrivi.get());
      destinazione.RigaScritta();
      if (riga % kRighePerAvanzamento == 0) avanzamento.SetPosition(static_cast<int>(std::min<int64_t>(riga, INT_MAX)));
    }
  } catch (const std::exception& e) {
    throw std::runtime_error("Esportazione interrotta alla riga " + std::to_string(riga) + " della tabella " + tabella +
                       ": " + e.what());
  }
}

// Writes the structure and every table into the temporary file, then the current version; perSql copies
// each table of an SQLite source by one statement. Throws what stopped the copy; false when the structure
// could not be written (shown).
bool CopiaListino(TQorConnection& sorgente, const std::string& file, bool perSql) {
  {
    TQorConnection struttura;
    struttura.SetConnectionString("provider=sqlite;Database=" + file);
    if (!struttura.ConnettiConProvider() || !ScriviStrutturaSQLite(struttura, true)) return false;
  }
  Destinazione destinazione(file, perSql ? sorgente.PathDatabase() : std::string());
  for (const char* tabella : kOrdineCopia) {
    if (perSql)
      CopiaTabellaPerSql(destinazione, tabella);
    else
      CopiaTabella(sorgente, destinazione, tabella);
  }
  destinazione.Esegui("update opzioni set PathRec =" + QuoteLiteral(std::to_string(schema::kVersioneCorrente)));
  destinazione.Esegui("COMMIT");
  return true;
}

}  // namespace

bool EsportaSQLite(const std::string& connessioneSorgente, const std::string& percorsoDestinazione) {
  std::error_code ignorato;
  if (std::filesystem::exists(percorsoDestinazione, ignorato)) {
    MostraMessaggio(percorsoDestinazione + " file già presente");
    return false;
  }
  TQorConnection sorgente;
  sorgente.SetCreaSeManca(false);  // a mistyped source name must not leave an empty file behind
  sorgente.SetConnectionString(connessioneSorgente);
  if (!sorgente.ConnettiConProvider()) {
    // SQLite has shown its failure already; ODBC tries its providers in silence.
    if (sorgente.Tipo() == tcAdo)
      MostraMessaggio(sorgente.UltimoErrore().empty() ? "Connessione non riuscita" : sorgente.UltimoErrore());
    return false;
  }
  // An SQLite source is copied by SQL first; when that stops, the copy is made again row by row, which
  // names the row that stopped it.
  for (bool perSql : {true, false}) {
    if (perSql && sorgente.Tipo() != tcExpress) continue;
    std::optional<FileProvvisorio> file;
    try {
      file.emplace(percorsoDestinazione);
      if (!CopiaListino(sorgente, file->Provvisorio(), perSql)) return false;  // shown
    } catch (const std::exception& e) {
      if (perSql) continue;
      MostraMessaggio(e.what());
      return false;
    }
    if (const std::error_code errore = file->Pubblica()) {
      MostraMessaggio("Impossibile scrivere il file " + percorsoDestinazione + ": " + errore.message());
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace rovan
