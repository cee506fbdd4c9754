// TIndiceCodici: codes by their code text, so that finding one among a million costs a hash, not a scan.
//
// It holds pointers only and compares the codes' own texts, so it stays right while codes change other
// fields; the first code added under a text wins, as a scan over the same codes in the same order finds it.
// It must be emptied when the codes it holds are removed or reordered.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace rovan {

class TCodMdl;

class TIndiceCodici {
 public:
  static constexpr int64_t kAssente = -1;

  // Holds the codes of the lists in order (a code whose text is already held is skipped).
  void Costruisci(const std::vector<const std::vector<TCodMdl*>*>& liste);
  void Svuota();
  bool Costruito() const { return costruito_; }
  // The first code held with that text, or null.
  TCodMdl* Trova(std::string_view cod) const;
  // Its place among the codes held (Codici()), or kAssente.
  int64_t Indice(std::string_view cod) const;
  // The codes held, in the order they were added.
  const std::vector<TCodMdl*>& Codici() const { return codici_; }

 private:
  // The slot of cod: the one holding it, or the empty one where it would go.
  size_t Posto(std::string_view cod) const;

  std::vector<TCodMdl*> codici_;
  std::vector<uint32_t> slot_;  // 1 + a place in codici_, 0 when empty; open addressing, a power of two in
                                // size, at most two-thirds full
  bool costruito_ = false;
};

}  // namespace rovan
