// A spreadsheet workbook as the workbook connection reads it: its sheets by name, each a list of rows
// whose cells are texts.
//
// Only what a file really holds is kept: rows without a cell that holds text are left out (a sheet's
// declared dimension, or a cell placed far down or right, makes no empty rows), the cells of a row are
// kept sparse, and every text is held once in the workbook's text table (a shared text used by many cells
// is not copied per cell). Column positions count from the leftmost column that holds text in the sheet.
//
// Reading throws ErroreCartella for anything that is not a readable workbook: the connection turns it
// into its failure.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rovan {

class ErroreCartella : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CellaFoglio {
  uint32_t colonna;  // from 0, relative to the sheet's leftmost column with text
  uint32_t testo;    // index into CartellaLavoro::testi
};

struct RigaFoglio {
  uint32_t numero = 0;            // the row's position in the sheet, from 0
  std::vector<CellaFoglio> celle; // ascending columns, one cell per column
};

struct FoglioCartella {
  std::string nome;
  std::vector<RigaFoglio> righe;  // ascending positions; the first is the row of column names
  uint32_t colonne = 0;           // one past the rightmost column with text
};

class CartellaLavoro {
 public:
  // The sheet named nome (letter case ignored, as the spreadsheet program compares names); null when none.
  const FoglioCartella* Foglio(std::string_view nome) const;
  const std::string& Testo(uint32_t indice) const { return testi_[indice]; }
  const std::vector<FoglioCartella>& Fogli() const { return fogli_; }

  // ---- Building, used by the readers
  // Adds a text to the table and returns its index.
  uint32_t AggiungiTesto(std::string testo);
  // Adds a sheet whose rows were collected in any order: rows are sorted by position, the cells of each row
  // by column (the first of two cells in one column stays), empty texts and rows left out, and columns
  // made relative to the leftmost one used.
  void AggiungiFoglio(std::string nome, std::vector<RigaFoglio> righe);

 private:
  std::vector<std::string> testi_;
  std::vector<FoglioCartella> fogli_;
};

// A number as the sheet shows it in a text column: a whole number without decimals ("12", not "12.0"),
// others with up to 15 significant digits, as the spreadsheet program keeps them.
std::string TestoNumero(double valore);

// Reads the workbook in file nome, .xlsx or .xls, recognised by content. Throws ErroreCartella.
CartellaLavoro LeggiCartella(const std::string& nome);

}  // namespace rovan
