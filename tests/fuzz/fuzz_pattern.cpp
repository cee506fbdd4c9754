// Search patterns as a designer types them, against texts as a price list holds them.
// Input: the pattern, "\n", the text.
#include <stdexcept>

#include "engine/pattern.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = rovan::fuzz::AsText(data, size);
  std::string_view pattern = rovan::fuzz::NextLine(rest);
  try {
    rovan::Pattern p(pattern);
    p.Corrisponde(rest);
  } catch (const std::invalid_argument&) {
    // an invalid pattern is refused, as the search refuses it
  }
  return 0;
}
