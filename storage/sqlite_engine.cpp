#include "storage/sqlite_engine.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "storage/database_error.h"
#include "storage/sql_quote.h"

namespace rovan {

namespace {

// Another process may hold the file briefly (the price-list editor, an import); wait rather than fail.
constexpr int kBusyTimeoutMs = 10000;

class SqliteStatement : public EngineStatement {
 public:
  // kept: the connection's cache, to which the statement goes back when done with.
  SqliteStatement(sqlite3* db, SqliteStmt stmt, std::string sql, std::weak_ptr<SqliteStatementCache> kept)
      : db_(db), stmt_(std::move(stmt)), sql_(std::move(sql)), kept_(std::move(kept)) {
    ReadColumns();
  }
  ~SqliteStatement() override {
    if (std::shared_ptr<SqliteStatementCache> cache = kept_.lock()) cache->Give(std::move(sql_), std::move(stmt_));
  }

  const std::vector<ColumnInfo>& Columns() override { return columns_; }

  // The first step runs the statement; its row, if any, is the first one Fetch returns.
  void Execute() override {
    pending_ = Step();
    // A kept statement compiled again on this step (the schema changed) may have other columns now.
    if (Compilations() != compilations_) ReadColumns();
  }

  bool Fetch(FieldValue* row) override {
    if (pending_ != SQLITE_ROW) return false;
    sqlite3_stmt* s = stmt_.get();
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
      switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER: row[i] = static_cast<long long>(sqlite3_column_int64(s, i)); break;
        case SQLITE_FLOAT: row[i] = sqlite3_column_double(s, i); break;
        case SQLITE_TEXT:
          row[i].AssignText(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                             static_cast<size_t>(sqlite3_column_bytes(s, i))));
          break;
        case SQLITE_BLOB: {
          const char* bytes = static_cast<const char*>(sqlite3_column_blob(s, i));
          row[i].AssignBytes(std::string_view(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, i))));
          break;
        }
        default: row[i] = FieldValue(); break;
      }
    }
    pending_ = Step();
    return true;
  }

 private:
  int Step() { return CheckSqlite(sqlite3_step(stmt_.get()), db_); }
  int Compilations() { return sqlite3_stmt_status(stmt_.get(), SQLITE_STMTSTATUS_REPREPARE, 0); }

  void ReadColumns() {
    compilations_ = Compilations();
    int n = sqlite3_column_count(stmt_.get());
    columns_.clear();
    for (int i = 0; i < n; ++i) {
      const char* table = sqlite3_column_table_name(stmt_.get(), i);
      const char* origin = sqlite3_column_origin_name(stmt_.get(), i);
      columns_.push_back(ColumnInfo{sqlite3_column_name(stmt_.get(), i), table ? table : "", origin ? origin : ""});
    }
  }

  sqlite3* db_;  // the engine's connection; closed with close_v2, it stays until its statements are finalized
  SqliteStmt stmt_;
  std::string sql_;  // the text it was compiled from, its key in the cache
  std::weak_ptr<SqliteStatementCache> kept_;
  int compilations_ = 0;  // times SQLite compiled it again for a changed schema, when its columns were read
  std::vector<ColumnInfo> columns_;
  int pending_ = SQLITE_DONE;  // result of the last step
};

// Enough for the statements a host alternates between (definitions, pictures, an import's inserts);
// each costs a few kilobytes.
constexpr size_t kStatementiTenuti = 16;

}  // namespace

