// TCodiciPresenti: the codes a value filter lets through, as one query gives them, looked up by hash.
//
// A filter asks for every code of every tab it touches, a million of them on a large price list: one hash
// per code, where a search by halving took some twenty comparisons of codes that mostly share their first
// characters. The texts lie side by side; the set holds views into them.
#pragma once

#include <string_view>
#include <unordered_set>

#include "engine/testi_codici.h"

namespace rovan {

class TCodiciPresenti {
 public:
  TCodiciPresenti() = default;
  // The set views the texts where they lie: a copy would look into the original's, and a move would not
  // carry a short text (kept inside the string object) along. Neither is allowed.
  TCodiciPresenti(const TCodiciPresenti&) = delete;
  TCodiciPresenti& operator=(const TCodiciPresenti&) = delete;

  // Appends a code; none may be appended after Prepara.
  void Aggiungi(std::string_view cod) { testi_.Aggiungi(cod); }
  // Makes the codes appended ready for Contiene.
  void Prepara();
  // Whether a code equal to cod, byte for byte, was appended (after Prepara).
  bool Contiene(std::string_view cod) const { return insieme_.count(cod) != 0; }

 private:
  TTestiCodici testi_;
  std::unordered_set<std::string_view> insieme_;  // into testi_, which no longer grows
};

}  // namespace rovan
