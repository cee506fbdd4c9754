// What a host holds of the plug-in's answers: interface references (Rif, given back when their holder goes)
// and the text of a text blob.
#pragma once

#include <string>

#include "hostlink/ItfRovan.h"
#include "hostlink/riferimento.h"
#include "platform/code_page.h"

namespace rovan {

// The text of a text blob (UTF-16 little-endian ending with U+0000) as UTF-8, without the terminating zero.
inline std::string TestoBlob(IBlob& b) {
  std::string testo = Utf16LeToUtf8(std::string(static_cast<const char*>(b.Data()), b.Size()));
  if (!testo.empty() && testo.back() == '\0') testo.pop_back();
  return testo;
}

}  // namespace rovan
