/*
 * Reads a BIFF workbook in two phases. First the dimension records of its Workbook (or BIFF5 Book)
 * stream are summed and checked against the file's size. Then a forked child reads the sheets with
 * freexl and writes them into a pipe as letter-tagged records. The parent rebuilds a
 * CartellaLavoro from that answer. An exception in the child crosses the pipe as an 'X' record,
 * and a child that dies before writing anything leaves an empty answer, which is reported as a
 * damaged workbook.
 */
#include "storage/xls_reader.h"

#include <fcntl.h>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "storage/compound_file.h"

namespace rovan {
namespace {

// The record type that CelleDichiarate treats as a dimension record, whose row and column counts
// it sums.
constexpr uint16_t kDimensione = 0x0200;
// Cells allowed whatever the file's size: a few megabytes of freexl's cell table.
constexpr uint64_t kCelleSempre = uint64_t{1} << 18;

// Deleter for the freexl handle, so that it is closed on every exit, including the throws from
// Verifica.
struct ChiudiFreexl {
  void operator()(const void* h) const { freexl_close(h); }
};

std::string LeggiFile(const std::string& nome) {
  std::ifstream file(nome, std::ios::binary);
  if (!file) throw ErroreCartella("cannot open the file");
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Whole numbers are printed in decimal and doubles go through TestoNumero. Texts, dates and times
// pass on freexl's text, with a null text giving "". Any other type gives "", and the caller drops
// empty cells.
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

// Any result other than FREEXL_OK becomes ErroreCartella, naming the step and freexl's code.
void Verifica(int esito, const char* cosa) {
  if (esito != FREEXL_OK) throw ErroreCartella(std::string("damaged workbook: ") + cosa + " (" + std::to_string(esito) + ")");
}

}  // namespace

// Each record is a 2-byte type, a 2-byte length and that many bytes of payload, read in host byte
// order. For example, a BIFF8 dimension record whose fields give 1000 rows and 20 columns adds
// 20000.
uint64_t CelleDichiarate(std::string_view flusso) {
  uint64_t celle = 0;
  for (size_t at = 0; at + 4 <= flusso.size();) {
    uint16_t tipo, lunghezza;
    std::memcpy(&tipo, flusso.data() + at, 2);
    std::memcpy(&lunghezza, flusso.data() + at + 2, 2);
    at += 4;
    // The loop guard keeps at within the size, so the subtraction cannot wrap; a length running
    // past the end stops the walk with the sum so far.
    if (lunghezza > flusso.size() - at) break;  // a truncated last record: freexl refuses the file
    const char* dati = flusso.data() + at;
    if (tipo == kDimensione && lunghezza >= 14) {  // BIFF8: 32-bit last row
      uint32_t righe;
      uint16_t colonne;
      std::memcpy(&righe, dati + 4, 4);
      std::memcpy(&colonne, dati + 10, 2);
      // The product is taken in 64 bits, so even 2^32 rows times 65535 columns cannot overflow.
      celle += uint64_t{righe} * colonne;
    } else if (tipo == kDimensione && lunghezza >= 10) {  // BIFF5
      uint16_t righe, colonne;
      std::memcpy(&righe, dati + 2, 2);
      std::memcpy(&colonne, dati + 6, 2);
      celle += uint64_t{righe} * colonne;
    }
    // Skips the payload, whatever the record type, to reach the next header.
    at += lunghezza;
  }
  return celle;
}

namespace {

// The sheets as freexl reads them, in this process.
CartellaLavoro LeggiConFreexl(const std::string& nome) {
  const void* aperto = nullptr;
  const int esito = freexl_open(nome.c_str(), &aperto);
  // The handle is owned before the result is checked, so one that freexl set despite failing is
  // still closed.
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
    // Every position of the declared dimension is asked for, but only non-empty texts are kept. A
    // row with none is left out, and riga.numero keeps the 0-based row, so gaps survive.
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

// What the reading process hands back through its pipe: records of a letter and length-prefixed fields.
// 'S' name: a sheet; 'R' row; 'C' column text: a cell of the last row; 'X' text: the error; 'F': the end.
void Campo(std::string& out, uint32_t n) { out.append(reinterpret_cast<const char*>(&n), 4); }
// The length goes first as a 4-byte native-order field; both ends of the pipe are the same
// program, so they agree on the order.
void Campo(std::string& out, const std::string& testo) {
  Campo(out, static_cast<uint32_t>(testo.size()));
  out += testo;
}

// Emits S, then R and C records nested in sheet, row and cell order, and closes with 'F'. For
// example, sheet "A" with cell "x" in column 0 of row 2 becomes 'S',1,"A",'R',2,'C',0,1,"x",'F'.
std::string Serializza(const CartellaLavoro& cartella) {
  std::string out;
  for (const FoglioCartella& f : cartella.Fogli()) {
    out += 'S';
    Campo(out, f.nome);
    for (const RigaFoglio& r : f.righe) {
      out += 'R';
      Campo(out, r.numero);
      for (const CellaFoglio& c : r.celle) {
        out += 'C';
        Campo(out, c.colonna);
        Campo(out, cartella.Testo(c.testo));
      }
    }
  }
  return out + 'F';
}

// A cursor over the child's answer. Every read first checks the bytes left and throws "cut short"
// when there are too few.
class LettoreRecord {
 public:
  explicit LettoreRecord(std::string_view dati) : dati_(dati) {}
  bool Fine() const { return at_ >= dati_.size(); }
  char Lettera() { return Byte(); }
  uint32_t Numero() {
    if (dati_.size() - at_ < 4) throw ErroreCartella("damaged workbook: the reader's answer is cut short");
    uint32_t n;
    std::memcpy(&n, dati_.data() + at_, 4);
    at_ += 4;
    return n;
  }
  std::string Testo() {
    const uint32_t n = Numero();
    if (dati_.size() - at_ < n) throw ErroreCartella("damaged workbook: the reader's answer is cut short");
    std::string t(dati_.substr(at_, n));
    at_ += n;
    return t;
  }

 private:
  char Byte() {
    if (at_ >= dati_.size()) throw ErroreCartella("damaged workbook: the reader's answer is cut short");
    return dati_[at_++];
  }
  std::string_view dati_;
  size_t at_ = 0;
};

// A sheet is added only when the next 'S' or the final 'F' arrives, and a 'C' record goes to the
// last row read. An answer that ends before 'F' throws from Byte.
CartellaLavoro Deserializza(std::string_view dati) {
  LettoreRecord in(dati);
  CartellaLavoro cartella;
  std::string nome;
  std::vector<RigaFoglio> righe;
  bool foglio = false;
  // Moves the pending name and rows into the workbook; clear() then gives the moved-from vector a
  // known empty state for the next sheet.
  const auto chiudiFoglio = [&] {
    if (foglio) cartella.AggiungiFoglio(std::move(nome), std::move(righe));
    righe.clear();
  };
  for (;;) {
    switch (in.Lettera()) {
      case 'S':
        chiudiFoglio();
        nome = in.Testo();
        foglio = true;
        break;
      case 'R':
        if (!foglio) throw ErroreCartella("damaged workbook: a row outside a sheet");
        righe.push_back({in.Numero(), {}});
        break;
      case 'C': {
        if (righe.empty()) throw ErroreCartella("damaged workbook: a cell outside a row");
        const uint32_t colonna = in.Numero();
        righe.back().celle.push_back({colonna, cartella.AggiungiTesto(in.Testo())});
        break;
      }
      // The child's exception text, thrown again here as the reason for the failure.
      case 'X': throw ErroreCartella(in.Testo());
      case 'F':
        chiudiFoglio();
        return cartella;
      default: throw ErroreCartella("damaged workbook: the reader's answer is not understood");
    }
  }
}

// Retries after EINTR and after partial writes. On an error or a zero-byte write it stops, and the
// parent then finds the answer cut short.
void ScriviTutto(int fd, std::string_view dati) {
  while (!dati.empty()) {
    const ssize_t scritti = write(fd, dati.data(), dati.size());
    if (scritti < 0 && errno == EINTR) continue;
    if (scritti <= 0) return;
    dati.remove_prefix(static_cast<size_t>(scritti));
  }
}

}  // namespace

CartellaLavoro LeggiXls(const std::string& nome) {
  {
    // The block scope frees the file and stream copies before the reader process is started.
    const std::string file = LeggiFile(nome);
    std::string flusso;
    try {
      flusso = FlussoComposto(file, "Workbook");
    } catch (const ErroreCartella&) {
      // Reached when reading "Workbook" throws; if "Book" is missing too, its exception
      // propagates.
      flusso = FlussoComposto(file, "Book");  // BIFF5
    }
    // The allowance is the larger of 2^18 cells and the file's byte count. A 10 MB file may
    // declare 10,485,760 cells, while a 100 KB file may still declare 262,144.
    if (CelleDichiarate(flusso) > std::max<uint64_t>(kCelleSempre, file.size()))
      throw ErroreCartella("a sheet declares more cells than the file holds");
  }
  // freexl does not survive every damaged file: it reads in a process of its own, whose fault ends only
  // that process and reads here as a damaged workbook.
  int tubo[2];
  // O_CLOEXEC keeps both pipe ends out of any program exec'd from this process.
  if (pipe2(tubo, O_CLOEXEC) != 0) throw ErroreCartella("cannot start the reader: " + std::string(std::strerror(errno)));
  const pid_t figlio = fork();
  if (figlio < 0) {
    close(tubo[0]);
    close(tubo[1]);
    throw ErroreCartella("cannot start the reader: " + std::string(std::strerror(errno)));
  }
  if (figlio == 0) {
    close(tubo[0]);
    std::string risposta;
    try {
      risposta = Serializza(LeggiConFreexl(nome));
    } catch (const std::exception& e) {
      risposta = "X";
      Campo(risposta, std::string(e.what()));
    }
    ScriviTutto(tubo[1], risposta);
    _exit(0);  // nothing of this process's copy of the caller may run
  }
  // The parent must close its write end, or read would never see end-of-file and would block even
  // after the child exits.
  close(tubo[1]);
  std::string risposta;
  char blocco[65536];
  for (;;) {
    const ssize_t letti = read(tubo[0], blocco, sizeof blocco);
    if (letti < 0 && errno == EINTR) continue;
    if (letti <= 0) break;
    risposta.append(blocco, static_cast<size_t>(letti));
  }
  close(tubo[0]);
  int stato = 0;
  // Reaps the child, retrying after interruption. Its exit status is not examined, and the answer
  // alone decides the outcome.
  while (waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
  }
  // A reader that faulted ends without the closing record.
  if (risposta.empty()) throw ErroreCartella("damaged workbook: the reader stopped");
  // A non-empty answer without its 'F' record, such as one from a child that died mid-write,
  // throws inside Deserializza.
  return Deserializza(risposta);
}

}  // namespace rovan
