// What the two workbook imports share: the log "rovan.log" beside the workbook, the workbook connected on
// the data module's spreadsheet connection, the progress window, and the closing steps.
#pragma once

#include <fstream>
#include <string>

#include "storage/dm_main.h"

namespace rovan {

// The connection string of a workbook: the provider by the file's extension (".xlsx" in any letter case,
// or any other), read-only, Excel properties. A file name holding ";" or a quote is quoted.
std::string ConnessioneCartella(const std::string& nomeFileExcel);

class SessioneCartella {
 public:
  // Creates (truncates) the log beside the workbook and writes the date, intestazione + the file and
  // "Listino : " + the module's connection text (passwords hidden); shows the progress window with the
  // translated testoAvanzamento.
  SessioneCartella(TDMMain& dm, std::string nomeFileExcel, const std::string& intestazione,
                   const std::string& testoAvanzamento);
  // Closes what is still open (Chiudi not called: an exception left the import).
  ~SessioneCartella();
  SessioneCartella(const SessioneCartella&) = delete;
  SessioneCartella& operator=(const SessioneCartella&) = delete;

  // Connects the workbook on dm.connXls. On failure logs "Errore in connessione al file Excel...", shows
  // the error box "Errore in connessione al file Excel" and gives false.
  bool Connetti();
  void Log(const std::string& riga);
  // Shows the progress window again with a bar of maximum steps.
  void Avanzamento(int massimo);
  const std::string& FileLog() const { return fileLog_; }
  // The closing steps: closes the workbook connection and the progress window, logs "Completato!
  // Connessioni chiuse!!!", closes the log; then asks domanda (Yes/No, No by default, so that a console
  // never starts an editor) and opens the log when the answer is Yes.
  void Chiudi(const std::string& domanda, const std::string& titolo);

 private:
  void ChiudiRisorse();

  TDMMain& dm_;
  std::string nomeFileExcel_;
  std::string fileLog_;
  std::string testoAvanzamento_;
  std::ofstream log_;
  bool aperta_ = true;
};

// Rows written in one transaction.
inline constexpr int kRigheTransazione = 500;

// Commits the price list's writes every kRigheTransazione rows, at the end, and when the import leaves
// early: what was imported stays.
class TransazioniABlocchi {
 public:
  explicit TransazioniABlocchi(TDMMain& dm);
  ~TransazioniABlocchi();
  TransazioniABlocchi(const TransazioniABlocchi&) = delete;
  TransazioniABlocchi& operator=(const TransazioniABlocchi&) = delete;
  // A row is done: every kRigheTransazione rows the transaction is committed and a new one begun.
  void FineRiga();

 private:
  TDMMain& dm_;
  int righe_ = 0;
};

// The error box of the imports (caption "Rovan", OK).
void MostraErrore(const std::string& testo);

}  // namespace rovan
