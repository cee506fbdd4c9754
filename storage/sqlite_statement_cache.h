// The prepared statements a SQLite connection has run lately, kept idle for the next time the same SQL
// text comes: compiling a short look-up by key costs several times what running it does, and the hosts
// ask for the same few statements over and over (a definition, a picture, an import's inserts).
//
// An idle statement is reset, holds no bindings and no read transaction, so keeping it changes nothing
// the connection does. SQLite compiles a kept statement again by itself when the schema changed since.
//
// Thread rule: that of its connection. Owned by SqliteEngine; statements hold it weakly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "storage/sqlite_handles.h"

namespace rovan {

class SqliteStatementCache {
 public:
  // At most capacity idle statements are kept; the least recently given back goes first.
  explicit SqliteStatementCache(size_t capacity) : capacity_(capacity) {}
  SqliteStatementCache(const SqliteStatementCache&) = delete;
  SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

  // The idle statement compiled from sql on db, now the caller's; null when none is kept.
  SqliteStmt Take(sqlite3* db, const std::string& sql);
  // Keeps stmt, compiled from sql, after resetting it and clearing its bindings. A statement of another
  // connection than db (the engine was opened again meanwhile) is finalized instead.
  void Give(sqlite3* db, std::string sql, SqliteStmt stmt);
  // Finalizes every idle statement (before the connection closes).
  void Clear() { idle_.clear(); }

  size_t size() const { return idle_.size(); }

 private:
  size_t capacity_;
  std::vector<std::pair<std::string, SqliteStmt>> idle_;  // least recently given back first
};

}  // namespace rovan
