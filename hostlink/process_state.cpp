/*
 * Keeps the plug-in's shared state in one ProcessState reached through Processo, which every other
 * function here reads or changes. CartellaTemporanea fills the temporary folder lazily,
 * LeggiSwitchContenitore refreshes the container switches from host variables, and
 * AggiungiConnessioneFendrix stores decoded object-library connections in the fixed slots.
 */
#include "hostlink/process_state.h"

#include <optional>

#include "hostlink/host_link.h"
#include "hostlink/password.h"
#include "platform/process_lifetime.h"
#include "platform/system_paths.h"

namespace rovan {

ProcessState& Processo() {
  static PerProcess<ProcessState> state;
  return *state;
}

const std::string& CartellaTemporanea() {
  // Programs that link the core without loading the plug-in still get the system's folder.
  std::string& folder = Processo().cartellaTemporanea;
  // An empty folder counts as not yet remembered, so the system folder is looked up once and kept.
  if (folder.empty()) folder = SystemTempFolder();
  return folder;
}
const std::string& NomeEseguibileHost() { return Processo().eseguibileHost; }

void LeggiSwitchContenitore() {
  const HostLink& host = HostLink::Get();
  if (!host.available()) return;
  ContainerSwitches& s = Processo().switches;
  // A numeric switch is on when the variable is a number above 0.5.
  auto on = [&](const char* name) -> std::optional<bool> {
    const TVarRec* v = host.FindVar(name, VAR_NUMERO);
    if (v == nullptr) return std::nullopt;
    // A variable found with another type counts as off rather than absent.
    return v->tipo == VAR_NUMERO && v->valore.numero > 0.5f;
  };
  // Only ever set to true, so once on it stays on for the rest of the process.
  if (on("CMP_ESCLUDISIST").value_or(false)) s.escludiSist = true;
  s.cercaSuUser = on("CMP_CERCASUUSER").value_or(false);
  s.soloEtichetteValide = on("CMP_SOLO_ETICHETTE_VALIDE").value_or(false);
  // Unlike the others, an absent variable turns this switch on.
  s.cercaNonVisibili = on("CMP_CERCA_NON_VISIBILI").value_or(true);
  s.nascondiCodici = on("CMP_NASCONDICODICI").value_or(false);
  std::string element = host.ReadText("CMP_NONGRAFICATO").value_or("");
  s.nonGraficato = element.empty() ? "NonGraficato" : element;
}

int AggiungiConnessioneFendrix(const std::string& connessione) {
  auto& slots = Processo().objectLibraries;
  if (connessione == "clear") {
    for (std::string& s : slots) s.clear();
    return 1;
  }
  // The same connection given twice takes two slots; with none empty the text is dropped and 1 is
  // still returned.
  for (std::string& s : slots) {
    if (s.empty()) {
      s = DecodificaConnessione(connessione);
      break;
    }
  }
  return 1;
}

}  // namespace rovan
