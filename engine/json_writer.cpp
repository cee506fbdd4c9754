#include "engine/json_writer.h"

#include <charconv>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/code_page.h"

namespace rovan {

void JsonLines::Riserva(size_t byte) {
  // In UTF-16 a byte of UTF-8 takes at most two, and a text blob appends a two-byte terminator.
  // No huge pages here: in a process whose memory is fragmented, as a host's is, the kernel stops to compact
  // memory for them, and a large tree took several times longer, at random.
  testo_.reserve(codifica_ == Codifica::Utf8 ? byte : byte * 2 + 2);
}

void JsonLines::FineRiga() {
  if (codifica_ == Codifica::Utf8) {
    testo_ += "\r\n";
  } else {
    // Whole lines are converted: each ends with ASCII, so the text is the UTF-8 document converted in one
    // piece, even where an ill-formed sequence runs across two pieces of a line.
    riga_ += "\r\n";
    AccodaUtf8ToUtf16Le(testo_, riga_);
    riga_.clear();
  }
  ++righe_;
}

void JsonLines::Append(std::string& riga, int v) {
  char cifre[16];
  riga.append(cifre, std::to_chars(cifre, cifre + sizeof cifre, v).ptr);
}

namespace {

#if defined(__SSE2__)
// Whether any of the sixteen bytes at p needs an escape: a control character, a quotation mark or a
// reverse solidus.
bool DaEscludere16(const char* p) {
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i controllo = _mm_cmpeq_epi8(_mm_min_epu8(b, _mm_set1_epi8(0x1F)), b);  // b <= 0x1F
  const __m128i virgolette = _mm_cmpeq_epi8(b, _mm_set1_epi8('"'));
  const __m128i barra = _mm_cmpeq_epi8(b, _mm_set1_epi8('\\'));
  return _mm_movemask_epi8(_mm_or_si128(controllo, _mm_or_si128(virgolette, barra))) != 0;
}
#endif

}  // namespace

void JsonLines::Append(std::string& riga, const Escaped& e) {
  static const char kHex[] = "0123456789abcdef";
  const std::string_view t = e.testo;
  size_t copiati = 0;  // t before this is on the line: runs of plain characters go in at once
  for (size_t i = 0; i < t.size(); ++i) {
#if defined(__SSE2__)
    // Plain characters are passed over sixteen at a time.
    while (i + 16 <= t.size() && !DaEscludere16(t.data() + i)) i += 16;
    if (i == t.size()) break;
#endif
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    riga += t.substr(copiati, i - copiati);
    copiati = i + 1;
    switch (c) {
      case '"': riga += "\\\""; break;
      case '\\': riga += "\\\\"; break;
      case '\b': riga += "\\b"; break;
      case '\f': riga += "\\f"; break;
      case '\n': riga += "\\n"; break;
      case '\r': riga += "\\r"; break;
      case '\t': riga += "\\t"; break;
      default:
        riga += "\\u00";
        riga += kHex[c >> 4];
        riga += kHex[c & 0xF];
    }
  }
  riga += t.substr(copiati);
}

}  // namespace rovan