void BindSqlite(sqlite3* db, sqlite3_stmt* stmt, int index, const FieldValue& v) {
  int rc = SQLITE_OK;
  switch (v.kind()) {
    case FieldValue::Kind::Null: rc = sqlite3_bind_null(stmt, index); break;
    case FieldValue::Kind::Integer: rc = sqlite3_bind_int64(stmt, index, v.integer()); break;
    case FieldValue::Kind::Float: rc = sqlite3_bind_double(stmt, index, v.real()); break;
    case FieldValue::Kind::Boolean: rc = sqlite3_bind_int(stmt, index, v.boolean() ? 1 : 0); break;
    case FieldValue::Kind::DateTime: {
      const std::string text = v.dateTime().ToText();
      rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case FieldValue::Kind::Text:
      rc = sqlite3_bind_text64(stmt, index, v.text().data(), v.text().size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    case FieldValue::Kind::Binary:
      rc = sqlite3_bind_blob64(stmt, index, v.blob().bytes.data(), v.blob().bytes.size(), SQLITE_TRANSIENT);
      break;
  }
  CheckSqlite(rc, db);
}

SqliteEngine::SqliteEngine() = default;

SqliteEngine::~SqliteEngine() { Close(); }

void SqliteEngine::Close() {
  kept_.reset();  // finalizes the kept statements, which would otherwise keep the connection alive
  db_.reset();
}

void SqliteEngine::Open(const std::string& path, bool crea) {
  Close();
  path_ = path;
  crea_ = crea;
  sqlite3* raw = nullptr;
  // A connection serves one thread at a time (the engine's thread rule), so SQLite need not lock it on every
  // call: reading a cell took a lock and an unlock, some 6% of a restore.
  const int modo = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (crea ? SQLITE_OPEN_CREATE : 0);
  int rc = sqlite3_open_v2(path.c_str(), &raw, modo, nullptr);
  SqliteDb db(raw);  // a failed open still hands out a handle that carries the message
  CheckSqlite(rc, db.get());
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  db_ = std::move(db);
  kept_ = std::make_shared<SqliteStatementCache>(kStatementiTenuti);
}

std::string SqliteEngine::ParameterText(const std::string& path, bool crea) {
  return std::string("DriverID=SQLite\nLockingMode=Normal\nOpenMode=") + (crea ? "CreateUTF8" : "ReadWrite") +
         "\nDatabase=" + path + "\n";
}

std::string SqliteEngine::Info() const { return "  (" + ParameterText(path_, crea_) + " )"; }

sqlite3* SqliteEngine::Db() const {
  if (!db_) throw DatabaseError("Connection not open");
  return db_.get();
}

std::unique_ptr<EngineStatement> SqliteEngine::Prepare(const std::string& sql, const SqlParams& params,
                                                       const StatementOptions&) {
  sqlite3* db = Db();
  SqliteStmt stmt = kept_->Take(sql);
  if (!stmt) stmt = PrepareSqlite(db, sql);
  for (const SqlParam& p : params.items()) {
    int index = sqlite3_bind_parameter_index(stmt.get(), (":" + p.name).c_str());
    if (index > 0) BindSqlite(db, stmt.get(), index, CoerceToFieldType(p.value, p.type));
  }
  return std::make_unique<SqliteStatement>(db, std::move(stmt), sql, kept_);
}

void SqliteEngine::ExecSimple(const char* sql) {
  sqlite3* db = Db();
  SqliteStmt stmt = PrepareSqlite(db, sql);
  CheckSqlite(sqlite3_step(stmt.get()), db);
}

void SqliteEngine::BeginTrans() { ExecSimple("BEGIN"); }
void SqliteEngine::CommitTrans() {
  try {
    ExecSimple("COMMIT");
  } catch (const DatabaseError&) {
    // A busy or locked file fails the commit and keeps the transaction; some other errors end it already.
    if (db_ && sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}
void SqliteEngine::RollbackTrans() { ExecSimple("ROLLBACK"); }

std::vector<std::string> SqliteEngine::PrimaryKey(const std::string& table) {
  sqlite3* db = Db();
  SqliteStmt stmt = PrepareSqlite(db, "PRAGMA table_info(" + QuoteIdentifier(table) + ")");
  std::vector<std::pair<int, std::string>> keys;  // (position in key, column name)
  while (CheckSqlite(sqlite3_step(stmt.get()), db) == SQLITE_ROW) {
    int pk = sqlite3_column_int(stmt.get(), 5);
    if (pk > 0) keys.emplace_back(pk, reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1)));
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> names;
  for (auto& k : keys) names.push_back(std::move(k.second));
  return names;
}

std::optional<int64_t> SqliteEngine::LastInsertRowid() { return sqlite3_last_insert_rowid(Db()); }

}  // namespace rovan
