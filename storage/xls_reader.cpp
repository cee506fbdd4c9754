#include "storage/xls_reader.h"

#include <freexl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "storage/compound_file.h"

namespace rovan {
namespace {

constexpr uint16_t kDimensione = 0x0200;
// Cells allowed whatever the file's size: a few megabytes of freexl's cell table.
constexpr uint64_t kCelleSempre = uint64_t{1} << 18;

struct ChiudiFreexl {
  void operator()(const void* h) const { freexl_close(h); }
};

std::string LeggiFile(const std::string& nome) {
  std::ifstream file(nome, std::ios::binary);
  if (!file) throw ErroreCartella("cannot open the file");
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string TestoCella(const FreeXL_CellValue& cella) {
  switch (cella.type) {
    case FREEXL_CELL_INT: return std::to_string(cella.value.int_value);
    case FREEXL_CELL_DOUBLE: return TestoNumero(cella.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return cella.value.text_value != nullptr ? cella.value.text_value : "";
    default: return {};
  }
}

void Verifica(int esito, const char* cosa) {
  if (esito != FREEXL_OK) throw ErroreCartella(std::string("damaged workbook: ") + cosa + " (" + std::to_string(esito) + ")");
}

}  // namespace

uint64_t CelleDichiarate(std::string_view flusso) {
  uint64_t celle = 0;
  for (size_t at = 0; at + 4 <= flusso.size();) {
    uint16_t tipo, lunghezza;
    std::memcpy(&tipo, flusso.data() + at, 2);
    std::memcpy(&lunghezza, flusso.data() + at + 2, 2);
    at += 4;
    if (lunghezza > flusso.size() - at) break;  // a truncated last record: freexl refuses the file
    const char* dati = flusso.data() + at;
    if (tipo == kDimensione && lunghezza >= 14) {  // BIFF8: 32-bit last row
      uint32_t righe;
      uint16_t colonne;
      std::memcpy(&righe, dati + 4, 4);
      std::memcpy(&colonne, dati + 10, 2);
      celle += uint64_t{righe} * colonne;
    } else if (tipo == kDimensione && lunghezza >= 10) {  // BIFF5
      uint16_t righe, colonne;
      std::memcpy(&righe, dati + 2, 2);
      std::memcpy(&colonne, dati + 6, 2);
      celle += uint64_t{righe} * colonne;
    }
    at += lunghezza;
  }
  return celle;
}

CartellaLavoro LeggiXls(const std::string& nome) {
  {
    const std::string file = LeggiFile(nome);
    std::string flusso;
    try {
      flusso = FlussoComposto(file, "Workbook");
    } catch (const ErroreCartella&) {
      flusso = FlussoComposto(file, "Book");  // BIFF5
    }
    if (CelleDichiarate(flusso) > std::max<uint64_t>(kCelleSempre, file.size()))
      throw ErroreCartella("a sheet declares more cells than the file holds");
  }
  const void* aperto = nullptr;
  const int esito = freexl_open(nome.c_str(), &aperto);
  std::unique_ptr<const void, ChiudiFreexl> h(aperto);
  Verifica(esito, "cannot open");
  unsigned int fogli = 0;
  Verifica(freexl_get_info(h.get(), FREEXL_BIFF_SHEET_COUNT, &fogli), "sheet count");
  CartellaLavoro cartella;
  for (unsigned short f = 0; f < fogli; ++f) {
    const char* nomeFoglio = nullptr;
    Verifica(freexl_get_worksheet_name(h.get(), f, &nomeFoglio), "sheet name");
    Verifica(freexl_select_active_worksheet(h.get(), f), "sheet");
    unsigned int righe = 0;
    unsigned short colonne = 0;
    Verifica(freexl_worksheet_dimensions(h.get(), &righe, &colonne), "sheet dimension");
    std::vector<RigaFoglio> lette;
    for (unsigned int r = 0; r < righe; ++r) {
      RigaFoglio riga;
      riga.numero = r;
      for (unsigned short c = 0; c < colonne; ++c) {
        FreeXL_CellValue cella;
        Verifica(freexl_get_cell_value(h.get(), r, c, &cella), "cell");
        std::string testo = TestoCella(cella);
        if (!testo.empty()) riga.celle.push_back({c, cartella.AggiungiTesto(std::move(testo))});
      }
      if (!riga.celle.empty()) lette.push_back(std::move(riga));
    }
    cartella.AggiungiFoglio(nomeFoglio != nullptr ? nomeFoglio : "", std::move(lette));
  }
  return cartella;
}

}  // namespace rovan
