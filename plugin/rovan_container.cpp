/*
 * Builds and tears down a container. Construction advises the status sink only when the host link
 * is available. Destruction unloads the management library and clears any process-wide pointer
 * that still names this container.
 */
#include "plugin/rovan_container.h"

#include "engine/UAttributi.h"
#include "engine/gestore.h"
#include "hostlink/boundary.h"
#include "hostlink/gestionale.h"
#include "hostlink/host_link.h"
#include "hostlink/process_state.h"
#include "plugin/library.h"
#include "plugin/status_notify.h"

namespace rovan {

TRovanContainer::TRovanContainer() {
  if (HostLink::Get().available()) {
    LeggiSwitchContenitore();
    Processo().massimoRicerca = 0;
    StatusSink().Advise();
  }
}

TRovanContainer::~TRovanContainer() {
  Gestionale::Get().Scarica();
  m_lista_etichette_valide.clear();
  m_tree.reset();
  m_Gestore.reset();
  m_AttributiPrinc.reset();
  ProcessState& p = Processo();
  if (p.last == this) p.last = nullptr;
  if (p.primary == this) p.primary = nullptr;
}

int32_t ROVAN_STDCALL TRovanContainer::Release() {
  int32_t n = --m_ref;
  // n is returned rather than m_ref because the members are gone after delete.
  if (n == 0) ProtettoVoid("Release", [&] { delete this; });
  return n;
}

}  // namespace rovan
