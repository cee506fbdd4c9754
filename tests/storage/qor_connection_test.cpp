// TQorConnection: engine choice, labels, provider fallbacks and the failures of each engine.
#include "storage/qor_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system_paths.h"
#include "platform/ui_services.h"
#include "storage/qor_query.h"
#include "tests/storage/engine_fixture.h"

namespace rovan::test {
namespace {

// Only the value after the Provider key changes, whatever the key's case and even when that value
// is empty; a string with no Provider comes back as it was.
TEST(SostituisciProvider, ExchangesOnlyTheProviderValue) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Provider=SQLOLEDB;Data Source=srv;Initial Catalog=Cat1", "Provider=SQLNCLI11;Data Source=srv;Initial Catalog=Cat1"},
      {"Data Source=srv;PROVIDER=Microsoft.Jet.OLEDB.4.0", "Data Source=srv;PROVIDER=SQLNCLI11"},
      {"Data Source=srv;provider=;User ID=sa", "Data Source=srv;provider=SQLNCLI11;User ID=sa"},
      {"Data Source=srv;Initial Catalog=Cat1", "Data Source=srv;Initial Catalog=Cat1"},
  };
  for (const Case& c : cases) EXPECT_EQ(TQorConnection::SostituisciProvider(c.in, "SQLNCLI11"), c.out);
}

// Each test runs with the current folder moved into a fresh temporary folder, and owns the
// connection, the log lines it writes and the recorded UI messages.
class ConnectionTest : public ::testing::Test {
 protected:
  // In the test's folder: the SQLite3 driver creates a file for a server-style string's catalogue.
  void SetUp() override {
    RegisterOdbcProviders();
    std::filesystem::current_path(folder_.path());
  }
  void TearDown() override { std::filesystem::current_path(previousFolder_); }

  // Connects with cs; returns the result and keeps the log lines written on the way.
  bool Connect(const std::string& cs) {
    conn_.SetConnectionString(cs);
    // The sink is set on every call so each attempt's log lines land in log_, which the tests
    // clear between cases.
    conn_.SetLogSink([this](const std::string& line) { log_.push_back(line); });
    return conn_.ConnettiConProvider();
  }

  // Captured when the fixture is built, before SetUp changes the folder, so TearDown can return to
  // it.
  std::filesystem::path previousFolder_ = std::filesystem::current_path();
  TempFolder folder_;
  TQorConnection conn_;
  std::vector<std::string> log_;
  ScopedRecordingUi ui_;
};

// The engine, label and kind follow from the string's prefix: a leading space keeps
// "provider=sqlite" from being recognised and sends the string to ADO as SQL Server. An ADO label
// is the catalogue when one is given, in any key case, and the whole string otherwise.
TEST_F(ConnectionTest, PrefixChoosesTheEngineAndTheLabel) {
  const std::string db = folder_.File("lista.db");
  const std::string mdb = folder_.File("lista.mdb");
  struct Case {
    std::string cs;
    TipoConnessione tipo;
    std::string label;
    TTipoListino kind;
    std::string path;
  } cases[] = {
      {"PROVIDER=SQLITE;DATABASE=" + db, tcExpress, "SQLITE:" + db, TL_SQLITE, db},
      {"provider=sqlite;xxxxxxxxx" + db, tcExpress, "SQLITE:" + db, TL_SQLITE, db},  // keyword not checked
      {" provider=sqlite;database=" + db, tcAdo, "SQLSERVER: provider=sqlite;database=" + db, TL_SQLSERVER, ""},
      {"Provider=SQLOLEDB;Data Source=srv;Initial Catalog=Cat1;User ID=sa", tcAdo, "SQLSERVER:Cat1", TL_SQLSERVER, ""},
      {"Provider=SQLOLEDB;Data Source=srv;INITIAL CATALOG=Cat1", tcAdo, "SQLSERVER:Cat1", TL_SQLSERVER, ""},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + mdb, tcAdo,
       "SQLSERVER:Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + mdb, TL_ACCESS, ""},
  };
  for (const Case& c : cases) {
    Connect(c.cs);
    EXPECT_EQ(conn_.Tipo(), c.tipo) << c.cs;
    EXPECT_EQ(conn_.DesDBListino(), c.label);
    EXPECT_EQ(conn_.GetTipoListino(), c.kind) << c.cs;
    // Only the SQLite engine reports a file path; the ADO strings leave it empty.
    EXPECT_EQ(conn_.PathDatabase(), c.path) << c.cs;
  }
}

// A provider that fails is retried with a replacement (Jet with ACE, SQLOLEDB with SQLNCLI10), and
// one log line holding the original string marks the retry; a string that connects at once logs
// nothing.
TEST_F(ConnectionTest, MissingProviderFallsBackInOrderAfterOneLogLine) {
  const std::string db = folder_.File("lista.db");
  const std::string mdb = folder_.File("lista.mdb");
  struct Case {
    std::string cs;
    bool connected;
    std::string used;  // the ADO string in force afterwards
    size_t logLines;
  } cases[] = {
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + mdb, true,
       "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + mdb, 1},
      {"Provider=SQLOLEDB;Data Source=" + db + ";User ID=sa", true, "Provider=SQLNCLI10;Data Source=" + db + ";User ID=sa", 1},
      {"Provider=SQLNCLI10;Data Source=" + db, true, "Provider=SQLNCLI10;Data Source=" + db, 0},
      {"Data Source=" + db, false, "Data Source=" + db, 1},  // no provider: every candidate is the same string
  };
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_EQ(Connect(c.cs), c.connected) << c.cs;
    EXPECT_EQ(conn_.Connected(), c.connected);
    // Holds the string that finally connected, or the unchanged string when none did.
    EXPECT_EQ(conn_.AdoConnectionString(), c.used);
    EXPECT_EQ(conn_.ConnectionString(), c.cs);  // the owner's string is never rewritten
    ASSERT_EQ(log_.size(), c.logLines) << c.cs;
    if (c.logLines == 1) {
      EXPECT_EQ(log_[0], "Rovan cs" + c.cs);
    }
  }
  EXPECT_TRUE(ui_->messages().empty());  // ADO failures are silent
}

