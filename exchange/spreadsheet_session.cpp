/*
 * Supports the workbook imports by building a workbook's connection text, batching price-list
 * writes into transactions and running an import session that owns the log, the workbook
 * connection and the progress window. A session opens its log and progress window when built.
 * Connetti must succeed before the sheet is read, and Chiudi ends the session. TransazioniABlocchi
 * begins a transaction when built, restarts it every kRigheTransazione rows and commits the rest
 * when destroyed.
 */
#include "exchange/spreadsheet_session.h"

#include <ctime>
#include <filesystem>

#include "hostlink/password.h"
#include "platform/progress_window.h"
#include "platform/text_utils.h"
#include "platform/ui_services.h"
#include "storage/database_error.h"
#include "storage/traduci_mdb.h"

namespace rovan {

std::string ConnessioneCartella(const std::string& nomeFileExcel) {
  const std::string provider = LowerAscii(std::filesystem::path(nomeFileExcel).extension().string()) == ".xlsx"
                                   ? "Provider=Microsoft.ACE.OLEDB.12.0;Data Source="
                                   : "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
  std::string file = nomeFileExcel;
  // Double quotes are used unless the name itself holds one, then single quotes: C:\a;b.xls
  // becomes "C:\a;b.xls".
  if (file.find_first_of(";\"'") != std::string::npos) file = (file.find('"') == std::string::npos ? '"' + file + '"' : "'" + file + "'");
  return provider + file + ";Mode=Read" + ";Extended Properties=Excel 8.0" + ";Persist Security Info=True";
}

TransazioniABlocchi::TransazioniABlocchi(TDMMain& dm) : dm_(dm) { dm_.Database.BeginTrans(); }

TransazioniABlocchi::~TransazioniABlocchi() {
  try {
    dm_.Database.CommitTrans();
  } catch (const DatabaseError&) {
    // The engine rolled the batch back; its items are missing from the price list, as the log shows.
  }
}

void TransazioniABlocchi::FineRiga() {
  // With kRigheTransazione at 500, the 500th and 1000th calls commit; after 1200 rows the last 200
  // are committed by the destructor.
  if (++righe_ % kRigheTransazione != 0) return;
  dm_.Database.CommitTrans();
  dm_.Database.BeginTrans();
}

void MostraErrore(const std::string& testo) {
  Ui().MessageBox({testo, "Rovan", MsgButtons::Ok, MsgIcon::Error, 0});
}

SessioneCartella::SessioneCartella(TDMMain& dm, std::string nomeFileExcel, const std::string& intestazione,
                                   const std::string& testoAvanzamento)
    : dm_(dm), nomeFileExcel_(std::move(nomeFileExcel)),
      testoAvanzamento_(TraduciTesto("MSG", testoAvanzamento)) {
  const std::filesystem::path cartella = std::filesystem::path(nomeFileExcel_).parent_path();
  // A bare file name has an empty parent path, so the log then lands in the current directory.
  fileLog_ = (cartella.empty() ? std::filesystem::path("rovan.log") : cartella / "rovan.log").string();
  log_.open(fileLog_, std::ios::trunc);
  char data[32];
  const std::time_t adesso = std::time(nullptr);
  std::tm locale{};
  // localtime_r fills the local tm instead of the shared static buffer that localtime returns.
  localtime_r(&adesso, &locale);
  std::strftime(data, sizeof data, "%Y-%m-%d %H:%M:%S", &locale);
  Log(data);
  Log(intestazione + nomeFileExcel_);
  // The log lies beside the workbook, which travels: a password in the connection text stays out of it.
  Log("Listino : " + NascondiPassword(dm_.getAlias()));
  ApriSplash(0, 0, testoAvanzamento_);
}

SessioneCartella::~SessioneCartella() { ChiudiRisorse(); }

bool SessioneCartella::Connetti() {
  dm_.connXls.SetConnectionString(ConnessioneCartella(nomeFileExcel_));
  if (dm_.connXls.ConnettiConProvider()) return true;
  Log("Errore in connessione al file Excel...");
  MostraErrore("Errore in connessione al file Excel");
  return false;
}

void SessioneCartella::Log(const std::string& riga) {
  if (log_.is_open()) log_ << riga << '\n';
}

void SessioneCartella::Avanzamento(int massimo) { ApriSplash(0, massimo, testoAvanzamento_); }

void SessioneCartella::ChiudiRisorse() {
  // Chiudi and then the destructor both call this, so the flag makes the connection and the
  // progress window close only once.
  if (!aperta_) return;
  aperta_ = false;
  dm_.connXls.SetConnected(false);
  ChiudiSplash();
}

void SessioneCartella::Chiudi(const std::string& domanda, const std::string& titolo) {
  ChiudiRisorse();
  Log("Completato! Connessioni chiuse!!!");
  log_.close();
  const MessageBoxRequest richiesta{domanda, titolo, MsgButtons::YesNo, MsgIcon::Information, 1};
  if (Ui().MessageBox(richiesta) == ModalResult::Yes) Ui().OpenTextFile(fileLog_);
}

}  // namespace rovan
