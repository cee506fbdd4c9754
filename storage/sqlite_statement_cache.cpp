#include "storage/sqlite_statement_cache.h"

namespace rovan {

SqliteStmt SqliteStatementCache::Take(const std::string& sql) {
  // Searched from the most recent: a host repeats the statement it ran last.
  for (auto it = idle_.rbegin(); it != idle_.rend(); ++it) {
    if (it->first != sql) continue;
    SqliteStmt stmt = std::move(it->second);
    idle_.erase(std::next(it).base());
    return stmt;
  }
  return nullptr;
}

void SqliteStatementCache::Give(std::string sql, SqliteStmt stmt) {
  if (!stmt || capacity_ == 0) return;
  // The result of reset repeats the last step's error, already reported to whoever stepped.
  sqlite3_reset(stmt.get());
  sqlite3_clear_bindings(stmt.get());
  if (idle_.size() == capacity_) idle_.erase(idle_.begin());
  idle_.emplace_back(std::move(sql), std::move(stmt));
}

}  // namespace rovan