TEST_F(ConnectionTest, AdoAttemptDeletesSystemMdbBesideTheExecutable) {
  const std::string systemMdb = ExecutableFolder() + "system.mdb";
  // A stale file is planted first, so its absence afterwards shows the ADO attempt removed it.
  WriteFile(systemMdb, "stale");
  Connect("Provider=SQLNCLI10;Data Source=" + folder_.File("lista.db"));
  EXPECT_FALSE(std::filesystem::exists(systemMdb));
}

TEST_F(ConnectionTest, FailedSqliteOpenShowsItsMessageOnce) {
  // The test folder holds no "manca" folder, so SQLite cannot create the file; its message reaches
  // the UI once and nothing is logged.
  EXPECT_FALSE(Connect("provider=sqlite;database=" + folder_.File("manca/lista.db")));
  EXPECT_FALSE(conn_.Connected());
  ASSERT_EQ(ui_->messages().size(), 1u);
  EXPECT_EQ(ui_->messages()[0], "unable to open database file");
  EXPECT_TRUE(log_.empty());
}

TEST_F(ConnectionTest, MissingSqliteFileIsCreated) {
  const std::string db = folder_.File("nuovo.db");
  // A missing file whose folder exists is created, without any message.
  EXPECT_TRUE(Connect("provider=sqlite;database=" + db));
  EXPECT_TRUE(std::filesystem::exists(db));
  EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(ConnectionTest, UnconfiguredConnectionOffersNothing) {
  // Before SetConnectionString no engine is chosen: no query, no connection and no info.
  EXPECT_EQ(conn_.Tipo(), tcNone);
  EXPECT_EQ(conn_.GetQuery(), nullptr);
  EXPECT_FALSE(conn_.Connected());
  EXPECT_EQ(conn_.GetInfo(), "");
}

// The file pages the process has resident, from /proc.
long long RssFileKb() {
  // RssFile is counted in kB; the function returns -1 when the file or the line is missing.
  std::ifstream status("/proc/self/status");
  for (std::string riga; std::getline(status, riga);)
    if (riga.starts_with("RssFile:")) return std::stoll(riga.substr(8));
  return -1;
}

TEST_F(ConnectionTest, AWholeFileReadLeavesNoneOfItsPagesInTheProcess) {
  // 16 MB of text, read whole by a scan that must look at every row.
  const std::string db = folder_.File("grande.db");
  ASSERT_TRUE(Connect("provider=sqlite;database=" + db));
  // 4000 rows of 2000 random bytes written as hex, 4000 characters each, make about 16 MB.
  for (const char* sql : {"CREATE TABLE t(x TEXT)",
                          "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 4000) "
                          "INSERT INTO t SELECT hex(randomblob(2000)) FROM c"}) {
    auto q = conn_.GetQuery();
    q->SQL().SetText(sql);
    ASSERT_TRUE(q->EseguiSQL(false));
  }
  TQorConnection lettore;  // a fresh connection: the writer's own cache holds pages of its own
  lettore.SetConnectionString("provider=sqlite;database=" + db);
  ASSERT_TRUE(lettore.ConnettiConProvider());
  // Measured after connecting, so only the scan's growth counts; the 2 MB limit is far below the
  // file's 16 MB.
  const long long prima = RssFileKb();
  auto q = lettore.GetQuery();
  q->SQL().SetText("SELECT count(*) FROM t WHERE x LIKE '%zz%'");
  q->Open();
  EXPECT_EQ(q->Fields(0).AsInteger(), 0);  // hex digits only
  // A mapped file would count here: a host's restore would carry the whole price list in its memory.
  EXPECT_LT(RssFileKb() - prima, 2 * 1024) << "the file's pages stay in the system's cache, not in the process";
}

// Uses EngineTest's connection and folder, run once per backend by the instantiation below.
class ConnectionEngineTest : public EngineTest {};

TEST_P(ConnectionEngineTest, InfoDescribesTheConnection) {
  const std::string db = folder_.File("lista.db");
  // The SQLite engine lists its own settings with the database path; the ODBC one only has to name
  // the path followed by the SQLite3 driver.
  if (GetParam() == Backend::Sqlite) {
    EXPECT_EQ(conn_.GetInfo(), "  (DriverID=SQLite\nLockingMode=Normal\nOpenMode=CreateUTF8\nDatabase=" + db + "\n )");
  } else {
    std::string info = conn_.GetInfo();
    EXPECT_TRUE(info.starts_with("  (")) << info;
    EXPECT_NE(info.find(" - " + db + " - SQLite3)"), std::string::npos) << info;
  }
}

TEST_P(ConnectionEngineTest, ConnectedSwitchesTheActiveEngine) {
  // Disconnecting keeps the engine chosen, so SetConnected(true) can bring the connection back.
  conn_.SetConnected(false);
  EXPECT_FALSE(conn_.Connected());
  EXPECT_NE(conn_.GetQuery(), nullptr);  // the engine stays chosen
  conn_.SetConnected(true);
  EXPECT_TRUE(conn_.Connected());
}

// BackendName names each instance after its backend.
INSTANTIATE_TEST_SUITE_P(BothEngines, ConnectionEngineTest, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         BackendName);

}  // namespace
}  // namespace rovan::test
