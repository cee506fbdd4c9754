// Export of a price list, or of chosen items, to the bulk text file and its folders (format in
// bulk_text_format.h).
#pragma once

#include <string>
#include <vector>

#include "storage/dm_main.h"

namespace rovan {

// Where the descriptions of the management system come from; the export asks the library for
// tsDESDADB only (tsDESDAFILE is exported like tsNESSUNA).
enum TTipoScrittura { tsNESSUNA = 0, tsDESDADB = 1, tsDESDAFILE = 2 };

// Writes the items of dm (those of listaCodici, or all when it is null or empty), ordered by code, into
// folder nomeDir (created with its parents): the text file "TuttoLis.txt" with the classification first,
// or with metti_des_legami "TuttoLisSoloComp.txt" without it and with links and ordering by names.
// Pictures, sheets and photographs go to their folders unless senza_immagini; objects and pictures by
// version always go to theirs. Files are named from codes with conImmNomeCod, else from running numbers.
// The progress window counts the items. A picture file that cannot be written is reported ("Errore su
// record ...") and the export goes on. Returns the number of items written. Throws std::runtime_error when
// the folder or the text file cannot be made or written, and DatabaseError when a query fails.
int EsportaTuttoUTF8(TDMMain& dm, const std::string& nomeDir, TTipoScrittura tipoScrittura, bool senza_immagini,
                     bool metti_des_legami, bool conImmNomeCod, const std::vector<std::string>* listaCodici);

}  // namespace rovan
