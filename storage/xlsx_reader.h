// The .xlsx reader: an Office Open XML workbook (a zip archive of XML parts) read through libzip and
// pugixml. It reads the workbook part for the sheets' names, its relations for their parts, the shared
// texts, and each sheet's cells: shared and inline texts, numbers, booleans ("True", "False"), formula
// results and error texts. Styles are not read: a date shows as its serial number.
//
// A damaged archive (truncated, a part failing its checksum), a missing part, a part that is not the XML
// it should be, a cell position beyond the format's limits (16384 columns, 1048576 rows) or a part
// larger than kMassimoParte throws ErroreCartella. Memory follows the bytes really decompressed, never
// the sizes the archive declares.
#pragma once

#include <cstddef>
#include <string>

#include "storage/workbook.h"

namespace rovan {

// The largest part read: far beyond the XML of a full-size sheet of the import's columns.
inline constexpr size_t kMassimoParte = size_t{1} << 30;

CartellaLavoro LeggiXlsx(const std::string& nome);

}  // namespace rovan
