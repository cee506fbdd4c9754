// The SQLite engine's statements kept compiled between runs: what a kept statement must not carry over.
#include "storage/sqlite_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/database_error.h"
#include "tests/platform/temp_folder.h"

namespace rovan::test {
namespace {

class SqliteEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.Open(folder_.File("lista.db"), true);
    Exec("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT)");
    Exec("INSERT INTO t VALUES ('a', 'uno'), ('b', 'due')");
  }

  void Exec(const std::string& sql) { engine_.Prepare(sql, SqlParams(), StatementOptions())->Execute(); }

  // Every row of sql with :k bound to k (left unbound when k is null), each row's columns joined by "|".
  std::vector<std::string> Run(SqliteEngine& engine, const std::string& sql, const char* k = nullptr) {
    SqlParams params;
    if (k != nullptr) params.Add("k", FieldValue(std::string(k)));
    std::unique_ptr<EngineStatement> stmt = engine.Prepare(sql, params, StatementOptions());
    stmt->Execute();
    std::vector<std::string> rows;
    std::vector<FieldValue> row(stmt->Columns().size());
    while (stmt->Fetch(row.data())) {
      std::string text;
      for (const FieldValue& v : row) text += (text.empty() ? "" : "|") + (v.IsNull() ? "NULL" : v.AsString());
      rows.push_back(text);
    }
    return rows;
  }

  TempFolder folder_;
  SqliteEngine engine_;
};

using Rows = std::vector<std::string>;

TEST_F(SqliteEngineTest, AKeptStatementStartsAfreshEachTime) {
  const std::string byKey = "select v from t where k = :k";
  EXPECT_EQ(Run(engine_, byKey, "a"), Rows{"uno"});
  EXPECT_EQ(Run(engine_, byKey, "b"), Rows{"due"});
  // A marker left without a parameter binds NULL, not the value of the run before.
  EXPECT_EQ(Run(engine_, byKey), Rows{});

  // Two runs of one text at once each get their own statement; both go back when done.
  SqlParams a;
  a.Add("k", FieldValue(std::string("a")));
  std::unique_ptr<EngineStatement> open = engine_.Prepare(byKey, a, StatementOptions());
  open->Execute();
  EXPECT_EQ(Run(engine_, byKey, "b"), Rows{"due"});
  FieldValue v;
  ASSERT_TRUE(open->Fetch(&v));
  EXPECT_EQ(v.AsString(), "uno");
  open.reset();
  EXPECT_EQ(Run(engine_, byKey, "a"), Rows{"uno"});

  // A statement stopped halfway is reset: it holds no read lock that would keep a writer out.
  {
    std::unique_ptr<EngineStatement> half = engine_.Prepare("select k from t", SqlParams(), StatementOptions());
    half->Execute();
  }
  SqliteEngine writer;
  writer.Open(folder_.File("lista.db"), false);
  writer.Prepare("PRAGMA busy_timeout = 0", SqlParams(), StatementOptions())->Execute();  // fail, not wait
  writer.Prepare("update t set v = 'tre' where k = 'a'", SqlParams(), StatementOptions())->Execute();
  EXPECT_EQ(Run(engine_, byKey, "a"), Rows{"tre"});
}

TEST_F(SqliteEngineTest, AKeptStatementFollowsTheSchema) {
  const std::string all = "select * from t where k = :k";
  EXPECT_EQ(Run(engine_, all, "a"), Rows{"a|uno"});
  Exec("ALTER TABLE t ADD COLUMN n INTEGER DEFAULT 7");
  EXPECT_EQ(Run(engine_, all, "a"), Rows{"a|uno|7"});
  Exec("DROP TABLE t");
  EXPECT_THROW(Run(engine_, all, "a"), DatabaseError);
}

TEST_F(SqliteEngineTest, StatementsMayOutliveTheConnectionTheyCameFrom) {
  std::unique_ptr<EngineStatement> left = engine_.Prepare("select v from t", SqlParams(), StatementOptions());
  left->Execute();
  engine_.Open(folder_.File("altra.db"), true);  // the first connection closes with a statement still running
  left.reset();
  // The new connection, where that table does not exist, was not handed the old connection's statement.
  EXPECT_THROW(Run(engine_, "select v from t"), DatabaseError);

  // Destroyed after its engine: finalized with nothing to go back to (the sanitizers watch this one).
  auto other = std::make_unique<SqliteEngine>();
  other->Open(folder_.File("lista.db"), false);
  left = other->Prepare("select v from t", SqlParams(), StatementOptions());
  other.reset();
  left.reset();
}

}  // namespace
}  // namespace rovan::test
