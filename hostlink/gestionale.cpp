/*
 * Looks up article descriptions, language descriptions, code checks and filter texts in an
 * optional external library that is loaded on first use. Every query first calls Disponibile,
 * which loads the library named by the host's InOutDll text and resolves its entry points,
 * preferring the UTF-8 exports. Each query passes the code in ANSI and reads the answer from a
 * zeroed local buffer. Decodifica turns the answer into trimmed UTF-8 according to state_. Scarica
 * drops the entry points and the library, so the next query tries loading again.
 */
#include "hostlink/gestionale.h"

#include <array>

#include "hostlink/host_link.h"
#include "platform/code_page.h"
#include "platform/process_lifetime.h"
#include "platform/text_utils.h"

namespace rovan {
namespace {
constexpr int32_t kDesSize = 256;
constexpr int32_t kFiltroSize = 10001;
}  // namespace

Gestionale& Gestionale::Get() {
  static PerProcess<Gestionale> g;
  return *g;
}

bool Gestionale::Disponibile() {
  // The state becomes NonDisponibile before the attempt, so any failure below is final until
  // Scarica. Without the host link the state stays NonProvato, and the load is tried again on the
  // next call.
  if (state_ == NonProvato && HostLink::Get().available()) {
    state_ = NonDisponibile;
    std::optional<std::string> name = HostLink::Get().ReadText("InOutDll");
    if (name && !name->empty()) library_ = DynamicLibrary::Open(*name);
    if (library_) {
      if ((des_ = library_->Function<DesArticolo>("dammiDesArticolo_UTF8")) != nullptr)
        state_ = DisponibileUtf8;
      else if ((des_ = library_->Function<DesArticolo>("dammiDesArticolo")) != nullptr)
        state_ = DisponibileAnsi;
      if (state_ != NonDisponibile) {
        des2_ = library_->Function<DesArticolo2>("dammiDesArticolo2_UTF8");
        if (des2_ == nullptr) {
          des2_ = library_->Function<DesArticolo2>("dammiDesArticolo2");
          // An ANSI-only des2_ sets the state to ANSI, and Decodifica then applies that state to
          // every description, including those returned by des_.
          if (des2_ != nullptr) state_ = DisponibileAnsi;
        }
        // Both entry points are optional; the queries that use them check for null.
        isCod_ = library_->Function<IsCod>("IsCodGestionale");
        filtro_ = library_->Function<Filtro>("dammiFiltroArticolo");
      }
    }
  }
  // Only states 2 and 3 count as available.
  return state_ == DisponibileAnsi || state_ == DisponibileUtf8;
}

std::string Gestionale::Decodifica(const char* buf) const {
  return Trim(state_ == DisponibileUtf8 ? std::string(buf) : AnsiToUtf8(buf));
}

std::string Gestionale::DescrizioneArticolo(const std::string& codice) {
  if (!Disponibile()) return {};
  // The buffer is one byte larger than kDesSize and zeroed, so a description of up to kDesSize
  // bytes stays terminated.
  std::array<char, kDesSize + 1> buf{};
  // A zero result means the library found nothing, and the query returns empty.
  if (des_(Utf8ToAnsi(codice).c_str(), buf.data()) == 0) return {};
  return Decodifica(buf.data());
}

std::string Gestionale::DescrizioneArticoloLingua(const std::string& codice, const std::string& codiceLingua) {
  if (!Disponibile() || des2_ == nullptr) return {};
  std::array<char, kDesSize + 1> buf{};
  if (des2_(Utf8ToAnsi(codice).c_str(), Utf8ToAnsi(codiceLingua).c_str(), buf.data()) == 0) return {};
  return Decodifica(buf.data());
}

bool Gestionale::DescrizioniArticoloLingue(const std::string& codice,
                                           const std::vector<std::string>& codiciLingua,
                                           std::vector<std::string>& lista) {
  // Clearing first leaves one entry per language, in order. For example, with two languages of
  // which only the second is found, lista is {"", "desc"} and the result is true.
  lista.clear();
  bool trovata = false;
  for (const std::string& lingua : codiciLingua) {
    lista.push_back(DescrizioneArticoloLingua(codice, lingua));
    trovata = trovata || !lista.back().empty();
  }
  return trovata;
}

bool Gestionale::IsCodGestionale(const std::string& codice) {
  return Disponibile() && isCod_ != nullptr && isCod_(Utf8ToAnsi(codice).c_str()) != 0;
}

std::string Gestionale::FiltroArticolo(const std::string& codice) {
  if (!Disponibile() || filtro_ == nullptr) return {};
  std::array<char, kFiltroSize + 1> buf{};
  // The library is told kFiltroSize while the buffer holds one byte more for the terminator. The
  // text is returned as written, without decoding or trimming.
  if (filtro_(Utf8ToAnsi(codice).c_str(), kFiltroSize, buf.data()) == 0) return {};
  return std::string(buf.data());
}

void Gestionale::Scarica() {
  // The entry points point into the library, so they are cleared before it is freed.
  des_ = nullptr;
  des2_ = nullptr;
  isCod_ = nullptr;
  filtro_ = nullptr;
  library_.reset();
  state_ = NonProvato;
}

}  // namespace rovan
