/*
 * Maps each code's text to its position in a flat list of code pointers through an open-addressing
 * hash table, so a lookup costs a hash and a short probe. Costruisci fills both vectors, Posto
 * probes, and Indice and Trova read through it; before Costruisci nothing is found.
 */
#include "engine/indice_codici.h"

#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/cod_mdl.h"

namespace rovan {

void TIndiceCodici::Costruisci(const std::vector<const std::vector<TCodMdl*>*>& liste) {
  size_t totale = 0;
  for (const auto* lista : liste) totale += lista->size();
  if (totale >= std::numeric_limits<uint32_t>::max()) throw std::length_error("too many codes to index");
  // Doubles from 8 until the table exceeds one and a half times the count: 100 codes give 256
  // slots.
  size_t dimensione = 8;
  while (dimensione * 2 < totale * 3) dimensione *= 2;
  slot_.assign(dimensione, 0);
  codici_.clear();
  codici_.reserve(totale);
  for (const auto* lista : liste) {
    for (TCodMdl* cm : *lista) {
      uint32_t& s = slot_[Posto(cm->cod())];
      // A text already held keeps its first code, as a scan would find it.
      if (s != 0) continue;
      codici_.push_back(cm);
      s = static_cast<uint32_t>(codici_.size());
    }
  }
  codici_.shrink_to_fit();  // the room reserved for codes whose name came again
  costruito_ = true;
}

void TIndiceCodici::Svuota() {
  codici_ = {};
  slot_ = {};
  costruito_ = false;
}

size_t TIndiceCodici::Posto(std::string_view cod) const {
  const size_t maschera = slot_.size() - 1;
  size_t i = std::hash<std::string_view>{}(cod) & maschera;
  while (slot_[i] != 0 && codici_[slot_[i] - 1]->cod() != cod) i = (i + 1) & maschera;
  return i;
}

int64_t TIndiceCodici::Indice(std::string_view cod) const {
  if (slot_.empty()) return kAssente;
  const uint32_t s = slot_[Posto(cod)];
  return s == 0 ? kAssente : static_cast<int64_t>(s) - 1;
}

TCodMdl* TIndiceCodici::Trova(std::string_view cod) const {
  const int64_t i = Indice(cod);
  return i == kAssente ? nullptr : codici_[static_cast<size_t>(i)];
}

}  // namespace rovan
