/*
 * Opens a workbook file into a shared, read-only CartellaLavoro and prepares sheet statements on
 * it, turning the reader's ErroreCartella and allocation failures into DatabaseError.
 */
#include "storage/workbook_engine.h"

#include "storage/database_error.h"
#include "storage/sheet_query.h"

namespace rovan {

void WorkbookEngine::Open(const std::string& path) {
  // Closing first means a failed read leaves the engine disconnected rather than still holding the
  // previous workbook.
  Close();
  path_ = path;
  try {
    cartella_ = std::make_shared<const CartellaLavoro>(LeggiCartella(path));
  } catch (const ErroreCartella& e) {
    throw DatabaseError(e.what());
  } catch (const std::bad_alloc&) {
    throw DatabaseError("not enough memory to read the workbook");
  }
}

std::unique_ptr<EngineStatement> WorkbookEngine::Prepare(const std::string& sql, const SqlParams&,
                                                         const StatementOptions&) {
  if (!cartella_) throw DatabaseError("the workbook is not open");
  return PreparaSuFoglio(cartella_, sql);
}

}  // namespace rovan
