// Favourites files as hosts left them, read by an engine with no price list open: loaded, saved and
// loaded again, the tabs must be the same.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gestore.h"
#include "engine/linguette_temporanee.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

std::string TempFile() {
  char path[] = "/tmp/fuzz_pref_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) std::abort();
  close(fd);
  return path;
}

// Two files for the whole run, removed at exit.
struct Files {
  std::string letto = TempFile();
  std::string scritto = TempFile();
  ~Files() {
    std::remove(letto.c_str());
    std::remove(scritto.c_str());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Files files;
  static rovan::TGestore gestore(true);
  FILE* f = std::fopen(files.letto.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  rovan::TLinguetteTemporanee preferiti(gestore, rovan::LIN_PREFERITI, "fuzz");
  preferiti.CaricaDaFile(files.letto);
  const int tabs = preferiti.Count();
  preferiti.SalvaSuFile(files.scritto);
  preferiti.CaricaDaFile(files.scritto);
  if (preferiti.Count() != tabs) __builtin_trap();
  return 0;
}
