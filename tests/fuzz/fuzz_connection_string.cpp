// Connection texts as hosts and settings files give them: the password treatment, the translation to
// ODBC, and the password scrambling, whose clearing must give back what was scrambled.
#include "hostlink/password.h"
#include "storage/odbc_connection_string.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(rovan::fuzz::AsText(data, size));
  std::string decoded = rovan::DecodificaConnessione(text);
  rovan::AdoToOdbcConnectionString(decoded);
  rovan::AdoProviderName(decoded);
  for (int variant : {1, 2})
    if (rovan::ClearPassword(rovan::ScramblePassword(text, variant), variant) != text) __builtin_trap();
  return 0;
}
