#include "plugin/item_creation.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "hostlink/host_link.h"
#include "hostlink/process_state.h"
#include "platform/text_utils.h"
#include "plugin/host_commands.h"
#include "plugin/image_grab.h"
#include "plugin/preconfigured.h"
#include "storage/classification_records.h"
#include "storage/item_records.h"

namespace rovan {
namespace {

void Segnala(const std::string& testo) { HostLink::Get().WriteText("CMP_CREA_ERRORE", testo); }

// The tabs a new item goes into: the primary one and, when named, the secondary one.
struct TLinguette {
  int carPri = -1, valPri = -1;
  bool conSec = false;
  int carSec = -1, valSec = -1;
};

// Clears the host's error, finds the tabs the host names and checks that the code is new. False, with the
// error reported, when one of them fails.
bool Prepara(TDMMain& dm, const std::string& codice, TLinguette& l) {
  Segnala("");
  const HostLink& host = HostLink::Get();
  const std::optional<std::string> primaria = host.ReadText("CMP_CREA_DESVALPRI");
  if (!primaria) {
    Segnala("Non trovo CMP_CREA_DESVALPRI");
    return false;
  }
  const std::string desPri = Trim(*primaria), desSec = Trim(host.ReadText("CMP_CREA_DESVALSEC").value_or(""));
  if (!CercaValore(dm, desPri, l.valPri, l.carPri)) {
    Segnala("Non trovo su Db la linguetta " + desPri);
    return false;
  }
  l.conSec = !desSec.empty();
  if (l.conSec && !CercaValore(dm, desSec, l.valSec, l.carSec)) {
    Segnala("Non trovo su Db la linguetta " + desSec);
    return false;
  }
  if (EsisteComposto(dm, codice)) {
    Segnala("Codice gia presente");
    return false;
  }
  return true;
}

// The working file, deleted so that only what the host or the plug-in writes now is stored.
std::string FileLavoro() {
  const std::string file = CartellaTemporanea() + "navdll.cmp";
  std::error_code ignorato;
  std::filesystem::remove(file, ignorato);
  return file;
}

// Stores the item with the definition in file, the host's print of the scene, its labels and actions.
// Reports the error when the definition was not written or the item could not be inserted.
void Inserisci(TDMMain& dm, const TDatiCreazione& d, const TLinguette& l, const std::string& file) {
  if (!std::filesystem::is_regular_file(file)) {
    Segnala("File non presente: " + file);
    return;
  }
  if (!InserisciCompostoCreato(dm, d.codice, d.descrizione, d.filtro, file, PrelevaImmagineKalvor(), d.azioni)) {
    Segnala("Impossibile inserire il codice: " + d.codice);
    return;
  }
  AddLegame(dm, d.codice, l.carPri, l.valPri);
  if (l.conSec) AddLegame(dm, d.codice, l.carSec, l.valSec);
}

}  // namespace

void SalvaCompostoDaHost(TDMMain* dm, const TDatiCreazione& dati) {
  const HostLink& host = HostLink::Get();
  if (!host.available()) return;
  if (dm == nullptr) {
    Segnala("Listino Ausiliario non presente");
    return;
  }
  TLinguette l;
  if (!Prepara(*dm, dati.codice, l)) return;
  host.Command(comandi::kSalvaComposto);
  const std::string file = FileLavoro();
  if (host.Command(comandi::RecCmp(file, dati.codice)) != 0) {
    Segnala("Impossibile creare il composto Kalvor ha segnalato un errore sui comandi");
    return;
  }
  Inserisci(*dm, dati, l, file);
}

void SalvaPreconfiguratoDaHost(TDMMain* dm, TDatiCreazione dati, const std::string& archetipo) {
  if (dm == nullptr) {
    Segnala("Listino Ausiliario non presente");
    return;
  }
  if (dati.azioni.find('E') == std::string::npos) dati.azioni = "E" + dati.azioni;
  TLinguette l;
  if (!Prepara(*dm, dati.codice, l)) return;
  HostLink::Get().Command(comandi::kSalvaPreconfigurato);
  const std::string file = FileLavoro();
  CreaPreconfigurato(dati.codice, archetipo, file);
  Inserisci(*dm, dati, l, file);
}

void EliminaCompostoDaHost(TDMMain* dm, const std::string& codice) {
  if (dm == nullptr) {
    Segnala("Listino Ausiliario non presente");
    return;
  }
  std::string errore;
  EliminaCompostoEsistente(*dm, codice, errore);
  Segnala(errore);
}

}  // namespace rovan
