// Generic items linked from sheet "Generici" of a workbook: column 0 the operation, column 1 the item
// code, column 2 its description, each further column one (characteristic, value) pair of group
// "GENERICI"; the first data row names the characteristics, the second the values (text from a "(" on
// ignored), the following rows carry an "X" in the columns of the pairs their item has. Every step goes
// to the log "rovan.log" beside the workbook; the price list is written in batched transactions.
#pragma once

#include <string>

#include "storage/dm_main.h"

namespace rovan {

struct EsitoGenerici {
  bool letto = false;   // the sheet was read and its headers named known pairs
  int daImportare = 0;  // rows that reached their pairs
  int inseriti = 0;     // of those, rows whose every link was written
};

// Before the rows, the links of non-generic items to each listed characteristic are removed. Operation
// "2" recreates the item, "1" or none requires it to exist, any other passes the row over.
EsitoGenerici ImportaExcelGenericiNew(TDMMain& dm, const std::string& nomeFileExcel);

}  // namespace rovan
