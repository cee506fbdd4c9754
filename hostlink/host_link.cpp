/*
 * Binds to the host's engine library and keeps one reference to each interface it hands out,
 * stored in itf_ by position. It wraps host variables, commands, logging and paths, converting
 * between UTF-8 and ANSI. Bind must run before any helper can reach the host. Unbind releases the
 * references and clears lookup_, which makes available() false. Each helper checks available() and
 * the interface it needs, and otherwise answers empty, nullopt or 0, or sends nothing.
 */
#include "hostlink/host_link.h"

#include <cstring>
#include <vector>

#include "platform/code_page.h"
#include "platform/process_lifetime.h"

namespace rovan {

HostLink& HostLink::Get() {
  static PerProcess<HostLink> link;
  return *link;
}

void HostLink::Bind() {
  // A bound link is left as it is, so calling Bind twice loads nothing again.
  if (lookup_ != nullptr) return;
  library_ = DynamicLibrary::Open("motore.dll");
  if (!library_) return;
  lookup_ = library_->Function<TGetInstanceByName>("get_InstanceByName");
  // Without the export the library is freed, so the link is left exactly as if unbound.
  if (lookup_ == nullptr) {
    library_.reset();
    return;
  }
  for (int i = 0; i < 18; ++i) {
    void* obj = nullptr;
    // The result of the lookup is ignored. obj stays null when nothing is handed out, and
    // accessors read that null entry as absent.
    lookup_(kHostInterfaceNames[i], &obj);
    itf_[i] = static_cast<IUnknownRovan*>(obj);
  }
}

void HostLink::Unbind() {
  for (auto& itf : itf_) {
    // Each entry is nulled after Release, so a second Unbind releases nothing twice.
    if (itf != nullptr) itf->Release();
    itf = nullptr;
  }
  lookup_ = nullptr;
  library_.reset();
}

const TVarRec* HostLink::FindVar(const std::string& name, int32_t kind) const {
  if (!available() || varsFind() == nullptr) return nullptr;
  return varsFind()->TrovaVar(nullptr, name.c_str(), kind);
}

std::optional<double> HostLink::ReadNumber(const std::string& name) const {
  const TVarRec* v = FindVar(name, VAR_NUMERO);
  // The host may return a record of another type, so the type is checked here.
  if (v == nullptr || v->tipo != VAR_NUMERO) return std::nullopt;
  return v->valore.numero;
}

std::optional<std::string> HostLink::ReadText(const std::string& name) const {
  const TVarRec* v = FindVar(name, VAR_TESTO);
  if (v == nullptr || v->tipo != VAR_TESTO) return std::nullopt;
  // A text record with a null value reads as an empty string, not as nullopt.
  return AnsiToUtf8(v->valore.testo != nullptr ? v->valore.testo : "");
}

void HostLink::WriteText(const std::string& name, const std::string& text) const {
  if (!available() || varsMake() == nullptr) return;
  varsMake()->SettaVarTesto(name.c_str(), Utf8ToAnsi(text).c_str());
}

void HostLink::WriteNumber(const std::string& name, double value) const {
  if (!available() || varsMake() == nullptr) return;
  varsMake()->SettaVarNum(name.c_str(), value);
}

void HostLink::WriteTextWithFlags(const std::string& name, const std::string& text, int32_t flags) const {
  if (!available() || varsMake() == nullptr) return;
  // The flags are ORed into the record, which keeps bits already set. Nothing happens when the
  // host returns no record.
  if (TVarRec* rec = varsMake()->CreaVarTesto(nullptr, name.c_str(), Utf8ToAnsi(text).c_str())) rec->flags |= flags;
}

int32_t HostLink::Command(const std::string& line) const {
  // available() already ensures that status() is non-null.
  if (!available()) return 0;
  return status()->Comando(Utf8ToAnsi(line).c_str());
}

void HostLink::Log(const std::string& text) const {
  // Only ILogBase is needed here, not the full link.
  if (log() != nullptr) log()->Log(7, Utf8ToAnsi(text).c_str());
}

void HostLink::StatusText(const std::string& text) const {
  if (available()) status()->TestoStato(Utf8ToAnsi(text).c_str());
}

void HostLink::FireEvent(const std::string& name) const {
  // The event name is passed without ANSI conversion.
  if (available()) status()->LanciaEvento(0, name.c_str());
}

std::string HostLink::ReadPath(void (ROVAN_STDCALL IKalvorPaths::*slot)(int32_t, char*)) const {
  if (!available() || paths() == nullptr) return {};
  // The host is given kHostPathSize as the size, and the extra zeroed byte keeps the result
  // terminated.
  std::vector<char> buf(kHostPathSize + 1, '\0');
  (paths()->*slot)(kHostPathSize, buf.data());
  return AnsiToUtf8(buf.data());
}

std::string HostLink::BasePath() const { return ReadPath(&IKalvorPaths::GetBasePath); }
std::string HostLink::DocRoot() const { return ReadPath(&IKalvorPaths::GetDocRoot); }
std::string HostLink::HostIniFile() const { return ReadPath(&IKalvorPaths::GetIniFile); }

std::string HostLink::ExpandPath(const std::string& src) const {
  if (!available() || paths() == nullptr) return src;
  std::vector<char> buf(kHostPathSize + 1, '\0');
  paths()->EspandiPath(Utf8ToAnsi(src).c_str(), buf.data());
  return AnsiToUtf8(buf.data());
}

std::string HostLink::CollectionName() const {
  if (!available() || collezione() == nullptr) return {};
  const char* name = collezione()->NomeCollezione();
  // A null collection name reads as empty.
  return AnsiToUtf8(name != nullptr ? name : "");
}

}  // namespace rovan
