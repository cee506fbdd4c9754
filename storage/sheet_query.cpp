/*
 * Answers the only two statements a workbook connection accepts. PreparaSuFoglio matches the SQL
 * against two regular expressions, looks up the named sheet and wraps it in a StatementFoglio.
 * That statement owns a share of the workbook, which keeps alive the sheet it holds by reference.
 * Execute rewinds to the first data row, and each Fetch then yields either the single count row or
 * the next data row. Row 0 of the sheet supplies the column names.
 */
#include "storage/sheet_query.h"

#include <regex>

#include "storage/database_error.h"

namespace rovan {
namespace {

class StatementFoglio : public EngineStatement {
 public:
  StatementFoglio(std::shared_ptr<const CartellaLavoro> cartella, const FoglioCartella& foglio, bool conteggio,
                  const std::string& alias)
      : cartella_(std::move(cartella)), foglio_(foglio), conteggio_(conteggio) {
    if (conteggio_) {
      colonne_.push_back({alias, {}, {}});
      return;
    }
    // Every column first gets "F" plus its position from 1, so column index 2 becomes "F3".
    for (uint32_t c = 0; c < foglio_.colonne; ++c) colonne_.push_back({"F" + std::to_string(c + 1), {}, {}});
    // Header cells overwrite those defaults, and columns without a header text keep theirs.
    // AggiungiFoglio keeps every colonna below foglio_.colonne, so the index is in range.
    if (!foglio_.righe.empty())
      for (const CellaFoglio& cella : foglio_.righe.front().celle) colonne_[cella.colonna].name = cartella_->Testo(cella.testo);
  }

  const std::vector<ColumnInfo>& Columns() override { return colonne_; }

  // Resetting to 1 lets the statement run again and skips the header row.
  void Execute() override { prossima_ = 1; }

  bool Fetch(FieldValue* row) override {
    // For example, a sheet with 4 rows gives 3. An empty sheet gives 0 instead of wrapping around.
    const size_t dati = foglio_.righe.empty() ? 0 : foglio_.righe.size() - 1;
    if (conteggio_) {
      // Moving prossima_ from 1 to 2 marks the one count row as given, so the next Fetch returns
      // false.
      if (prossima_ != 1) return false;
      prossima_ = 2;
      row[0] = FieldValue(static_cast<long long>(dati));
      return true;
    }
    if (prossima_ >= foglio_.righe.size()) return false;
    // Clearing first makes columns without a cell in this row read as NULL rather than as the
    // previous row's values.
    for (size_t c = 0; c < colonne_.size(); ++c) row[c] = FieldValue();
    for (const CellaFoglio& cella : foglio_.righe[prossima_].celle) row[cella.colonna] = FieldValue(cartella_->Testo(cella.testo));
    ++prossima_;
    return true;
  }

 private:
  std::shared_ptr<const CartellaLavoro> cartella_;
  const FoglioCartella& foglio_;  // inside *cartella_
  bool conteggio_;
  std::vector<ColumnInfo> colonne_;
  size_t prossima_ = 1;  // the next row of foglio_.righe; row 0 holds the names
};

}  // namespace

std::unique_ptr<EngineStatement> PreparaSuFoglio(std::shared_ptr<const CartellaLavoro> cartella, const std::string& sql) {
  // Group 1 is the optional alias and group 2 the sheet name before "$]". For example, "select
  // count(*) as n from [Prezzi$];" gives alias "n" and sheet "Prezzi".
  static const std::regex kConteggio(R"(^\s*select\s+count\s*\(\s*\*\s*\)\s*(?:as\s+(\w+)\s+)?from\s+\[([^\]]*)\$\]\s*;?\s*$)",
                                     std::regex::icase);
  static const std::regex kTutto(R"(^\s*select\s+\*\s+from\s+\[([^\]]*)\$\]\s*;?\s*$)", std::regex::icase);
  std::smatch m;
  bool conteggio = false;
  std::string foglio, alias;
  if (std::regex_match(sql, m, kConteggio)) {
    conteggio = true;
    alias = m[1].matched ? m[1].str() : "Expr1000";
    foglio = m[2].str();
  } else if (std::regex_match(sql, m, kTutto)) {
    foglio = m[1].str();
  } else {
    throw DatabaseError("a workbook answers only select count(*) and select * from [SHEET$]: " + sql);
  }
  const FoglioCartella* trovato = cartella->Foglio(foglio);
  if (trovato == nullptr) throw DatabaseError("the workbook has no sheet named '" + foglio + "'");
  // trovato points into *cartella, and the statement keeps cartella alive, so the reference stays
  // valid.
  return std::make_unique<StatementFoglio>(std::move(cartella), *trovato, conteggio, alias);
}

}  // namespace rovan
