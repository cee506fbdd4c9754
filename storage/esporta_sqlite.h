// The copy of a whole price list, of any kind, into a new SQLite file.
#pragma once

#include <string>

namespace rovan {

// Copies the price list of connessioneSorgente (a connection string: an SQLite file or a database reached
// through ODBC) into the new SQLite file percorsoDestinazione, which ends at the current table version.
//
// Tables are copied in the order opzioni, lingue_lis, gruppi, caratt, valori, composti, infaus, infcomp,
// attributi, legami, ragni, ragni2, OrdineCodici, immagini, oggetti, each with the columns the source has
// (a table the source cannot open, such as immagini before version 19, is passed over); every value keeps
// the type its source column gave it, texts and bytes unchanged. A source reached through ODBC is read row
// by row; an SQLite source is attached to the new file and each table copied by one INSERT ... SELECT, and
// when that stops, the copy is made again row by row to find the row at fault. The progress window shows
// the table and its rows.
//
// The copy is written under a temporary name beside percorsoDestinazione and takes that name only when
// whole, so a failure leaves no file there. The result is false, with one message shown, when the file is
// already there (percorso + " file già presente"), when the source cannot be opened, or when a row cannot
// be copied (the message names the table and the row: the copy stops there).
bool EsportaSQLite(const std::string& connessioneSorgente, const std::string& percorsoDestinazione);

}  // namespace rovan
