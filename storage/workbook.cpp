/*
 * Holds a workbook's sheets and one table of texts, and normalises each sheet as a reader adds it.
 * Readers store cell texts with AggiungiTesto and pass rows that cite them by index to
 * AggiungiFoglio. AggiungiFoglio drops empty texts and empty rows, orders rows and cells, drops
 * duplicates and shifts columns so the leftmost used one is 0. LeggiCartella chooses the reader
 * from the file's first bytes.
 */
#include "storage/workbook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "platform/text_utils.h"
#include "storage/xls_reader.h"
#include "storage/xlsx_reader.h"

namespace rovan {

const FoglioCartella* CartellaLavoro::Foglio(std::string_view nome) const {
  for (const FoglioCartella& f : fogli_)
    if (EqualsNoCase(f.nome, nome)) return &f;
  return nullptr;
}

uint32_t CartellaLavoro::AggiungiTesto(std::string testo) {
  // Indices are uint32_t, so the table refuses to grow past what an index can hold.
  if (testi_.size() >= std::numeric_limits<uint32_t>::max()) throw ErroreCartella("too many texts");
  testi_.push_back(std::move(testo));
  return static_cast<uint32_t>(testi_.size() - 1);
}

void CartellaLavoro::AggiungiFoglio(std::string nome, std::vector<RigaFoglio> righe) {
  // If no row keeps a cell, sinistra is never applied, because no rows remain for the loop below.
  uint32_t sinistra = std::numeric_limits<uint32_t>::max();
  for (RigaFoglio& r : righe) {
    std::erase_if(r.celle, [&](const CellaFoglio& c) { return testi_[c.testo].empty(); });
    std::stable_sort(r.celle.begin(), r.celle.end(),
                     [](const CellaFoglio& a, const CellaFoglio& b) { return a.colonna < b.colonna; });
    // After the stable sort, unique keeps the first-collected cell of each column.
    r.celle.erase(std::unique(r.celle.begin(), r.celle.end(),
                              [](const CellaFoglio& a, const CellaFoglio& b) { return a.colonna == b.colonna; }),
                  r.celle.end());
    if (!r.celle.empty()) sinistra = std::min(sinistra, r.celle.front().colonna);
  }
  std::erase_if(righe, [](const RigaFoglio& r) { return r.celle.empty(); });
  std::stable_sort(righe.begin(), righe.end(),
                   [](const RigaFoglio& a, const RigaFoglio& b) { return a.numero < b.numero; });
  FoglioCartella foglio{std::move(nome), {}, 0};
  for (RigaFoglio& r : righe) {
    // Two rows at one position (a file that repeats one) read as one, its first cells winning.
    if (!foglio.righe.empty() && foglio.righe.back().numero == r.numero) continue;
    // With leftmost column 2, cells at columns 2 and 5 become 0 and 3, and colonne becomes 4.
    // back() is valid because empty rows were removed.
    for (CellaFoglio& c : r.celle) c.colonna -= sinistra;
    foglio.colonne = std::max(foglio.colonne, r.celle.back().colonna + 1);
    foglio.righe.push_back(std::move(r));
  }
  fogli_.push_back(std::move(foglio));
}

std::string TestoNumero(double valore) {
  char testo[32];
  // Whole values below 1e15 print without decimals, so 12.0 gives "12". Fractions, larger values,
  // NaN and infinities use %.15g, so 0.1 gives "0.1".
  if (std::isfinite(valore) && valore == std::trunc(valore) && std::fabs(valore) < 1e15)
    std::snprintf(testo, sizeof testo, "%.0f", valore);
  else
    std::snprintf(testo, sizeof testo, "%.15g", valore);
  return testo;
}

CartellaLavoro LeggiCartella(const std::string& nome) {
  // Zeroing makes a file shorter than eight bytes compare against zeros instead of indeterminate
  // bytes.
  char firma[8] = {};
  {
    // The scope closes the stream before the chosen reader opens the file again.
    std::ifstream file(nome, std::ios::binary);
    if (!file) throw ErroreCartella("cannot open the file");
    file.read(firma, sizeof firma);
  }
  static constexpr unsigned char kZip[] = {'P', 'K', 3, 4};
  static constexpr unsigned char kComposto[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // The zip header leads to LeggiXlsx and the compound header to LeggiXls. Any other start throws.
  if (std::equal(std::begin(kZip), std::end(kZip), reinterpret_cast<unsigned char*>(firma))) return LeggiXlsx(nome);
  if (std::equal(std::begin(kComposto), std::end(kComposto), reinterpret_cast<unsigned char*>(firma)))
    return LeggiXls(nome);
  throw ErroreCartella("not a workbook");
}

}  // namespace rovan
