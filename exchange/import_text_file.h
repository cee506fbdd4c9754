// What the text imports share: reading their file line by line in its encoding, the log "rovan.log" they
// write beside it, and the transaction they write in.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "storage/dm_main.h"

namespace rovan {

// The lines of an import file, read one at a time (never the whole file). UTF-8 when the file begins with
// the UTF-8 byte-order mark (skipped); otherwise 7-bit ASCII, where each byte above 127 reads as "?".
// Lines end at LF, a CR before it is dropped.
class TRigheImportazione {
 public:
  // Throws std::runtime_error "Impossibile leggere il file " + nome when it cannot be opened.
  explicit TRigheImportazione(const std::string& nome);
  // The next line; false at the end of the file.
  bool Leggi(std::string& riga);
  // Bytes read so far, the mark included.
  uint64_t Letti() const { return letti_; }
  uint64_t Dimensione() const { return dimensione_; }

 private:
  std::ifstream in_;
  bool utf8_ = false;
  uint64_t letti_ = 0;
  uint64_t dimensione_ = 0;
};

// The current local date as "dd/mm/yyyy" and time as "hh:nn:ss", the forms the logs of the imports use.
std::string DataCorrente();
std::string OraCorrente();

// The log of an import, "rovan.log" in the folder of the imported file, created (or emptied) on
// construction with the date, "Listino : " + the price list (passwords hidden), "Importazione file : " +
// the file and "Inizio inserimento ora : " + the time; "Fine inserimento ora : " + the time is written by
// Fine. A log that cannot be written does not stop the import.
class TLogImportazione {
 public:
  TLogImportazione(const TDMMain& dm, const std::string& nomeFile);
  void Scrivi(const std::string& riga) { out_ << riga << "\r\n"; }
  void Fine() { Scrivi("Fine inserimento ora : " + OraCorrente()); }

 private:
  std::ofstream out_;
};

// The transaction an import writes in, committed at the end of a record once enough records gathered: a
// large import is not one disk flush per statement, and a stopped import (a killed process, a full disk)
// leaves the records committed before, each whole. Destroyed without Conferma, it rolls back what it
// holds.
class TTransazioneAPezzi {
 public:
  static constexpr int kRecordPerPezzo = 1000;

  explicit TTransazioneAPezzi(TDMMain& dm);
  ~TTransazioneAPezzi();
  TTransazioneAPezzi(const TTransazioneAPezzi&) = delete;
  TTransazioneAPezzi& operator=(const TTransazioneAPezzi&) = delete;

  // A record is complete: commits (and begins anew) every kRecordPerPezzo records.
  void FineRecord();
  // Commits what is held and begins anew.
  void Ricomincia();
  // Commits what is held. Throws DatabaseError when the commit fails (the batch is then rolled back).
  void Conferma();

 private:
  TDMMain& dm_;
  bool aperta_ = false;
  int record_ = 0;
};

}  // namespace rovan
