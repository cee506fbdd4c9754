// The workbook engine: a spreadsheet file (.xlsx or .xls) read whole when connected and answered through
// the sheet statements (sheet_query.h). Read-only: transactions do nothing, there are no keys to write
// back. Owned by TQorConnection, for connection strings whose extended properties name Excel.
#pragma once

#include <memory>
#include <string>

#include "storage/engine.h"
#include "storage/workbook.h"

namespace rovan {

class WorkbookEngine : public Engine {
 public:
  // Reads the workbook; throws DatabaseError with the reason when it is not a readable workbook (the
  // engine is then closed).
  void Open(const std::string& path);

  bool Connected() const override { return cartella_ != nullptr; }
  void Close() override { cartella_.reset(); }
  std::unique_ptr<EngineStatement> Prepare(const std::string& sql, const SqlParams& params,
                                           const StatementOptions& options) override;
  void BeginTrans() override {}
  void CommitTrans() override {}
  void RollbackTrans() override {}
  std::vector<std::string> PrimaryKey(const std::string&) override { return {}; }
  bool SupportsRowid() const override { return false; }
  std::optional<int64_t> LastInsertRowid() override { return std::nullopt; }
  // "  (" + the file + ")"
  std::string Info() const override { return "  (" + path_ + ")"; }

 private:
  std::shared_ptr<const CartellaLavoro> cartella_;  // shared with the statements prepared on it
  std::string path_;
};

}  // namespace rovan
