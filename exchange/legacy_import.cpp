/*
 * Updates existing items from a text file of ";"-separated lines. Non-empty fields update composti
 * and infcomp, and user fields update or create the item's infaus row. Every line, even one with
 * an empty code, counts towards a transaction batch and advances the byte-based progress bar.
 */
#include "exchange/legacy_import.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>

#include "exchange/bulk_text_format.h"
#include "exchange/import_text_file.h"
#include "platform/text_utils.h"
#include "storage/dm_statements.h"
#include "storage/traduci_mdb.h"

namespace rovan {
namespace {

// "update TABLE set A=:A, B=:B where Codice=:Codice" for the columns whose value is not empty; nothing
// when all are empty. A failure is shown.
void AggiornaSeDato(TDMMain& dm, const std::string& tabella, const std::string& codice,
                    const std::vector<std::pair<std::string, std::string>>& colonne) {
  std::string assegna;
  for (const auto& [colonna, valore] : colonne)
    if (!valore.empty()) assegna += (assegna.empty() ? " " : ",") + colonna + "=:" + colonna;
  if (assegna.empty()) return;
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  q->SQL().SetText("update " + tabella + " set" + assegna + " where Codice=:Codice");
  for (const auto& [colonna, valore] : colonne)
    if (!valore.empty()) q->SetParamByName(colonna, valore, ftString);
  q->SetParamByName("Codice", codice, ftString);
  q->EseguiSQL(true);
}

// Does nothing when all user fields are empty. An existing row gets only its non-empty fields;
// otherwise a row is inserted with model "_" and the non-empty columns.
void Utente(TDMMain& dm, const std::string& codice, const std::vector<std::pair<std::string, std::string>>& utente) {
  if (std::all_of(utente.begin(), utente.end(), [](const auto& u) { return u.second.empty(); })) return;
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  q->SQL().SetText("select Codice from infaus where Codice=:Codice");
  q->SetParamByName("Codice", codice, ftString);
  q->Open();
  const bool esiste = !q->isEmpty();
  q->Close();
  if (esiste) {
    AggiornaSeDato(dm, "infaus", codice, utente);
    return;
  }
  std::string colonne = "Codice, Modello", parametri = ":Codice, '_'";
  for (const auto& [colonna, valore] : utente) {
    if (valore.empty()) continue;
    colonne += ", " + colonna;
    parametri += ", :" + colonna;
  }
  // The same query is reused after Close for the insert.
  q->SQL().SetText("insert into infaus (" + colonne + ") values (" + parametri + ")");
  q->SetParamByName("Codice", codice, ftString);
  for (const auto& [colonna, valore] : utente)
    if (!valore.empty()) q->SetParamByName(colonna, valore, ftString);
  q->EseguiSQL(true);
}

}  // namespace

void ImportaDati(TDMMain& dm, const std::string& nomeFile, WindowHandle Owner) {
  if (!std::filesystem::is_regular_file(nomeFile)) return;
  TRigheImportazione righe(nomeFile);
  TLogImportazione log(dm, nomeFile);
  // The window takes an int, so positions are divided by scala. A 5,000,000,000-byte file gives
  // scala 3 and a maximum of 1,666,666,667.
  const uint64_t scala = (righe.Dimensione() + 2) / INT_MAX + 1;
  TOpenSplash avanzamento(Owner, static_cast<int>((righe.Dimensione() + 2) / scala),
                          TraduciTesto("MSG", "Caricamento file composti"));
  TTransazioneAPezzi transazione(dm);
  for (std::string riga; righe.Leggi(riga);) {
    const std::vector<std::string_view> parti = bulk::Dividi(riga, ';');
    // Fields are numbered from 1; a number past the last part yields an empty text.
    auto campo = [&](size_t n) { return n <= parti.size() ? Trim(parti[n - 1]) : std::string(); };
    const std::string codice = campo(1);
    // Every line is logged, including lines with an empty code.
    log.Scrivi("Cod : " + codice);
    if (!codice.empty()) {
      std::string descrizione = campo(2);
      std::replace(descrizione.begin(), descrizione.end(), '\'', '"');
      AggiornaSeDato(dm, "composti", codice, {{"DescrEstesa", descrizione}, {"Filtro", campo(3)}});
      AggiornaSeDato(dm, "infcomp", codice, {{"Azioni", campo(4)}, {"Connessioni", campo(5)}});
      std::vector<std::pair<std::string, std::string>> utente;
      for (size_t i = 1; i <= 5; ++i) utente.emplace_back("User" + std::to_string(i), campo(5 + i));
      Utente(dm, codice, utente);
    }
    // Called on every line, so a batch is always committed between lines, never within one.
    transazione.FineRecord();
    avanzamento.SetPosition(static_cast<int>(righe.Letti() / scala));
  }
  // Commits the last partial batch; without this the destructor would roll it back.
  transazione.Conferma();
  log.Fine();
}

}  // namespace rovan
