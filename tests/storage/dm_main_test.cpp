/*
 * Tests the price-list data module TDMMain and the helpers that create a SQLite price list and
 * read a configured list's connection. Most tests build a file through the ListinoTest fixture's
 * NuovoListino, which can run extra SQL on it, and then open it with Apri under a connection
 * string. They then check version flags, prepared statements, table emptying, transactions and
 * connection-string parsing. Messages shown to the user land in the fixture's ui_ recorder and log
 * lines in Log(), so several tests assert that these stayed empty. Host settings are placed in the
 * kalvor::Host singleton before SettaConnessione or GetConnectionListino reads them.
 */
#include "storage/dm_main.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "host/motore/motore_host.h"
#include "hostlink/password.h"
#include "storage/crea_listino.h"
#include "storage/database_error.h"
#include "tests/storage/listino_fixture.h"

namespace rovan::test {
namespace {

// Counts a table's rows through a query of the module; the name is pasted into the SQL, so it must
// be a plain table name, and Fields(0) is the single count column.
int64_t Conta(TDMMain& dm, const std::string& tabella) {
  auto q = dm.GetQuery();
  q->SQL().SetText("select count(*) from " + tabella);
  q->Open();
  return q->Fields(0).AsInteger();
}

using DMMainTest = ListinoTest;

TEST_F(DMMainTest, NewSqlitePriceListOpensAtTheCurrentVersion) {
  const std::string file = NuovoListino("nuovo.sqlite");
  auto dm = Apri("provider=sqlite;Database=" + file);
  EXPECT_EQ(dm->GetTipoListino(), TL_SQLITE);
  EXPECT_EQ(dm->DesDBListino(), "SQLITE:" + file);
  EXPECT_EQ(dm->GetVersioneTabelle(), 20);
  EXPECT_EQ(dm->GetIdxPrimaria(), 1);
  auto q = dm->GetQuery();
  q->SQL().SetText("select Descrizione from gruppi");
  q->Open();
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->Fields(0).AsString(), "Primario");
  EXPECT_EQ(Conta(*dm, "caratt"), 1);
  EXPECT_EQ(Conta(*dm, "valori"), 1);
  EXPECT_TRUE(Log().empty());  // at the current version nothing is logged

