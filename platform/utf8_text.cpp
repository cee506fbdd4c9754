#include "platform/utf8_text.h"

namespace rovan {

size_t Utf8Skip(std::string_view rest) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(rest[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 1;
  }
  size_t valid = 1;
  while (valid < length && valid < rest.size()) {
    const unsigned char b = byte(valid);
    if (valid == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) break;
    ++valid;
  }
  return valid;
}

size_t Utf8SequenceLength(std::string_view rest) {
  const unsigned char lead = static_cast<unsigned char>(rest[0]);
  const size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return lead >= 0xC2 && lead <= 0xF4 && Utf8Skip(rest) == expected ? expected : 0;
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0, length = 0; i < text.size(); i += length, ++n) Utf8CharAt(text, i, length);
  return n;
}

namespace {

// In [da, a], upper and lower case alternate: the upper-case letter is at an even place when pariMaiuscola,
// else at an odd one.
bool Alterna(char32_t c, char32_t da, char32_t a, bool pariMaiuscola, char32_t& minuscola) {
  if (c < da || c > a) return false;
  const bool maiuscola = ((c & 1) == 0) == pariMaiuscola;
  minuscola = maiuscola ? c + 1 : c;
  return true;
}

}  // namespace

char32_t FoldCase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  // Latin-1 but the multiplication sign.
  if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
  char32_t m = c;
  switch (c) {
    case 0x130: return 'i';     // capital I with dot above
    case 0x178: return 0xFF;    // capital Y with diaeresis
    case 0x17F: return 's';     // long s
    case 0x1AF: return 0x1B0;   // capital U with horn
    case 0x1F1: case 0x1F2: return 0x1F3;  // DZ, Dz
    case 0x1F4: return 0x1F5;   // capital G with acute
    case 0x1E9E: return 0xDF;   // capital sharp s
    case 0x386: return 0x3AC;   // Greek capitals with tonos
    case 0x38C: return 0x3CC;
    case 0x38E: return 0x3CD;
    case 0x38F: return 0x3CE;
    case 0x3C2: return 0x3C3;   // final sigma
    case 0x4C0: return 0x4CF;   // Cyrillic palochka
    default: break;
  }
  if (c >= 0x1C4 && c <= 0x1CC) return c - (c - 0x1C4) % 3 + 2;  // the digraphs DŽ, Dž, LJ, Lj, NJ, Nj
  // Latin Extended-A and B, Latin Extended Additional.
  if (Alterna(c, 0x100, 0x12F, true, m) || Alterna(c, 0x132, 0x137, true, m) || Alterna(c, 0x139, 0x148, false, m) ||
      Alterna(c, 0x14A, 0x177, true, m) || Alterna(c, 0x179, 0x17E, false, m) || Alterna(c, 0x1A0, 0x1A5, true, m) ||
      Alterna(c, 0x1CD, 0x1DC, false, m) || Alterna(c, 0x1DE, 0x1EF, true, m) || Alterna(c, 0x1F8, 0x21F, true, m) ||
      Alterna(c, 0x222, 0x233, true, m) || Alterna(c, 0x1E00, 0x1E95, true, m) || Alterna(c, 0x1EA0, 0x1EFF, true, m))
    return m;
  // Greek.
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return c + 0x20;
  if (Alterna(c, 0x3D8, 0x3EF, true, m)) return m;
  // Cyrillic.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (Alterna(c, 0x460, 0x481, true, m) || Alterna(c, 0x48A, 0x4BF, true, m) || Alterna(c, 0x4C1, 0x4CE, false, m) ||
      Alterna(c, 0x4D0, 0x52F, true, m))
    return m;
  return c;
}

}  // namespace rovan
