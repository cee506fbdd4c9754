// Creation of an empty price list as an SQLite file.
#pragma once

#include <string>

namespace rovan {

class TQorConnection;

// Creates the SQLite file percorso with the whole structure and, unless soloStruttura, the rows of a new
// price list (table version 20, one group "Primario", primary characteristic 1 with its value 1).
// An existing file is refused: the message percorso + " file già presente" is shown and the result is
// false. An error while opening or creating is shown with its text; the result is then false and no file
// is left at percorso. The structure is made in one transaction: all of it or nothing.
bool CreaListinoSQLite(const std::string& percorso, bool soloStruttura);

// Writes the structure, and unless soloStruttura the rows of a new price list, on the open connection db
// of an empty SQLite database, in one transaction. False, with the error shown, as soon as one statement
// fails: the transaction is then left open, for the caller to discard the database with it.
bool ScriviStrutturaSQLite(TQorConnection& db, bool soloStruttura);

}  // namespace rovan
