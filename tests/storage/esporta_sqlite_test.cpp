// The copy of a price list into a new SQLite file, from an SQLite file opened directly and through ODBC (the
// SQLite3 ODBC driver under an SQL Server and an Access provider name).
#include "storage/esporta_sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "storage/listino_campione.h"
#include "storage/schema.h"
#include "storage/sql_quote.h"
#include "storage/sqlite_handles.h"
#include "tests/storage/listino_fixture.h"

namespace rovan::test {
namespace {

SqliteDb ApriFile(const std::string& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  SqliteDb db(raw);
  CheckSqlite(rc, db.get());
  return db;
}

int64_t Intero(sqlite3* db, const std::string& sql) {
  SqliteStmt q = PrepareSqlite(db, sql);
  EXPECT_EQ(sqlite3_step(q.get()), SQLITE_ROW) << sql;
  return sqlite3_column_int64(q.get(), 0);
}

std::string Testo(sqlite3* db, const std::string& sql) {
  SqliteStmt q = PrepareSqlite(db, sql);
  if (sqlite3_step(q.get()) != SQLITE_ROW) return "<no row>";
  const unsigned char* t = sqlite3_column_text(q.get(), 0);
  return t != nullptr ? reinterpret_cast<const char*>(t) : "<null>";
}

class EsportaSqliteTest : public ListinoTest {
 protected:
  // A sample of 300 items with rows that a copy gets wrong most easily: quotes in codes, definitions with
  // CR LF, descriptions in several scripts, bytes with zeros, a text held in a picture column.
  std::string Sorgente(const std::string& nome) {
    const std::string file = folder_.File(nome);
    OpzioniCampione o;
    o.articoli = 300;
    ScriviListinoCampione(file, o);
    SqliteDb db = ApriFile(file);
    SqliteStmt ins =
        PrepareSqlite(db.get(),
                      "insert into composti (Codice, Modello, BitMap, CmpBlob, DescrEstesa, Vis, Generico) "
                      "values (?, '_', ?, ?, ?, 1, 0)");
    const std::string zeri("\x00\x01\xff\x00\r\n", 6);
    sqlite3_bind_text(ins.get(), 1, "QU'O\"TE;X", -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(ins.get(), 2, zeri.data(), static_cast<int>(zeri.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins.get(), 3, "PUSH\r\nSET_NAME 'a''b'\r\n\r\nPOP\r\n", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins.get(), 4, "Küche – 厨房 – кухня ✓", -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(ins.get()), SQLITE_DONE);
    CheckSqlite(
        sqlite3_exec(db.get(),
                     "insert into infaus (Codice, Modello, Descr1, Descr2, Nota, Foto) values "
                     "('QU''O\"TE;X', '_', 'Cuisine à l''œil', 'Küche', 'a\r\nb', 'testo nel campo di una foto');",
                     nullptr, nullptr, nullptr),
        db.get());
    return file;
  }

  // Every table of the copy holds exactly the rows of the source, value for value (a text that became a
  // blob, or 1 that became '1', is a difference). The SQLite ODBC driver reads columns declared IMAGE as
  // text and passes floating-point numbers as decimal text of 15 digits, so for a copy through it
  // (perOdbc) the first are left out and the second compared to 12 digits: a real driver passes both as
  // they are.
  void StesseRighe(const std::string& sorgente, const std::string& copia, bool perOdbc,
                   const std::set<std::string>& salvo = {}) {
    SqliteDb db = ApriFile(copia);
    CheckSqlite(sqlite3_exec(db.get(), ("ATTACH DATABASE " + QuoteLiteral(sorgente) + " AS src").c_str(), nullptr,
                             nullptr, nullptr),
                db.get());
    for (const std::string& t : schema::Tabelle()) {
      if (salvo.count(t) > 0) continue;
      SCOPED_TRACE(t);
      std::string colonne;
      SqliteStmt info = PrepareSqlite(db.get(), "PRAGMA main.table_info(" + t + ")");
      while (sqlite3_step(info.get()) == SQLITE_ROW) {
        const std::string tipo = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
        std::string colonna = QuoteIdentifier(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
        if (perOdbc && tipo.find("IMAGE") != std::string::npos) continue;
        if (perOdbc && tipo.find("FLOAT") != std::string::npos) colonna = "printf('%.12g', " + colonna + ")";
        colonne += (colonne.empty() ? "" : ", ") + colonna;
      }
      const std::string copiate = "select " + colonne + " from main." + t;
      const std::string originali = "select " + colonne + " from src." + t;
      EXPECT_EQ(Intero(db.get(), "select count(*) from main." + t), Intero(db.get(), "select count(*) from src." + t));
      EXPECT_EQ(Intero(db.get(), "select count(*) from (" + copiate + " except " + originali + ")"), 0);
      EXPECT_EQ(Intero(db.get(), "select count(*) from (" + originali + " except " + copiate + ")"), 0);
    }
  }

  // The files of the test folder, hidden ones included.
  std::set<std::string> FileNellaCartella() const {
    std::set<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(folder_.path()))
      nomi.insert(voce.path().filename().string());
    return nomi;
  }
};

// Directly, and through ODBC under an SQL Server and an Access provider name: every table equal, the
// version the current one, the progress window naming each table and its rows.
TEST_F(EsportaSqliteTest, ACopyHoldsEveryRowOfTheSource) {
  const std::string sorgente = Sorgente("sorgente.sqlite");
  const std::string mdb = folder_.File("sorgente.mdb");
  std::filesystem::copy_file(sorgente, mdb);
  struct Caso {
    std::string connessione;
    std::string copia;
  } casi[] = {
      {"provider=sqlite;Database=" + sorgente, folder_.File("diretta.sqlite")},
      {"Provider=SQLNCLI10;Data Source=" + sorgente, folder_.File("sqlserver.sqlite")},
      {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + mdb, folder_.File("access.sqlite")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.connessione);
    ui_->Clear();
    ASSERT_TRUE(EsportaSQLite(c.connessione, c.copia));
    EXPECT_TRUE(ui_->messages().empty());
    StesseRighe(sorgente, c.copia, !c.connessione.starts_with("provider=sqlite"));
    auto dm = Apri("provider=sqlite;Database=" + c.copia);
    EXPECT_EQ(dm->GetVersioneTabelle(), 20);
    // The window names each table, its bar counts the rows.
    bool legami = false;
    for (const RecordingUi::Event& e : ui_->events()) {
      if (e.kind == "progress-open" && e.text == "Esportazione in SQLite: legami") legami = e.value > 1000;
    }
    EXPECT_TRUE(legami);
  }
  // Nothing but the price lists: no temporary file left beside them.
  EXPECT_EQ(FileNellaCartella(), (std::set<std::string>{"sorgente.sqlite", "sorgente.mdb", "diretta.sqlite",
                                                        "sqlserver.sqlite", "access.sqlite"}));
}

// A price list of version 18 has no table immagini: the copy passes it over and still ends at version 20.
TEST_F(EsportaSqliteTest, AnOldPriceListWithoutPicturesByVersionStillCopies) {
  const std::string sorgente = Sorgente("vecchio.sqlite");
  Esegui(sorgente, {"drop table immagini", "update opzioni set PathRec = '18'"});
  for (const std::string& connessione :
       {"provider=sqlite;Database=" + sorgente, "Provider=SQLNCLI10;Data Source=" + sorgente}) {
    SCOPED_TRACE(connessione);
    const std::string copia = folder_.File(connessione.starts_with("provider=sqlite") ? "d.sqlite" : "o.sqlite");
    ASSERT_TRUE(EsportaSQLite(connessione, copia));
    StesseRighe(sorgente, copia, !connessione.starts_with("provider=sqlite"), {schema::kImmagini, schema::kOpzioni});
    SqliteDb db = ApriFile(copia);
    EXPECT_EQ(Testo(db.get(), "select PathRec from opzioni"), "20");
    EXPECT_EQ(Intero(db.get(), "select count(*) from opzioni"), 1);
    EXPECT_EQ(Intero(db.get(), "select count(*) from immagini"), 0);
  }
}

// A row the new file refuses stops the copy: no file takes the name, nothing is left beside it, and the one
// message names the table and the row.
TEST_F(EsportaSqliteTest, ACopyThatStopsLeavesNoFileAndNamesTheRow) {
  const std::string sorgente = NuovoListino("difettoso.sqlite");
  // An old table without the constraints of today's: its third row has no model.
  Esegui(
      sorgente,
      {"drop table infcomp",
       "create table infcomp (Codice varchar(30), Modello varchar(15), Azioni varchar(15), Connessioni varchar(100))",
       "insert into infcomp (Codice, Modello) values ('A', '_'), ('B', '_'), ('C', NULL), ('D', '_')"});
  const std::set<std::string> prima = FileNellaCartella();
  for (const std::string& connessione :
       {"provider=sqlite;Database=" + sorgente, "Provider=SQLNCLI10;Data Source=" + sorgente}) {
    SCOPED_TRACE(connessione);
    ui_->Clear();
    const std::string copia = folder_.File("copia.sqlite");
    EXPECT_FALSE(EsportaSQLite(connessione, copia));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_TRUE(ui_->messages()[0].starts_with("Esportazione interrotta alla riga 3 della tabella infcomp: "))
        << ui_->messages()[0];
    EXPECT_NE(ui_->messages()[0].find("NOT NULL"), std::string::npos) << ui_->messages()[0];
    EXPECT_EQ(FileNellaCartella(), prima);
  }
}

// A file already at the name is refused and left as it was; a source that cannot be opened copies nothing
// and is not created.
TEST_F(EsportaSqliteTest, RefusalsChangeNothing) {
  const std::string sorgente = NuovoListino("s.sqlite");
  const std::string esistente = folder_.File("esistente.sqlite");
  WriteFile(esistente, "not to be touched");
  EXPECT_FALSE(EsportaSQLite("provider=sqlite;Database=" + sorgente, esistente));
  EXPECT_EQ(ui_->messages(), std::vector<std::string>{esistente + " file già presente"});
  EXPECT_EQ(ReadFile(esistente), "not to be touched");

  ui_->Clear();
  EXPECT_FALSE(
      EsportaSQLite("provider=sqlite;Database=" + folder_.File("mancante.sqlite"), folder_.File("nuova.sqlite")));
  EXPECT_EQ(ui_->messages().size(), 1u);
  EXPECT_EQ(FileNellaCartella(), (std::set<std::string>{"s.sqlite", "esistente.sqlite"}));
}

}  // namespace
}  // namespace rovan::test
