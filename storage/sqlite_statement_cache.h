// The prepared statements a SQLite connection has run lately, kept idle for the next time the same SQL
// text comes: compiling a short look-up by key costs several times what running it does, and the hosts
// ask for the same few statements over and over (a definition, a picture, an import's inserts).
//
// An idle statement is reset, holds no bindings and no read transaction, so keeping it changes nothing
// the connection does. SQLite compiles a kept statement again by itself when the schema changed since.
//
// Thread rule: that of its connection. One per connection, owned by SqliteEngine while that connection is
// open; statements hold it weakly, so that one still running when the connection closes is finalized
// when done instead of being kept.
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

  // The idle statement compiled from sql, now the caller's; null when none is kept.
  SqliteStmt Take(const std::string& sql);
  // Keeps stmt, compiled from sql, after resetting it and clearing its bindings.
  void Give(std::string sql, SqliteStmt stmt);

 private:
  size_t capacity_;
  std::vector<std::pair<std::string, SqliteStmt>> idle_;  // least recently given back first
};

}  // namespace rovan
