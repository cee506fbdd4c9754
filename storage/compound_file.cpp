/*
 * Reads one named stream out of a compound file held whole in memory. The FileComposto constructor
 * reads the header fields and loads the main allocation table, whose sector list comes from the
 * header and a chain of extension sectors. It then loads the directory, the mini stream and the
 * mini allocation table through Catena. Flusso looks a name up among the 128-byte directory
 * entries. It reads the stream from the mini stream when its size is below the header's threshold,
 * and from the file's sectors otherwise. FlussoComposto builds a new FileComposto on each call, so
 * each lookup parses the whole structure again.
 */
#include "storage/compound_file.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "storage/workbook.h"

namespace rovan {
namespace {

constexpr uint32_t kFineCatena = 0xFFFFFFFE;
constexpr size_t kIntestazione = 512;

uint32_t U32(std::string_view b, size_t at) {
  if (at + 4 > b.size()) throw ErroreCartella("compound file truncated");
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;  // little-endian, as x86-64
}
uint16_t U16(std::string_view b, size_t at) {
  if (at + 2 > b.size()) throw ErroreCartella("compound file truncated");
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

class FileComposto {
 public:
  explicit FileComposto(std::string_view file) : file_(file) {
    // A shift of 9 gives 1 << 9 = 512-byte sectors and 12 gives 4096; any other value is rejected
    // before it can size anything.
    const uint16_t spostamento = U16(file, 0x1E);
    if (spostamento != 9 && spostamento != 12) throw ErroreCartella("compound file: bad sector size");
    settore_ = size_t{1} << spostamento;
    const uint16_t spostamentoMini = U16(file, 0x20);
    if (spostamentoMini > spostamento) throw ErroreCartella("compound file: bad mini sector size");
    miniSettore_ = size_t{1} << spostamentoMini;
    soglia_ = U32(file, 0x38);
    // The allocation table's sectors: 109 in the header, the rest in a chain of further sectors.
    std::vector<uint32_t> settoriTabella;
    const uint32_t nTabella = U32(file, 0x2C);
    // Bounding the count by the number of sectors the file could hold stops a forged count from
    // growing the vector without limit.
    if (nTabella > file.size() / settore_) throw ErroreCartella("compound file: bad allocation table");
    for (size_t i = 0; i < 109 && settoriTabella.size() < nTabella; ++i) settoriTabella.push_back(U32(file, 0x4C + 4 * i));
    uint32_t altro = U32(file, 0x44);
    for (size_t passi = 0; settoriTabella.size() < nTabella; ++passi) {
      if (passi > file.size() / settore_) throw ErroreCartella("compound file: allocation chain loops");
      const size_t at = Inizio(altro);
      // The last 4 bytes of each extension sector link to the next one, so a 512-byte sector gives
      // 127 entries, not 128.
      for (size_t i = 0; i + 1 < settore_ / 4 && settoriTabella.size() < nTabella; ++i)
        settoriTabella.push_back(U32(file, at + 4 * i));
      altro = U32(file, at + settore_ - 4);
    }
    for (uint32_t s : settoriTabella) {
      const size_t at = Inizio(s);
      for (size_t i = 0; i < settore_ / 4; ++i) tabella_.push_back(U32(file, at + 4 * i));
    }
    // The directory is read to the end of its chain, so there is no declared size to check. At
    // least one entry, the root, must exist because the mini stream is read from it.
    directory_ = Catena(tabella_, U32(file, 0x30), UINT64_MAX, false);
    if (directory_.size() < 128) throw ErroreCartella("compound file: no directory");
    // The root entry holds the mini stream; the mini allocation table is a chain of its own.
    miniFlusso_ = Catena(tabella_, U32(directory_, 0x74), U64(directory_, 0x78), false);
    // The mini table may be absent: its chain may then begin with the end mark and give no
    // entries.
    const std::string mini = Catena(tabella_, U32(file, 0x3C), UINT64_MAX, false, true);
    for (size_t i = 0; i + 4 <= mini.size(); i += 4) miniTabella_.push_back(U32(mini, i));
  }

  std::string Flusso(std::string_view nome) const {
    for (size_t at = 0; at + 128 <= directory_.size(); at += 128) {
      const uint8_t tipo = static_cast<uint8_t>(directory_[at + 0x42]);
      const uint16_t lunghezza = U16(directory_, at + 0x40);
      // The stored length counts UTF-16 bytes including the terminator, so "Abc" is stored as 8
      // and matches only because 8 / 2 - 1 = 3 = nome.size().
      if (tipo != 2 || lunghezza < 2 || lunghezza > 64 || size_t{lunghezza} / 2 - 1 != nome.size()) continue;
      bool uguale = true;
      for (size_t i = 0; i < nome.size() && uguale; ++i) {
        const uint16_t c = U16(directory_, at + 2 * i);
        // Only code units below 128 can match, so a name with any non-ASCII character never equals
        // nome.
        uguale = c < 128 && std::tolower(c) == std::tolower(static_cast<unsigned char>(nome[i]));
      }
      if (!uguale) continue;
      const uint64_t dimensione = U64(directory_, at + 0x78);
      const uint32_t primo = U32(directory_, at + 0x74);
      // With the threshold at 4096, a 1000-byte stream is read from the mini table and a 5000-byte
      // one is read from the main table.
      return dimensione < soglia_ ? Catena(miniTabella_, primo, dimensione, true)
                                  : Catena(tabella_, primo, dimensione, false);
    }
    throw ErroreCartella("compound file: no stream " + std::string(nome));
  }

 private:
  static uint64_t U64(std::string_view b, size_t at) {
    // Version 3 files may leave the high half undefined; no stream of ours comes near 4 GB.
    return U32(b, at);
  }
  size_t Inizio(uint32_t settore) const {
    // The header occupies the first sector-sized slot, so with 512-byte sectors sector 0 starts at
    // 512 and sector 3 starts at 2048.
    const uint64_t at = (uint64_t{settore} + 1) * settore_;
    if (at + settore_ > file_.size()) throw ErroreCartella("compound file: sector beyond the end");
    return static_cast<size_t>(at);
  }
  // The bytes of the chain from primo, at most massimo; in the mini stream when mini. A chain that is
  // allowed to be absent (vuotaAmmessa) may start with the end mark.
  std::string Catena(const std::vector<uint32_t>& tabella, uint32_t primo, uint64_t massimo, bool mini,
                     bool vuotaAmmessa = false) const {
    std::string dati;
    const size_t passo = mini ? miniSettore_ : settore_;
    uint32_t s = primo;
    if (s == kFineCatena && vuotaAmmessa) return dati;
    // A chain without loops visits each sector once: never more bytes than the file (or mini stream) holds.
    const size_t settori = mini ? miniFlusso_.size() / passo : file_.size() / passo;
    // A count of visits above the number of sectors can only come from a loop, so a looping chain
    // throws instead of growing without end.
    for (size_t passi = 0; s != kFineCatena && dati.size() < massimo; ++passi) {
      if (s >= tabella.size() || passi >= settori) throw ErroreCartella("compound file: broken chain");
      if (mini) {
        const uint64_t at = uint64_t{s} * passo;
        if (at + passo > miniFlusso_.size()) throw ErroreCartella("compound file: mini sector beyond the end");
        dati.append(miniFlusso_, static_cast<size_t>(at), passo);
      } else {
        dati.append(file_.substr(Inizio(s), passo));
      }
      s = tabella[s];
    }
    // A declared size is kept exactly: a chain that ends short throws, and the bytes of the last
    // sector past the size are dropped.
    if (massimo != UINT64_MAX) {
      if (dati.size() < massimo) throw ErroreCartella("compound file: stream shorter than declared");
      dati.resize(static_cast<size_t>(massimo));
    }
    return dati;
  }

  // The object keeps only a view, so the caller's buffer must outlive it; FlussoComposto keeps the
  // object within one call.
  std::string_view file_;
  size_t settore_ = 512, miniSettore_ = 64;
  uint32_t soglia_ = 4096;
  std::vector<uint32_t> tabella_, miniTabella_;
  std::string directory_, miniFlusso_;
};

}  // namespace

std::string FlussoComposto(std::string_view file, std::string_view nome) {
  // Files shorter than the 512-byte header are rejected before any header field is read.
  if (file.size() < kIntestazione) throw ErroreCartella("compound file truncated");
  return FileComposto(file).Flusso(nome);
}

}  // namespace rovan
