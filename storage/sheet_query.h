// The statements a workbook connection answers, on one sheet of a workbook:
//
//   select count(*) as ALIAS from [SHEET$]    one row, one integer column ALIAS: the sheet's data rows
//   select * from [SHEET$]                    the data rows, one text column per column of the sheet
//
// Keywords in any letter case, blanks free. The first row of the sheet holds the column names; a column
// without one is named "F" + its position from 1, as the spreadsheet providers name it. Cells without
// text read as NULL. Any other statement, or a sheet the workbook does not have, throws DatabaseError.
#pragma once

#include <memory>
#include <string>

#include "storage/engine.h"
#include "storage/workbook.h"

namespace rovan {

// The statement sql on the workbook, ready to run; the workbook is shared with the statement.
std::unique_ptr<EngineStatement> PreparaSuFoglio(std::shared_ptr<const CartellaLavoro> cartella, const std::string& sql);

}  // namespace rovan
