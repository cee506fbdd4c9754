// The older, simpler import: descriptions, filters, actions, connections and user fields of existing items
// from a text file of one item per line, fields separated by ";" (each trimmed, a missing one empty):
//   1 item code; 2 description; 3 filter; 4 actions; 5 connections; 6 ... 10 User1 ... User5
//   CU-BAS-045-000000;Base 45 cm;LARGH=45;;;Promo
// A field left empty leaves its column as it is.
#pragma once

#include <string>

#include "platform/progress_window.h"
#include "storage/dm_main.h"

namespace rovan {

// Applies the lines of nomeFile to dm (UTF-8 after a byte-order mark, else 7-bit ASCII). Writes
// "rovan.log" beside the file, and shows the progress window, owned by Owner, by bytes read. An empty
// code skips its line; an apostrophe in a description is stored as a double quote. User fields create the
// item's auxiliary row (model "_") when it has none. Statement failures are shown and the import goes on;
// lines are committed in batches. Nothing happens when the file does not exist. Throws
// std::runtime_error when the file cannot be read, DatabaseError when a commit fails.
void ImportaDati(TDMMain& dm, const std::string& nomeFile, WindowHandle Owner);

}  // namespace rovan
