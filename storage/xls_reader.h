// The .xls reader: a BIFF workbook (Excel 97 to 2003, and the BIFF5 of Excel 95) read through freexl.
// Texts, shared texts, whole and decimal numbers, dates and times ("YYYY-MM-DD", "HH:MM:SS") become
// cell texts.
//
// freexl allocates a cell for every position of a sheet's declared dimension. Before it opens the file,
// the dimensions its sheets declare are read from the workbook stream and their cells compared with the
// file's size: a sheet that declares more cells than the file could hold (beyond a small allowance)
// throws ErroreCartella, as does a file freexl refuses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/workbook.h"

namespace rovan {

// The cells declared by the dimension records of a BIFF workbook stream (the sum over its sheets).
uint64_t CelleDichiarate(std::string_view flusso);

CartellaLavoro LeggiXls(const std::string& nome);

}  // namespace rovan
