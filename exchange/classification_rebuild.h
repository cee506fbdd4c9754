// The classification of a price list replaced with the one a bulk text file carries (its "Grp", "Car",
// "Val" and "Attributo" lines, format in bulk_text_format.h): groups, characteristics, values, filter
// relations (ragni), secondary relations (ragni2), the primary characteristic and the display attributes.
//
// Entries, fields separated by "|" and numbered from 1, each trimmed, a missing one empty:
//   group           code | name
//   characteristic  code | group [";P" | ";S" value "S" value ...] | names by language ";" | translations
//   value           code | characteristic [";" related characteristic ...] | name | translations
//   attribute       column ";" value "|" column ";" value "|" ...
// Codes are whole numbers; entries whose codes are not are passed over, so no text of the file reaches SQL
// except as a bound value.
#pragma once

#include <string>
#include <vector>

#include "storage/dm_main.h"

namespace rovan {

// Does nothing unless the group, characteristic and value lists are all non-empty. Otherwise empties
// ragni2, ragni, attributi (above version 10), valori, caratt and gruppi, then creates each value with
// AggVal in list order (positions 1, 2, 3 ... across characteristics), so that groups and characteristics
// no value reaches are not created; then the filter relations of the values, the primary characteristic
// (";P") and the secondary relations (";S") of the characteristics, and the attribute rows. An attribute
// that cannot be written ends the attribute rows, silently. Statement failures are shown and the work
// goes on.
void SistemaPriSecOrdNew(TDMMain& dm, const std::vector<std::string>& ListaGrp, const std::vector<std::string>& ListaCar,
                         const std::vector<std::string>& ListaVal, const std::vector<std::string>& ListaAttributi,
                         int idLingua);

// Creates the value of entry rigaVal at position ordine, with its characteristic (named in language part
// idLingua of its names, the first part when that is empty) and its group when they do not exist yet.
// Nothing when a code is not a number or a name is empty; otherwise ordine grows by one, whether or not
// the value existed.
void AggVal(TDMMain& dm, const std::string& rigaVal, const std::vector<std::string>& ListaGrp,
            const std::vector<std::string>& ListaCar, int idLingua, int& ordine);

}  // namespace rovan
