/*
 * Keeps the plug-in's per-process singletons and resolves the names that the export forwards.
 * CaricaLibreria binds the host link, then creates the object, event and sink, and records the
 * temporary folder and the host executable. ScaricaLibreria undoes this in order: settings and
 * subsystems first, then the container references, the singletons, the host link, and finally the
 * process state. RovanGetInstanceByName hands out interfaces only between these two calls.
 */
#include "plugin/library.h"

#include <memory>

#include "engine/ravade_library.h"
#include "hostlink/boundary.h"
#include "hostlink/gestionale.h"
#include "hostlink/host_link.h"
#include "hostlink/process_state.h"
#include "hostlink/settings.h"
#include "platform/process_lifetime.h"
#include "platform/system_paths.h"
#include "platform/text_utils.h"
#include "plugin/rovan_container.h"
#include "plugin/rovan_event.h"
#include "plugin/rovan_object.h"
#include "plugin/status_notify.h"
#include "storage/traduci_mdb.h"

namespace rovan {
namespace {

struct Singletons {
  std::unique_ptr<TRovanObject> rovan;
  std::unique_ptr<TRovanEvent> event;
  std::unique_ptr<IStatusNotifyImpl> sink;
};

Singletons& S() {
  static PerProcess<Singletons> s;
  return *s;
}

// The version of "IRovanContainer<sep><vv>": the integer made of the two characters after the separator;
// 1 when they are missing or not an integer.
int ContainerVersion(const std::string& name) {
  // For "IRovanContainer.07" the characters "07" give 7; "IRovanContainer" alone is too short and
  // gives 1.
  constexpr size_t kVersionAt = 16;  // 15-character prefix, one separator
  int version = 1;
  if (name.size() <= kVersionAt || !TryParseInt(name.substr(kVersionAt, 2), version)) return 1;
  return version;
}

}  // namespace

void CaricaLibreria() {
  Singletons& s = S();
  // A second load does nothing, because the rovan object marks the loaded state that
  // LibreriaCaricata tests.
  if (s.rovan) return;
  HostLink::Get().Bind();
  s.rovan = std::make_unique<TRovanObject>();
  s.event = std::make_unique<TRovanEvent>();
  s.sink = std::make_unique<IStatusNotifyImpl>();
  ProcessState& p = Processo();
  p.cartellaTemporanea = SystemTempFolder();
  p.eseguibileHost = LowerAscii(ExecutableFileName());
}

void ScaricaLibreria() {
  Singletons& s = S();
  // Unloading when not loaded does nothing, so a second unload is harmless.
  if (!s.rovan) return;
  ReleaseFileImpostazioni();
  Gestionale::Get().Scarica();
  RilasciaRavade();
  RilasciaTraduttore();
  ProcessState& p = Processo();
  // The extra references taken when containers were created in container mode.
  for (TRovanContainer* c : p.extraReferences) c->Release();
  // The singletons go after the subsystems and container references are released and before the
  // host link is unbound.
  s.event.reset();
  s.rovan.reset();
  s.sink.reset();
  HostLink::Get().Unbind();
  p = ProcessState{};  // the remembered names too: nothing is left behind when the core library goes
}

bool LibreriaCaricata() { return S().rovan != nullptr; }

TRovanObject& RovanObject() { return *S().rovan; }
TRovanEvent& RovanEvent() { return *S().event; }
IStatusNotifyImpl& StatusSink() { return *S().sink; }

int32_t RovanGetInstanceByName(const char* name, void** obj) {
  return Protetto("get_InstanceByName", -1, [&]() -> int32_t {
    // A null obj gets -1 without any write; otherwise *obj is cleared first, so every later
    // failure leaves it null.
    if (obj == nullptr) return -1;
    *obj = nullptr;
    if (name == nullptr || !LibreriaCaricata()) return -1;
    const std::string n(name);
    ProcessState& p = Processo();
    if (n == "IRovan" || n == "IRovan.1" || n == "IRovan.ID") {
      // Only the plain name turns container mode on; "IRovan.1" and "IRovan.ID" give the same
      // object without changing the mode.
      if (n == "IRovan") p.containerMode = true;
      *obj = static_cast<IRovan*>(&RovanObject());
      return 0;
    }
    if (n == "IRovanEvent") {
      *obj = static_cast<IRovanEvent*>(&RovanEvent());
      return 0;
    }
    if (n.rfind("IRovanContainer", 0) == 0) {
      // Versions above 7 are refused, for example "IRovanContainer.08"; a version that cannot be
      // read counts as 1 and is accepted.
      if (ContainerVersion(n) > 7) return -1;
      auto* container = new TRovanContainer();  // owned by its reference count
      p.last = container;
      // In container mode the container also becomes primary and gets an extra reference, which
      // ScaricaLibreria releases; last always tracks the newest container.
      if (p.containerMode) {
        p.primary = container;
        p.extraReferences.push_back(container);
        container->AddRef();
      }
      *obj = static_cast<IRovanContainer*>(container);
      return 0;
    }
    // Any other name gives -1, with *obj left null.
    return -1;
  });
}

}  // namespace rovan
