/*
 * Reads the host's singly linked record lists. OggettiLista flattens a list into its items,
 * VariabileOggetto walks an object's variable list by name, TrovaVariabileOggetto turns the found
 * record into a TValoreVariabile, and UnSoloCompostoSelezionato counts composites in the current
 * list. The returned pointers point into the host's records.
 */
#include "plugin/host_scene.h"

#include <algorithm>

#include "hostlink/host_link.h"
#include "platform/code_page.h"

namespace rovan {

std::vector<TOggettoRec*> OggettiLista(const TListaRec* lista) {
  std::vector<TOggettoRec*> oggetti;
  for (; lista != nullptr; lista = lista->next)
    if (lista->item != nullptr) oggetti.push_back(static_cast<TOggettoRec*>(lista->item));
  return oggetti;
}

const TVarRec* VariabileOggetto(const TOggettoRec* obj, const std::string& nome) {
  if (obj == nullptr) return nullptr;
  for (const TListaRec* r = obj->variabili; r != nullptr; r = r->next) {
    const auto* var = static_cast<const TVarRec*>(r->item);
    // Records with a null item or a null name are passed over; the name comparison is byte for
    // byte, so "Larg" does not match "larg".
    if (var != nullptr && var->nome != nullptr && nome == var->nome) return var;
  }
  return nullptr;
}

bool TrovaVariabileOggetto(const TOggettoRec* obj, const std::string& nome, TValoreVariabile& valore) {
  const TVarRec* var = VariabileOggetto(obj, nome);
  if (var == nullptr) return false;
  switch (var->tipo) {
    case VAR_NUMERO:
      valore = static_cast<double>(var->valore.numero);
      break;
    case VAR_TESTO:
      // The host's text is converted from the ANSI code page to UTF-8; a null text gives an empty
      // string.
      valore = AnsiToUtf8(var->valore.testo != nullptr ? var->valore.testo : "");
      break;
    case VAR_PUNTO:
      valore = std::array<double, 3>{var->valore.punto[0], var->valore.punto[1], var->valore.punto[2]};
      break;
    // An unknown type still counts as found: the value is reset to monostate and the function
    // returns true.
    default:
      valore = std::monostate{};
  }
  return true;
}

bool UnSoloCompostoSelezionato() {
  const HostLink& host = HostLink::Get();
  if (!host.available()) return false;
  // A set bit marks an object that is not a composite: flags 0x800001 is not a composite, flags
  // 0x000001 is.
  constexpr uint32_t kNonComposto = 0x800000;
  const std::vector<TOggettoRec*> oggetti = OggettiLista(host.status()->ListaCorrente());
  // Non-composites do not matter: one composite among five other objects gives true, while zero or
  // two composites give false.
  return std::count_if(oggetti.begin(), oggetti.end(),
                       [](const TOggettoRec* o) { return (o->flags & kNonComposto) == 0; }) == 1;
}

}  // namespace rovan
