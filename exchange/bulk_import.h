// Import of a bulk text file (format in bulk_text_format.h) into a price list of any kind.
#pragma once

#include <string>

#include "storage/dm_main.h"

namespace rovan {

// Reads nomeFile and the folders beside it into dm: the classification section replaces the price list's
// (SistemaPriSecOrdNew, classification_rebuild.h), then each record writes its item ("+Cod") or deletes
// it ("-Cod"). idLingua picks the ";"-separated part of descriptions and characteristic names (0 the
// first); desDaDB takes descriptions from the management-system library where it has one; soloNuovi
// leaves existing items as they are (their objects and pictures by version are still written).
// Writes "rovan.log" beside the file and shows the progress window with the remaining time.
//
// Records are written in transactions committed at record boundaries, so that an import stopped anywhere
// leaves each item whole or absent. A "Legame" line whose codes are not numbers ends the import: the
// items before stay, the one it belongs to is removed, and std::runtime_error names the line. Other
// statement failures are shown and the import goes on; missing picture, sheet, photograph, object and
// version files are passed over.
//
// Nothing happens when the file does not exist. Returns the items written, also left in
// dm.TotaleImportati. Throws std::runtime_error when the file cannot be read, DatabaseError when a commit
// fails.
int ImportaTuttoUTF8(TDMMain& dm, const std::string& nomeFile, int idLingua, bool desDaDB, bool soloNuovi);

}  // namespace rovan