  // A second creation on the same file is refused with a message; the structure alone has no rows.
  EXPECT_FALSE(CreaListinoSQLite(file, false));
  // An existing file is refused with a message to the user rather than an exception, and this
  // exact single message is all that is shown.
  EXPECT_EQ(ui_->messages(), std::vector<std::string>{file + " file già presente"});
  const std::string vuoto = folder_.File("vuoto.sqlite");
  // The second argument true makes a structure-only file: with no row in opzioni the version reads
  // -1, the same value the version cases give for a missing option row.
  EXPECT_TRUE(CreaListinoSQLite(vuoto, true));
  auto dmVuoto = Apri("provider=sqlite;Database=" + vuoto);
  EXPECT_EQ(dmVuoto->GetVersioneTabelle(), -1);
  EXPECT_EQ(Conta(*dmVuoto, "composti"), 0);
}

// Refuses to create the table oggetti on every connection opened while it is installed, as a full disk
// or a refused statement would stop the creation script halfway.
int RifiutaOggetti(void*, int azione, const char* tabella, const char*, const char*, const char*) {
  // Only the creation of table oggetti is denied and every other action passes, so the script
  // fails at that one statement after starting the file.
  return azione == SQLITE_CREATE_TABLE && tabella != nullptr && std::string(tabella) == "oggetti" ? SQLITE_DENY
                                                                                                  : SQLITE_OK;
}
// Has the signature sqlite3_auto_extension expects, so SQLite runs it on each connection opened
// afterwards and installs the authorizer there.
int InstallaRifiuto(sqlite3* db, const char**, const sqlite3_api_routines*) {
  return sqlite3_set_authorizer(db, RifiutaOggetti, nullptr);
}

TEST_F(DMMainTest, ACreationThatFailsLeavesNoFile) {
  const std::string file = folder_.File("rifiutato.sqlite");
  // sqlite3_auto_extension takes a plain function pointer, hence the cast; the extension is
  // cancelled straight after the call so later connections open without the authorizer.
  const auto estensione = reinterpret_cast<void (*)()>(&InstallaRifiuto);
  ASSERT_EQ(sqlite3_auto_extension(estensione), SQLITE_OK);
  const bool creato = CreaListinoSQLite(file, false);
  sqlite3_cancel_auto_extension(estensione);
  EXPECT_FALSE(creato);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Neither the database nor its rollback journal may remain, which is what lets the last creation
  // at the same path succeed.
  EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
  ASSERT_EQ(ui_->messages().size(), 1u);
  // The message carries SQLite's own text for a denied statement, shown in the failure output if
  // it is missing.
  EXPECT_NE(ui_->messages()[0].find("not authorized"), std::string::npos) << ui_->messages()[0];

  EXPECT_FALSE(CreaListinoSQLite(folder_.File("manca/l.sqlite"), false));  // cannot be opened
  // A path inside a missing folder fails when opening, and the folder is not made for it.
  EXPECT_FALSE(std::filesystem::exists(folder_.File("manca")));
  EXPECT_TRUE(CreaListinoSQLite(file, false));  // nothing left in the way
}

TEST_F(DMMainTest, VersionGatesAndPreparedStatements) {
  // PathRec holds the version as text: no row gives -1, non-numeric text such as abc gives 0, and
  // surrounding spaces are trimmed, so " 18 " reads 18. From 13 the composite insert grows from 4
  // to 6 lines, from 14 the picture statements gain a line, from 18 new ordering and generici are
  // on, and from 19 pictures by version use a 6-line statement.
  struct Case {
    const char* pathRec;        // null: no option row
    int versione;
    bool nuovoOrdinamento, generici, immaginiVersione;
    size_t righeImmagine;       // lines of QueryInsertImage
    size_t righeInsComposto;
    size_t righeImgVersione;
  } cases[] = {
      {nullptr, -1, false, false, false, 2, 4, 2},
      {"abc", 0, false, false, false, 2, 4, 2},
      {"10", 10, false, false, false, 2, 4, 2},
      {"13", 13, false, false, false, 2, 6, 2},
      {"14", 14, false, false, false, 3, 6, 3},
      {" 18 ", 18, true, true, false, 3, 6, 3},
      {"19", 19, true, true, true, 3, 6, 6},
      {"20", 20, true, true, true, 3, 6, 6},
  };
  for (const Case& c : cases) {
    std::vector<std::string> sql = {"delete from opzioni"};
    if (c.pathRec != nullptr) sql.push_back(std::string("insert into opzioni (IdxPrimaria, PathRec) values (7, '") + c.pathRec + "')");
    // Each case gets its own file name from version and PathRec, e.g. "v18 18 .sqlite" or
    // "v-1-.sqlite" for the missing row, so no two cases share a file.
    const std::string file = NuovoListino(std::string("v") + std::to_string(c.versione) + (c.pathRec ? c.pathRec : "-") + ".sqlite", sql);
    auto dm = Apri("provider=sqlite;Database=" + file);
    SCOPED_TRACE(c.pathRec ? c.pathRec : "no option row");
    EXPECT_EQ(dm->GetVersioneTabelle(), c.versione);
    EXPECT_EQ(dm->GetIdxPrimaria(), c.pathRec ? 7 : -1);
    EXPECT_EQ(dm->IsNuovoOrdinamento(), c.nuovoOrdinamento);
    EXPECT_EQ(dm->IsGenericiEnabled(), c.generici);
    EXPECT_EQ(dm->IsImmaginiVersione(), c.immaginiVersione);
    EXPECT_EQ(dm->QueryInsertImage()->SQL().Count(), c.righeImmagine);
    EXPECT_EQ(dm->qrInsComposto()->SQL().Count(), c.righeInsComposto);
    EXPECT_EQ(dm->qrGetImgVersione()->SQL().Count(), c.righeImgVersione);
    // The parameter line index of the picture-by-version statement is 4 on SQLite whatever the
    // version.
    EXPECT_EQ(dm->IdRigaImgVersione, 4);
    EXPECT_EQ(dm->QueryInsertComp()->SQL().Text(), "UPDATE composti Set CmpBlob = :CB Where Codice = :Codice\n");
    // Opening a list older than the software writes a log line naming both versions; at 20 nothing
    // is logged.
    if (c.versione != 20) {
      EXPECT_EQ(Log().back(), "Apertura   Versione Software =20 Versione Listino=" + std::to_string(c.versione));
    }
  }
}

TEST_F(DMMainTest, PictureStatementDependsOnTheKind) {
  // Version 19 is set so the picture-by-version statement exists in every case.
  const std::string sqlite = NuovoListino("kind.sqlite", {"update opzioni set PathRec = '19'"});
  // The same file reached as a SQL Server database (provider SQLNCLI10) and as an Access file.
  const std::string mdb = folder_.File("kind.mdb");
  // The Access case needs a file whose name ends in .mdb, so the SQLite file is copied.
  std::filesystem::copy_file(sqlite, mdb);
  struct Case {
    std::string connessione;
    TTipoListino tipo;
    size_t righe;
    int riga;
  } cases[] = {
      {"Provider=SQLNCLI10;Data Source=" + sqlite, TL_SQLSERVER, 7, 5},
      {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + mdb, TL_ACCESS, 6, 4},
      {"provider=sqlite;Database=" + sqlite, TL_SQLITE, 6, 4},
  };
  for (const Case& c : cases) {
    auto dm = Apri(c.connessione);
    EXPECT_EQ(dm->GetTipoListino(), c.tipo) << c.connessione;
    TQorQuery2& q = *dm->qrGetImgVersione();
    EXPECT_EQ(q.SQL().Count(), c.righe) << c.connessione;
    EXPECT_EQ(dm->IdRigaImgVersione, c.riga);
    EXPECT_EQ(q.SQL()[static_cast<size_t>(c.riga)], " :Versione ");
    EXPECT_EQ(c.tipo == TL_SQLSERVER, q.SQL().Text().find("collate Latin1_General_CI_AS") != std::string::npos);
  }
  // An Access string naming a missing file is taken for SQL Server.
  TDMMain missing;
  // The kind is settled by SettaConnessione from the string alone, without connecting; an Access
  // provider whose file does not exist falls to SQL Server.
  missing.SettaConnessione("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder_.File("none.mdb"), 0);
  EXPECT_EQ(missing.GetTipoListino(), TL_SQLSERVER);
}

// Opening a price list never makes one: a mistyped name fails with the driver's text and leaves no empty
// file behind, while a connection made to create a price list still creates its file.
TEST_F(DMMainTest, OpeningAMissingSqliteFileCreatesNothing) {
  const std::string missing = folder_.File("missing.sqlite");
  TDMMain dm;
  dm.SettaConnessione("provider=sqlite;Database=" + missing, 0);
  // Connetti reports the failure by returning false; the driver's text stays in UltimoErrore and
  // GetInfo shows the file was asked for read-write.
  EXPECT_FALSE(dm.Connetti());
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(dm.Database.UltimoErrore().empty());
  EXPECT_NE(dm.Database.GetInfo().find("OpenMode=ReadWrite"), std::string::npos);

  TQorConnection creazione;
  creazione.SetConnectionString("provider=sqlite;Database=" + missing);
  // ConnettiConProvider on a bare connection is the creating path, so the same missing file now
  // appears with no error.
  EXPECT_TRUE(creazione.ConnettiConProvider());
  EXPECT_TRUE(std::filesystem::exists(missing));
  EXPECT_EQ(creazione.UltimoErrore(), "");
}

TEST_F(DMMainTest, EmptyingTablesBySelector) {
  const std::string file = NuovoListino("svuota.sqlite", {
      "insert into composti (Codice, Modello) values ('A', '_')",
      "insert into infaus (Codice, Modello) values ('A', '_')",
      "insert into infcomp (Codice, Modello) values ('A', '_')",
      "insert into immagini (Codice, Versione) values ('A', 'v')",
  });
  auto dm = Apri("provider=sqlite;Database=" + file);
  dm->SvuotaDatabase("tabaus");  // selectors are case-sensitive: nothing goes
  EXPECT_EQ(Conta(*dm, "infaus"), 1);
  EXPECT_NE(dm->QueryInsertComp(), nullptr);  // reopened
  dm->SvuotaDatabase("TabAus");
  EXPECT_EQ(Conta(*dm, "infaus"), 0);
  EXPECT_EQ(Conta(*dm, "infcomp"), 1);
  EXPECT_EQ(Conta(*dm, "composti"), 1);
  // An empty selector empties the item, characteristic, group and picture tables at once without
  // any message to the user.
  dm->SvuotaDatabase("");
  for (const char* t : {"composti", "infcomp", "caratt", "valori", "gruppi", "immagini"}) EXPECT_EQ(Conta(*dm, t), 0) << t;
  EXPECT_EQ(dm->GetIdxPrimaria(), 1);  // opzioni is kept
  EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(DMMainTest, StatementsTransactionsAndQueriesThatMustReturnRows) {
  auto dm = Apri("provider=sqlite;Database=" + NuovoListino("stmt.sqlite"));
  // With false the insert of group 5 runs and is undone; with true the same insert is committed.
  EXPECT_TRUE(dm->eseguiQueryTrans("insert into gruppi (Codice, Descrizione) values (5, 'Prova')", false));
  EXPECT_EQ(Conta(*dm, "gruppi"), 1);  // a trial run leaves nothing
  EXPECT_TRUE(dm->eseguiQueryTrans("insert into gruppi (Codice, Descrizione) values (5, 'Prova')", true));
  EXPECT_EQ(Conta(*dm, "gruppi"), 2);
  // A failing statement in eseguiQueryTrans returns false without a message, unlike eseguiQuery,
  // which shows the error and still returns true.
  EXPECT_FALSE(dm->eseguiQueryTrans("insert into nessuna values (1)", true));
  EXPECT_TRUE(ui_->messages().empty());

  EXPECT_TRUE(dm->eseguiQuery("insert into nessuna values (1)"));  // shown, not raised
  EXPECT_EQ(ui_->messages().size(), 1u);

  std::unique_ptr<TQorQuery2> q;
  // On rows the query comes back opened on the first one; with no rows the call returns false and
  // resets the pointer it was given.
  EXPECT_TRUE(dm->preparaQueryDaLiberare("select Descrizione from gruppi order by Codice", q));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->Fields(0).AsString(), "Primario");
  EXPECT_FALSE(dm->preparaQueryDaLiberare("select * from gruppi where Codice = 99", q));
  EXPECT_EQ(q, nullptr);
  // On SQLite an error while opening reaches the caller.
  EXPECT_THROW(dm->preparaQueryDaLiberare("select * from nessuna", q), DatabaseError);

  // The primary index set here survives a disconnect and reconnect, while disconnecting drops the
  // prepared statements.
  dm->SetIdxPrimaria(3);
  dm->DisConnetti();
  EXPECT_EQ(dm->QueryInsertComp(), nullptr);
  EXPECT_TRUE(dm->Connetti());
  EXPECT_EQ(dm->GetIdxPrimaria(), 3);
}

// A commit refused because another connection reads the file: the statement is rolled back, and the
// statements after it are neither refused as nested nor lost when the connection closes.
class FailedCommitTest : public ListinoTest, public ::testing::WithParamInterface<Backend> {};

// Runs once with the direct SQLite driver and once through ODBC; the reader always connects
// directly.
TEST_P(FailedCommitTest, IsRolledBackAndLaterWritesLast) {
  const std::string file = NuovoListino("lock.sqlite");
  auto dm = Apri(ConnectionStringFor(GetParam(), file));
  dm->eseguiQuery("PRAGMA busy_timeout = 0");  // refused at once rather than after waiting for the reader
  {
    TQorConnection lettore;
    lettore.SetConnectionString(ConnectionStringFor(Backend::Sqlite, file));
    ASSERT_TRUE(lettore.ConnettiConProvider());
    lettore.BeginTrans();
    auto q = lettore.GetQuery();
    q->SQL().SetText("select count(*) from gruppi");
    q->Open();  // the reader's transaction now holds the file against writers' commits
    // The reader's open transaction blocks the commit, so eseguiQueryTrans returns false with no
    // message.
    EXPECT_FALSE(dm->eseguiQueryTrans("insert into gruppi (Codice, Descrizione) values (5, 'Bloccato')", true));
    // The statement is released before the reader commits so its transaction can end and free the
    // file.
    q.reset();
    lettore.CommitTrans();
  }
  EXPECT_TRUE(dm->eseguiQueryTrans("insert into gruppi (Codice, Descrizione) values (6, 'Dopo')", true));
  EXPECT_TRUE(dm->eseguiQuery("insert into gruppi (Codice, Descrizione) values (7, 'Ancora')"));
  EXPECT_TRUE(ui_->messages().empty()) << ui_->messages().front();
  // Destroying the module closes its connection; a fresh one then shows what was really committed.
  dm.reset();

  auto riaperto = Apri("provider=sqlite;Database=" + file);
  auto q = riaperto->GetQuery();
  q->SQL().SetText("select group_concat(Codice) from (select Codice from gruppi order by Codice)");
  q->Open();
  // group_concat over the ordered codes gives 1 for Primario, then 6 and 7; 5 is absent because
  // its commit failed and was rolled back.
  EXPECT_EQ(q->Fields(0).AsString(), "1,6,7");
}

// BackendName names each instance after its backend.
INSTANTIATE_TEST_SUITE_P(Engines, FailedCommitTest, ::testing::Values(Backend::Sqlite, Backend::Odbc), BackendName);

TEST_F(DMMainTest, WebAddresses) {
  // A lowercase http: prefix makes a web list. An address ending in .asmx is web version 1 and
  // takes its repository from the host setting. A bare address is version 2, and both the service
  // and the repository are built by appending fixed file names to it.
  kalvor::Host& host = kalvor::Host::Instance();
  host.SetText("AliasListinoWebRepository", "http://repo/oggetti");
  host.SetCollectionName("Cucine/2024");
  TDMMain asmx;
  asmx.SettaConnessione("http://server/listino/WebRovan.asmx", 2);
  EXPECT_EQ(asmx.GetTipoListino(), TL_WEB);
  EXPECT_EQ(asmx.m_WebVersione, 1);
  EXPECT_EQ(asmx.m_ConnessioneWeb, "http://server/listino/WebRovan.asmx");
  EXPECT_EQ(asmx.m_WebRepository, "http://repo/oggetti");
  EXPECT_EQ(asmx.GetIdListino(), 2);

  TDMMain bare;
  bare.SettaConnessione("http://server/listino", 0);
  EXPECT_EQ(bare.m_WebVersione, 2);
  EXPECT_EQ(bare.m_ConnessioneWeb, "http://server/listino/WebRovan.asmx");
  EXPECT_EQ(bare.m_WebRepository, "http://server/listino/GetOggetto.ashx");
  // The cache folder is named after the collection and stays inside the temporary folder.
  EXPECT_EQ(bare.m_WebCacheLocale, folder_.path() + "/WebCache/Cucine_2024/");
  // SettaConnessione already creates the img and cmp subfolders of the cache.
  EXPECT_TRUE(std::filesystem::is_directory(bare.m_WebCacheLocale + "img"));
  EXPECT_TRUE(std::filesystem::is_directory(bare.m_WebCacheLocale + "cmp"));
  // A web list has no database connection, so Connetti and Database.Connected cannot both hold.
  EXPECT_FALSE(bare.Connetti() && bare.Database.Connected());
  // "Http:" is not the web prefix.
  TDMMain upper;
  upper.SettaConnessione("Http://server", 0);
  EXPECT_NE(upper.GetTipoListino(), TL_WEB);
}

TEST_F(DMMainTest, ConnectionOfAConfiguredPriceList) {
  // Secondary list 2 is read from host settings. The password scrambled between asterisks comes
  // back plain, an empty provider becomes XXX, %BASE% expands to the test folder, and the Password
  // key is spelled with a capital.
  kalvor::Host& host = kalvor::Host::Instance();
  const std::string secret = ScramblePassword("Segreto1", 1);
  host.SetText("AliasListinoSecondario2", "provider=;Data Source=%BASE%/b.mdb;password=*" + secret + "*");
  host.Describe("AliasListinoSecondario2", "Listino B", 0);
  host.SetText("AliasListinoSecondario2_cachefile", "%BASE%/b.cache");
  std::string conn, des, cache;
  EXPECT_TRUE(GetConnectionListino(2, conn, des, cache));
  EXPECT_EQ(conn, "Provider=XXX;Data Source=" + folder_.path() + "/b.mdb;Password=Segreto1");
  EXPECT_EQ(des, "Listino B");
  EXPECT_EQ(cache, folder_.path() + "/b.cache");
  EXPECT_FALSE(GetConnectionListino(0, conn, des, cache));  // no AliasListino
}

}  // namespace
}  // namespace rovan::test
