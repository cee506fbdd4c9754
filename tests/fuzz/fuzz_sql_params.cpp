// The ":name" markers of SQL texts, which queries built from price-list data go through.
#include "storage/sql_params.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rovan::ParsedSql parsed = rovan::ParseSqlParams(rovan::fuzz::AsText(data, size));
  // Every marker becomes one "?": the text never grows by more than the markers it had.
  if (parsed.positionalText.size() > size) __builtin_trap();
  return 0;
}
