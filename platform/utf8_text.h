// Characters of UTF-8 texts: telling them apart, counting them and folding their case.
//
// Texts inside the program are UTF-8 (code_page.h). A byte that does not begin a well-formed sequence
// counts as one character of its own, so that any text, well-formed or not, splits into characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rovan {

// Whether every byte of text is ASCII (below 0x80). Inline: searches ask it of every code.
inline bool IsAscii(std::string_view text) {
  // Eight bytes at a time: a host asks for texts by the hundred thousand.
  uint64_t any = 0;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t otto;
    std::memcpy(&otto, text.data() + i, sizeof otto);
    any |= otto;
  }
  for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
  return (any & 0x8080808080808080ull) == 0;
}

// The bytes of the valid prefix of the sequence that starts rest (not empty): 1 for a byte that cannot
// begin a sequence, else up to the sequence's length.
size_t Utf8Skip(std::string_view rest);

// The length of the well-formed multi-byte sequence that starts rest (its first byte is 0x80 or above),
// or 0 when it is ill-formed.
size_t Utf8SequenceLength(std::string_view rest);

// A byte that does not begin a well-formed sequence reads as this plus the byte: beyond every character,
// so that it equals only itself.
inline constexpr char32_t kByteNonUtf8 = 0x110000;

// The character that starts at text[i] (i < text.size()), with in length the bytes it takes.
inline char32_t Utf8CharAt(std::string_view text, size_t i, size_t& length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  length = 1;
  if (lead < 0x80) return lead;
  const size_t n = Utf8SequenceLength(text.substr(i));
  if (n == 0) return kByteNonUtf8 + lead;
  length = n;
  char32_t c = lead & (0x7Fu >> n);
  for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  return c;
}

// The number of characters of text.
size_t Utf8Length(std::string_view text);

// The lower-case form of the letters of the price lists' languages (Latin, Greek and Cyrillic scripts;
// final sigma as sigma), one character for one: a case-blind comparison compares the folded characters.
// Other characters come back unchanged.
char32_t FoldCase(char32_t c);

}  // namespace rovan
