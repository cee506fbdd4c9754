// Container command lines as hosts send them: the verb, the argument and its fields.
#include "container/riga_comando.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rovan::TRigaComando riga(rovan::fuzz::AsText(data, size));
  for (int n = 0; n <= 4; ++n) {
    riga.Campo(n);
    riga.Intero(n);
    riga.CampoVerbo(n);
  }
  return 0;
}
