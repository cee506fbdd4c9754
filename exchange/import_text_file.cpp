/*
 * Implements the import's line reader, its log beside the file and its transaction committed in
 * batches. The date and time texts both come from the local clock through Formato.
 */
#include "exchange/import_text_file.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "exchange/bulk_text_format.h"
#include "hostlink/password.h"

namespace rovan {
namespace {

// Formats the current local time; 32 bytes hold either of the two formats used here.
std::string Formato(const char* formato) {
  const std::time_t t = std::time(nullptr);
  std::tm locale{};
  localtime_r(&t, &locale);
  char testo[32];
  std::strftime(testo, sizeof testo, formato, &locale);
  return testo;
}

}  // namespace

TRigheImportazione::TRigheImportazione(const std::string& nome) : in_(nome, std::ios::binary) {
  std::error_code ec;
  const auto dimensione = std::filesystem::file_size(nome, ec);
  if (!in_ || ec) throw std::runtime_error("Impossibile leggere il file " + nome);
  dimensione_ = dimensione;
  char bom[3] = {};
  in_.read(bom, 3);
  // Only a full three-byte read can match the mark. Without the mark, clear() resets the eof and
  // fail flags a short file sets, so the seek back to 0 works.
  utf8_ = in_.gcount() == 3 && std::string_view(bom, 3) == bulk::kBom;
  if (utf8_) {
    letti_ = 3;
  } else {
    in_.clear();
    in_.seekg(0);
  }
}

bool TRigheImportazione::Leggi(std::string& riga) {
  if (!std::getline(in_, riga)) return false;
  // Counted before the CR is dropped, plus the LF getline consumed unless the last line had none;
  // "ab\r\n" adds 4.
  letti_ += riga.size() + (in_.eof() ? 0 : 1);
  if (!riga.empty() && riga.back() == '\r') riga.pop_back();
  if (!utf8_)
    for (char& c : riga)
      if (static_cast<unsigned char>(c) > 127) c = '?';
  return true;
}

std::string DataCorrente() { return Formato("%d/%m/%Y"); }
std::string OraCorrente() { return Formato("%H:%M:%S"); }

TLogImportazione::TLogImportazione(const TDMMain& dm, const std::string& nomeFile)
    : out_((std::filesystem::path(nomeFile).parent_path() / "rovan.log").string(), std::ios::binary | std::ios::trunc) {
  Scrivi(DataCorrente());
  Scrivi("Listino : " + NascondiPassword(dm.GetConnectionString()));
  Scrivi("Importazione file : " + nomeFile);
  Scrivi("Inizio inserimento ora : " + OraCorrente());
}

TTransazioneAPezzi::TTransazioneAPezzi(TDMMain& dm) : dm_(dm) {
  dm_.Database.BeginTrans();
  aperta_ = true;
}

TTransazioneAPezzi::~TTransazioneAPezzi() {
  if (!aperta_) return;
  try {
    // Reached only while a batch is open. Errors are swallowed because a destructor must not
    // throw.
    dm_.Database.RollbackTrans();
  } catch (const std::exception&) {
    // The connection lost the transaction already (a failed commit rolls back by itself).
  }
}

void TTransazioneAPezzi::FineRecord() {
  if (++record_ >= kRecordPerPezzo) Ricomincia();
}

void TTransazioneAPezzi::Ricomincia() {
  // Conferma also resets record_, so the next batch counts from zero.
  Conferma();
  dm_.Database.BeginTrans();
  aperta_ = true;
}

void TTransazioneAPezzi::Conferma() {
  record_ = 0;
  if (!aperta_) return;
  // Cleared before the commit, so a commit that throws is not rolled back a second time by the
  // destructor.
  aperta_ = false;
  dm_.Database.CommitTrans();
}

}  // namespace rovan
