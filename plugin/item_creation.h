// Items stored from the host's scene: the commands "SalvaCompostoGlb" (the host's current composite),
// "SalvaPcfGlb" (a preconfigured composite written from the selection) and "EliminaCompostoGlb".
//
// They work on the creation price list dm (null when the engine has none) and report to the host through
// its text variable CMP_CREA_ERRORE: empty on success, the message on failure. The new item goes into the
// tab whose value is named by host variable CMP_CREA_DESVALPRI and, when CMP_CREA_DESVALSEC is given, into
// that one too. Its definition passes through the working file "navdll.cmp" in the temporary folder; its
// picture is the host's print of the scene.
#pragma once

#include <string>

#include "storage/dm_main.h"

namespace rovan {

// The fields of a creation command.
struct TDatiCreazione {
  std::string codice, descrizione, azioni, filtro;
};

// The host writes the definition of its current composite (rec_cmp); nothing without the host link. A
// definition file the host did not write is reported as "File non presente: " + the file.
void SalvaCompostoDaHost(TDMMain* dm, const TDatiCreazione& dati);

// The definition is written from the selection with the archetype file archetipo; actions without "E"
// get "E" in front.
void SalvaPreconfiguratoDaHost(TDMMain* dm, TDatiCreazione dati, const std::string& archetipo);

// Deletes item codice with everything that belongs to it.
void EliminaCompostoDaHost(TDMMain* dm, const std::string& codice);

}  // namespace rovan
