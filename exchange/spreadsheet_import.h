// Items created in bulk from sheet "Articoli" of a workbook (.xls or .xlsx): one item per row with its
// one-element script, picture, filters, actions and up to five classification levels, whose values and
// characteristics are created as they first appear (characteristics of levels 2 to 5 in group
// "CarattImportate"). Every step goes to the log "rovan.log" beside the workbook.
//
// Columns by name: c_articolo, c_archetipo, ds_articolo, filtro, c_immagine_rovan, primaria, secondaria,
// terzo_livello, quarto_livello, quinto_livello, filtro_aus, filtro_modal, azione (optional); texts trimmed.
// The price list is written in transactions committed every kRigheTransazione rows and at the end.
#pragma once

#include <string>

#include "storage/dm_main.h"

namespace rovan {

// Imports the sheet into dm. pathImmagini is the pictures' folder, extImmagini an extension added with
// "." to picture names when not empty, azione the action of rows without one; desDaDB takes descriptions
// from the management-system library, desDaDBLingua also its descriptions by language; soloNuovi leaves
// items already in the price list untouched. dm.TotaleImportati becomes the rows imported (duplicates
// included). False when nothing could be read: the workbook did not connect or has no sheet "Articoli"
// (shown in an error box and logged).
bool ImportaExcel(TDMMain& dm, const std::string& nomeFileExcel, const std::string& pathImmagini,
                  const std::string& extImmagini, const std::string& azione, bool desDaDB, bool desDaDBLingua,
                  bool soloNuovi);

}  // namespace rovan
