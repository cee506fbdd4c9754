// The plug-in's one export, and its load and unload hooks. Everything else lives in the core library.
#include "hostlink/ItfCommon.h"
#include "platform/process_lifetime.h"
#include "plugin/library.h"

ROVAN_EXPORT int32_t ROVAN_STDCALL get_InstanceByName(const char* name, void** obj) {
  return rovan::RovanGetInstanceByName(name, obj);
}

namespace {
__attribute__((constructor)) void OnLoad() {
  rovan::WatchProcessEnd();
  rovan::CaricaLibreria();
}

// Most hosts never unload their plug-ins: the hook then runs as the process ends, after the host's exit
// handlers, when the host's objects (its interfaces, its event sink) may be gone. Nothing is released then;
// the process state stays whole and reachable, and the system takes everything back.
__attribute__((destructor)) void OnUnload() {
  if (!rovan::ProcessEnding()) rovan::ScaricaLibreria();
}
}  // namespace
