// Stored item definitions decorated for the host with codes and labels as price lists hold them.
// Input: the code, "\n", the price list's label, "\n", a byte choosing the generic flag, then the stored
// definition, one line per "\n". No decoration may add a line break or more than the three naming lines.
#include <string>
#include <vector>

#include "plugin/host_script.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = rovan::fuzz::AsText(data, size);
  const std::string codice(rovan::fuzz::NextLine(rest));
  const std::string etichetta(rovan::fuzz::NextLine(rest));
  const bool generico = !rest.empty() && (rest.front() & 1);
  if (!rest.empty()) rest.remove_prefix(1);
  std::vector<std::string> lista;
  while (!rest.empty()) lista.emplace_back(rovan::fuzz::NextLine(rest));
  const size_t prima = lista.size();
  rovan::ImpostaNomeComposto(lista, codice, generico, etichetta);
  if (lista.size() > prima + 3) __builtin_trap();
  for (const std::string& riga : lista)
    if (riga.find('\n') != std::string::npos) __builtin_trap();
  return 0;
}
