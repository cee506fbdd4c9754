/*
 * Fills TBlobKalvor with bytes and hands them out. Text arrives as UTF-8 lines or as text and is
 * stored as UTF-16 little-endian followed by two zero bytes; raw bytes are copied unchanged. Every
 * writer checks the final size before it touches m_TextStream.
 */
#include "plugin/UBlobKalvor.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/code_page.h"

namespace rovan {
namespace {

// Throws before any change, so a caller that fails keeps the old content; kMassimo is the largest
// value Size() can return as a uint32_t.
void VerificaDimensione(size_t byte) {
  if (byte > TBlobKalvor::kMassimo)
    throw std::length_error("a blob holds at most " + std::to_string(TBlobKalvor::kMassimo) + " bytes, not " + std::to_string(byte));
}

}  // namespace

HRESULT ROVAN_STDCALL TBlobKalvor::QueryInterface(const TGUID*, void**) { return 0; }

int32_t ROVAN_STDCALL TBlobKalvor::Release() {
  // The decremented count is kept in a local, because m_ref no longer exists once delete this has
  // run.
  int32_t n = --m_ref;
  if (n == 0) delete this;
  return n;
}

void* ROVAN_STDCALL TBlobKalvor::Data() { return m_TextStream.data(); }

void TBlobKalvor::AddStrings(const std::vector<std::string>& lista) {
  std::string text;
  for (const std::string& line : lista) {
    text += line;
    // CR LF also follows the last line, so lines {"A", "B"} give "A\r\nB\r\n", and no lines give
    // an empty text.
    text += "\r\n";
  }
  AddText(text);
}

void TBlobKalvor::AddText(const std::string& testo) { AdottaUtf16(Utf8ToUtf16Le(testo)); }

void TBlobKalvor::AdottaUtf16(std::string&& utf16le) {
  // The two terminator bytes are counted before they are appended, so a text that only fits
  // without them still throws.
  VerificaDimensione(utf16le.size() + 2);
  utf16le.append(2, '\0');  // U+0000
  m_TextStream = std::move(utf16le);
}

void TBlobKalvor::CaricaStream(const std::string& bytes) {
  VerificaDimensione(bytes.size());
  m_TextStream = bytes;
}

}  // namespace rovan
