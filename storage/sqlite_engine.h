// The SQLite engine: a database file reached through the sqlite3 C API.
//
// Opened with SQLITE_OPEN_READWRITE, and SQLITE_OPEN_CREATE when asked to create (the "CreateUTF8" open
// mode: a missing file is created, new databases use UTF-8; without it the "ReadWrite" mode, where a
// missing file fails to open). Parameters are bound by name (":name", sqlite3_bind_parameter_index).
// Booleans are stored as 0/1, date-times as their text (DateTime::ToText).
//
// Files are read through SQLite's page cache of default size, not through a memory mapping. A mapping
// saves a system call per page, but every page a pass touches then counts as the process's own memory:
// a million-item restore touches nearly all of its 1.3 GB file, and a host would see that much more
// resident memory for a restore 10 to 30% shorter. The file's pages stay in the system's cache either way.
//
// Thread rule: one thread at a time, the one that created it or one it was handed to (SQLite's
// multi-thread mode: the connection itself is not locked). Owned by TQorConnection.
#pragma once

#include <memory>
#include <string>

#include "storage/engine.h"
#include "storage/sqlite_handles.h"
#include "storage/sqlite_statement_cache.h"

namespace rovan {

// Binds v to the parameter at index as every statement of the engine does (see above); throws DatabaseError.
void BindSqlite(sqlite3* db, sqlite3_stmt* stmt, int index, const FieldValue& v);

class SqliteEngine : public Engine {
 public:
  SqliteEngine();
  ~SqliteEngine() override;
  SqliteEngine(const SqliteEngine&) = delete;
  SqliteEngine& operator=(const SqliteEngine&) = delete;

  // Closes a database already open, then opens path, creating it when missing if crea. Throws
  // DatabaseError when it cannot be opened (the engine is then closed).
  void Open(const std::string& path, bool crea);

  // The parameter list of the connection as a string list's text, one "Name=Value" line each, every
  // line ending in "\n": DriverID=SQLite, LockingMode=Normal, OpenMode=CreateUTF8 (ReadWrite when not
  // crea), Database=<path>.
  static std::string ParameterText(const std::string& path, bool crea);

  bool Connected() const override { return db_ != nullptr; }
  void Close() override;
  std::unique_ptr<EngineStatement> Prepare(const std::string& sql, const SqlParams& params,
                                           const StatementOptions& options) override;
  void BeginTrans() override;
  void CommitTrans() override;
  void RollbackTrans() override;
  std::vector<std::string> PrimaryKey(const std::string& table) override;
  bool SupportsRowid() const override { return true; }
  std::optional<int64_t> LastInsertRowid() override;
  // "  (" + ParameterText(path) + " )"
  std::string Info() const override;

 private:
  sqlite3* Db() const;  // the open handle; throws DatabaseError when closed
  void ExecSimple(const char* sql);

  SqliteDb db_;
  // Statements of this connection run lately, kept compiled; null while closed. Held weakly by the
  // statements handed out, which go back to it when done with, or are finalized once it is gone.
  std::shared_ptr<SqliteStatementCache> kept_;
  std::string path_;  // the "Database" parameter of the last Open
  bool crea_ = true;  // the open mode of the last Open
};

}  // namespace rovan
