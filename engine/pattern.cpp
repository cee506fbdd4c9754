#include "engine/pattern.h"

#include <stdexcept>

#include "platform/utf8_text.h"

namespace rovan {
namespace {

// The character of s at byte i, case folded, with in n the bytes it takes. ASCII, most of what codes hold,
// takes no call; in a text known to be ASCII every byte is a character.
template <bool kAscii>
inline char32_t Piegato(std::string_view s, size_t i, size_t& n) {
  const char32_t b = static_cast<unsigned char>(s[i]);
  if (kAscii || b < 0x80) {
    n = 1;
    return b - U'A' < 26u ? b + (U'a' - U'A') : b;
  }
  return FoldCase(Utf8CharAt(s, i, n));
}

// The bytes of the character of s at byte i.
inline size_t Lunghezza(std::string_view s, size_t i) {
  size_t n = 1;
  if (static_cast<unsigned char>(s[i]) >= 0x80) Utf8CharAt(s, i, n);
  return n;
}

// Whether c belongs to the set that starts right after "[" at p[i]; i moves past the closing "]".
bool NelSet(std::u32string_view p, size_t& i, char32_t c) {
  bool negato = false;
  if (i < p.size() && (p[i] == U'!' || p[i] == U'^')) {
    negato = true;
    ++i;
  }
  bool trovato = false;
  bool primo = true;
  while (i < p.size() && (p[i] != U']' || primo)) {
    const char32_t da = p[i];
    char32_t a = da;
    if (i + 2 < p.size() && p[i + 1] == U'-' && p[i + 2] != U']') {
      a = p[i + 2];
      i += 2;
    }
    if (c >= da && c <= a) trovato = true;
    ++i;
    primo = false;
  }
  ++i;  // the closing bracket, checked by the constructor
  return trovato != negato;
}

// The place of the "]" that closes the set opened at p[i].
size_t FineSet(std::u32string_view p, size_t i) {
  // A "]" right after "[" (or "[!") belongs to the set.
  const bool negato = i + 1 < p.size() && (p[i + 1] == U'!' || p[i + 1] == U'^');
  return p.find(U']', i + (negato ? 3 : 2));
}

// Whether the text s matches the pattern p (folded characters).
template <bool kAscii>
bool Confronta(std::u32string_view p, std::string_view s) {
  // Iterative matching with one backtrack point for the last "*": linear for the usual patterns.
  size_t pi = 0, si = 0, stellaP = std::u32string::npos, stellaS = 0;
  while (si < s.size()) {
    size_t n;
    const char32_t c = Piegato<kAscii>(s, si, n);
    if (pi < p.size() && p[pi] == U'*') {
      stellaP = ++pi;
      stellaS = si;
      continue;
    }
    if (pi < p.size()) {
      size_t dopo = pi + 1;
      bool ok;
      if (p[pi] == U'?') ok = true;
      else if (p[pi] == U'[') ok = NelSet(p, dopo, c);
      else ok = p[pi] == c;
      if (ok) {
        pi = dopo;
        si += n;
        continue;
      }
    }
    if (stellaP == std::u32string::npos) return false;
    pi = stellaP;
    stellaS += kAscii ? 1 : Lunghezza(s, stellaS);
    si = stellaS;
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace

Pattern::Pattern(std::string_view testo) {
  for (size_t i = 0, n = 0; i < testo.size(); i += n) p_.push_back(Piegato<false>(testo, i, n));
  for (size_t i = 0; i < p_.size(); ++i) {
    if (p_[i] != U'[') continue;
    i = FineSet(p_, i);
    if (i == std::u32string::npos) throw std::invalid_argument("Invalid search pattern: unclosed bracket");
  }
  if (p_.size() > 1 && p_[0] == U'*' && p_.find(U'*', 1) == std::u32string::npos) {
    codaFissa_ = 0;
    for (size_t i = 1; i < p_.size(); ++i, ++codaFissa_)
      if (p_[i] == U'[') i = FineSet(p_, i);
  }
}

bool Pattern::Corrisponde(std::string_view s) const {
  if (codaFissa_ != std::string::npos) {
    if (s.size() < codaFissa_) return false;  // fewer bytes, fewer characters
    // Bytes below 0x80 are characters of their own: when the last codaFissa_ bytes are, they are the last
    // codaFissa_ characters. Otherwise the whole text is compared.
    const std::string_view coda = s.substr(s.size() - codaFissa_);
    if (IsAscii(coda)) return Confronta<true>(std::u32string_view(p_).substr(1), coda);
  }
  // Texts of ASCII alone, most codes, are read a byte at a time.
  return IsAscii(s) ? Confronta<true>(p_, s) : Confronta<false>(p_, s);
}

}  // namespace rovan
