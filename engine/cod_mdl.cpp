/*
 * Stores an engine code as one allocation, the TCodMdl object followed by a packed record of its
 * texts, and manages lists and block-allocated copies of such codes. Maschera, Dimensione and
 * Scrivi build the record, and Disponi, Fine and Get read it back. The layout they share is a
 * 64-bit mask of stored fields, then the code's length (16 bits, or the kLarghi marker followed by
 * a 32-bit length), then the code's characters, then a table of cumulative ends for the other
 * stored fields, then their characters back to back. Set rebuilds the whole record, in place if it
 * fits and otherwise in a separate buffer. TListaCodici holds pointers to codes and owns them only
 * when m_IsPri, while TCopieCodici copies codes into growing blocks whose contents never move.
 */
#include "engine/cod_mdl.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "engine/codici_presenti.h"
#include "engine/json_writer.h"

namespace rovan {
// Entry i names field kPrimoTecnico + i, so the order of the names must follow the Campo
// enumeration from kPrimoTecnico up to NumCampi.
const std::array<const char*, TCodMdl::NumCampi - TCodMdl::kPrimoTecnico>& TCodMdl::NomiTecnici() {
  static const std::array<const char*, NumCampi - kPrimoTecnico> nomi = {
      "CodProduttore", "CodLavorazione", "FileSat", "Nota", "XReale", "YReale",
      "ZReale",        "Prezzo",         "XLav",    "YLav", "ZLav"};
  return nomi;
}

std::unique_ptr<TCodMdl> TCodMdl::Crea(int idListino, const Testi& testi) {
  const Misura misura = Dimensione(testi);
  // The record is written right after the object, at cm.get() + 1, in the misura.byte bytes
  // requested for it.
  std::unique_ptr<TCodMdl> cm(new (misura.byte) TCodMdl(idListino, misura.byte));
  Scrivi(testi, misura, reinterpret_cast<char*>(cm.get() + 1));
  return cm;
}

namespace {

uint64_t MascheraDi(const char* dati) {
  uint64_t maschera;
  std::memcpy(&maschera, dati, sizeof maschera);
  return maschera;
}

// The bits set (without the processor's instruction, which the baseline x86-64 target lacks: the library
// call was a visible part of a search).
int Contati(uint64_t x) {
  // Bits are counted in pairs, then in nibbles, then in bytes, and the multiply sums the eight
  // byte counts into the top byte. For x = 0b1011, the pairs hold 1 and 2, the nibble holds 3, and
  // the result is 3.
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// The k-th end of a table of ends of larghezza bytes each.
size_t Fine(const char* fini, int k, size_t larghezza) {
  // Ends are read with memcpy because the table follows the code's characters and can sit at any
  // alignment; any width other than 2 is read as 4 bytes.
  const char* p = fini + larghezza * static_cast<size_t>(k);
  if (larghezza == sizeof(uint16_t)) {
    uint16_t f;
    std::memcpy(&f, p, sizeof f);
    return f;
  }
  uint32_t f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

}  // namespace

TCodMdl::Disposizione TCodMdl::Disponi(const char* dati) {
  uint16_t corta;
  std::memcpy(&corta, dati + kMaschera, sizeof corta);
  // In a narrow record with the code "AB", corta is 2 and the view covers 2 bytes at kInizioCod,
  // with 2-byte ends. Only the value kLarghi switches to the 32-bit length stored at kInizioCod.
  if (corta != kLarghi) return {std::string_view(dati + kInizioCod, corta), sizeof(uint16_t)};
  uint32_t lunga;
  std::memcpy(&lunga, dati + kInizioCod, sizeof lunga);
  return {std::string_view(dati + kInizioCod + sizeof lunga, lunga), sizeof(uint32_t)};
}

size_t TCodMdl::DimensioneCopia() const {
  const char* dati = Dati();
  const Disposizione d = Disponi(dati);
  const int campi = Memorizzati(MascheraDi(dati));
  const char* fini = d.codice.data() + d.codice.size();
  // The end of the last field stored is the length of their characters.
  const size_t testo = campi > 0 ? Fine(fini, campi - 1, d.larghezza) : 0;
  // The size counts the header and code, then the object, the ends table and the texts. A narrow
  // record with a 5-character code and two fields ending at 4 and 10 needs kInizioCod + 5 +
  // sizeof(TCodMdl) + 4 + 10 bytes.
  return static_cast<size_t>(fini - dati) + sizeof(TCodMdl) + d.larghezza * static_cast<size_t>(campi) + testo;
}

TCodMdl* TCodMdl::CopiaIn(void* memoria) const {
  const size_t dimensione = DimensioneCopia() - sizeof(TCodMdl);
  TCodMdl* cm = ::new (memoria) TCodMdl(m_IdListino, dimensione);
  // Dati() is wherever the texts are now, possibly a buffer made by Set; the copy writes them
  // right after its own object.
  std::memcpy(reinterpret_cast<char*>(cm + 1), Dati(), dimensione);
  cm->m_IdOrdine = m_IdOrdine;
  cm->ha_foto = ha_foto;
  cm->ha_scheda = ha_scheda;
  cm->m_Visible = m_Visible;
  cm->m_isgenerico = m_isgenerico;
  cm->m_isfendrix = m_isfendrix;
  return cm;
}

uint64_t TCodMdl::Maschera(const Testi& testi) {
  static_assert(NumCampi <= kPrimoBitConteggio, "the fields' bits overlap the count");
  uint64_t maschera = 0;
  for (int i = 0; i < NumCampi; ++i)
    if (!testi[static_cast<size_t>(i)].empty()) maschera |= uint64_t{1} << i;
  // An original description equal to the description is not stored twice: its bit is cleared,
  // kOriComeDescr is set, and Get reads Descr instead.
  if (!testi[DescrizioneOri].empty() && testi[DescrizioneOri] == testi[Descr])
    maschera = (maschera & ~(uint64_t{1} << DescrizioneOri)) | kOriComeDescr;
  // The count leaves out bit 0 and anything outside kBitCampi, so with fields 0, 2 and 5 set it
  // stores 2 above kPrimoBitConteggio.
  const uint64_t altri = maschera & kBitCampi & ~uint64_t{1};  // the code has a place of its own
  return maschera | static_cast<uint64_t>(Contati(altri)) << kPrimoBitConteggio;
}

TCodMdl::Misura TCodMdl::Dimensione(const Testi& testi) {
  const uint64_t maschera = Maschera(testi);
  const size_t campi = static_cast<size_t>(Memorizzati(maschera));
  size_t caratteri = testi[Cod].size();
  for (int i = Cod + 1; i < NumCampi; ++i)
    if (maschera & (uint64_t{1} << i)) caratteri += testi[static_cast<size_t>(i)].size();
  // Within 64 KB in all every end fits 16 bits and the code's length stays below kLarghi.
  const size_t stretta = kInizioCod + caratteri + sizeof(uint16_t) * campi;
  if (stretta <= UINT16_MAX) return {stretta, false, maschera};
  // Ends wider than 32 bits cannot be written, so creating the record fails with length_error.
  if (caratteri > UINT32_MAX) throw std::length_error("code texts too long");
  // The wide layout adds a 32-bit length before the code and uses 4-byte ends.
  return {kInizioCod + sizeof(uint32_t) + caratteri + sizeof(uint32_t) * campi, true, maschera};
}

void TCodMdl::Scrivi(const Testi& testi, const Misura& misura, char* dati) {
  const uint64_t maschera = misura.maschera;
  const bool larghi = misura.larghi;
  std::memcpy(dati, &maschera, sizeof maschera);
  const size_t larghezza = larghi ? sizeof(uint32_t) : sizeof(uint16_t);
  // A length or an end, in larghezza bytes at p.
  auto scriviNumero = [larghi](char* p, size_t n) {
    if (larghi) {
      const auto v = static_cast<uint32_t>(n);
      std::memcpy(p, &v, sizeof v);
    } else {
      const auto v = static_cast<uint16_t>(n);
      std::memcpy(p, &v, sizeof v);
    }
  };
  // The narrow layout keeps the code's length in the 16 bits at kMaschera. The wide one puts
  // kLarghi there and the length at kInizioCod, which moves the code 4 bytes on.
  char* codice = dati + kInizioCod;
  if (larghi) {
    std::memcpy(dati + kMaschera, &kLarghi, sizeof kLarghi);
    scriviNumero(codice, testi[Cod].size());
    codice += larghezza;
  } else {
    scriviNumero(dati + kMaschera, testi[Cod].size());
  }
  testi[Cod].copy(codice, testi[Cod].size());  // an empty view may have no data at all
  char* fine = codice + testi[Cod].size();
  // The texts start after one end for each stored field other than the code.
  char* testo = fine + larghezza * static_cast<size_t>(Memorizzati(maschera));
  size_t pos = 0;
  for (int i = Cod + 1; i < NumCampi; ++i) {
    if (!(maschera & (uint64_t{1} << i))) continue;
    const std::string_view t = testi[static_cast<size_t>(i)];
    std::memcpy(testo + pos, t.data(), t.size());
    pos += t.size();
    // Ends are cumulative: two fields "ab" and "xyz" store 2 and 5, and Get takes each field's
    // start from the previous end.
    scriviNumero(fine, pos);
    fine += larghezza;
  }
}

std::string_view TCodMdl::Get(Campo c) const {
  const char* dati = Dati();
  const Disposizione d = Disponi(dati);
  if (c == Cod) return d.codice;
  const uint64_t maschera = MascheraDi(dati);
  if (c == DescrizioneOri && (maschera & kOriComeDescr)) c = Descr;
  const uint64_t bit = uint64_t{1} << c;
  if (!(maschera & bit)) return {};
  // With bits 0, 1 and 3 set, field 3 gets prima = 1, so it starts at end 0 and stops at end 1.
  const int prima = Contati(maschera & (bit - 1) & ~uint64_t{1});  // other fields stored before this one
  const char* fini = d.codice.data() + d.codice.size();
  const size_t inizio = prima > 0 ? Fine(fini, prima - 1, d.larghezza) : 0;
  const size_t termine = Fine(fini, prima, d.larghezza);
  return std::string_view(fini + d.larghezza * static_cast<size_t>(Memorizzati(maschera)) + inizio, termine - inizio);
}

void TCodMdl::Set(Campo c, std::string_view valore) {
  if (c == Cod) throw std::invalid_argument("a code's own text does not change");
  // Copies first: valore may point into this code's own texts, which are rewritten.
  std::array<std::string, NumCampi> copie;
  Testi testi;
  for (int i = 0; i < NumCampi; ++i) {
    copie[static_cast<size_t>(i)] = i == c ? std::string(valore) : std::string(Get(static_cast<Campo>(i)));
    testi[static_cast<size_t>(i)] = copie[static_cast<size_t>(i)];
  }
  const Misura misura = Dimensione(testi);
  // A record that fits the space after the object is rewritten there and any separate buffer is
  // dropped; a longer one is built in full in a new buffer before it replaces the old one.
  if (misura.byte <= capacita_) {
    esterni_.reset();
    Scrivi(testi, misura, reinterpret_cast<char*>(this + 1));
  } else {
    auto nuovi = std::make_unique<char[]>(misura.byte);
    Scrivi(testi, misura, nuovi.get());
    esterni_ = std::move(nuovi);
  }
}

std::string_view TCodMdl::codview() const {
  std::string_view c = cod();
  return c.substr(0, c.find('#'));
}

std::optional<TCodMdl::Campo> TCodMdl::CampoTecnicoPerNome(std::string_view campo) {
  const auto& nomi = NomiTecnici();
  for (size_t i = 0; i < nomi.size(); ++i)
    if (campo == nomi[i]) return static_cast<Campo>(kPrimoTecnico + i);
  return std::nullopt;
}

void TCodMdl::AggCampoTecnicoString(const std::string& campo, std::string_view valore) {
  std::optional<Campo> c = CampoTecnicoPerNome(campo);
  if (!c) throw std::invalid_argument("unknown technical field " + campo);
  // An empty value leaves the field as it was, so this never clears a field.
  if (!valore.empty()) Set(*c, valore);
}

void TCodMdl::AggCampoTecnicoDouble(const std::string& campo, std::optional<double> valore) {
  AggCampoTecnicoString(campo, TestoTecnico(valore));
}

std::string TCodMdl::TestoTecnico(std::optional<double> valore) {
  // Values within 0.01 of zero give an empty text, which leaves the field unchanged: 0.005 writes
  // nothing, while 12.5 writes "12.5".
  if (!valore || std::fabs(*valore) <= 0.01) return {};
  char buf[40];
  auto [fine, errore] = std::to_chars(buf, buf + sizeof buf, *valore);
  return std::string(buf, errore == std::errc() ? fine : buf);
}

std::optional<std::string_view> TCodMdl::CampoTecnico(std::string_view campo) const {
  std::optional<Campo> c = CampoTecnicoPerNome(campo);
  // Unknown names and empty fields both give nullopt.
  if (!c || Get(*c).empty()) return std::nullopt;
  return Get(*c);
}

void TCodMdl::ScriviCmpJson(JsonLines& lista) const {
  lista.Riga("{");
  lista.Riga("   \"codice\" : \"", Json(cod()), "\",");
  lista.Riga("   \"descrizione\" : \"", Json(descr()), "\",");
  if (!filtro().empty()) lista.Riga("   \"filtro\" : \"", Json(filtro()), "\",");
  if (!filtroAux().empty()) lista.Riga("   \"filtroAux\" : \"", Json(filtroAux()), "\",");
  lista.Riga("   \"ha_foto\" : ", ha_foto ? "true" : "false", ",");
  lista.Riga("   \"ha_scheda\" : ", ha_scheda ? "true" : "false", ",");
  lista.Riga("   \"azioni\" : \"", Json(azioni()), "\",");
  if (!attributo().empty()) lista.Riga("   \"attributo\" : \"", Json(attributo()), "\",");
  // The image name uses the full code, '#' included, followed by the bitmap type, or by "dis" when
  // none is set.
  lista.Riga("   \"NomeImmagine\" : \"", Json(cod()), ".", Json(tipoBitMap().empty() ? "dis" : tipoBitMap()), "\",");
  ScriviTraduzioni(lista, [this](int i) { return traduzione(i); });
  lista.Riga("  }");
  lista.Riga("}");
}

// ---- TListaCodici -------------------------------------------------------------------------------------

TCodMdl* TListaCodici::Aggiungi(std::unique_ptr<TCodMdl> cm) {
  // Only an owning list may take codes, because Clear deletes what that list owns.
  if (!m_IsPri) throw std::logic_error("a referencing code list owns no codes");
  items_.push_back(cm.get());  // may throw: the code is still cm's
  Cambiata();
  return cm.release();
}

void TListaCodici::Accoda(TListaCodici& altra) {
  if (!m_IsPri || !altra.m_IsPri) throw std::logic_error("a referencing code list owns no codes");
  // The pointers move to this list and altra is emptied, so each code is deleted by one list only.
  items_.insert(items_.end(), altra.items_.begin(), altra.items_.end());
  altra.items_.clear();
  Cambiata();
  altra.Cambiata();
}

void TListaCodici::AggiungiRiferimento(TCodMdl* cm) {
  items_.push_back(cm);
  Cambiata();
}

void TListaCodici::Clear() {
  if (m_IsPri)
    for (TCodMdl* cm : items_) delete cm;
  items_.clear();
  Cambiata();
}

TCodMdl* TListaCodici::DammiElemento(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return items_[static_cast<size_t>(i)];
}

TCodMdl* TListaCodici::TrovaPerCodice(std::string_view cod) const {
  // The scan is linear, so with duplicate codes the first one in list order wins.
  for (TCodMdl* cm : items_)
    if (cm->cod() == cod) return cm;
  return nullptr;
}

void TListaCodici::VisTutti(bool visibile) {
  for (TCodMdl* cm : items_) cm->m_Visible = visibile;
}

void TListaCodici::NacondiNonPresenti(const TCodiciPresenti& presenti) {
  constexpr size_t kAvanti = 8;  // codes lie scattered over the heap: ask for them ahead
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i + kAvanti < items_.size()) items_[i + kAvanti]->Precarica();
    TCodMdl* cm = items_[i];
    // Only visible codes are checked, so this call never makes a hidden code visible again.
    if (cm->m_Visible) cm->m_Visible = presenti.Contiene(cm->cod());
  }
}

void TListaCodici::OrdinaPerIndice() {
  // stable_sort keeps codes with equal m_IdOrdine in their current relative order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const TCodMdl* a, const TCodMdl* b) { return a->m_IdOrdine < b->m_IdOrdine; });
  Cambiata();
}

const TTestiCodici& TListaCodici::TestiCodici() const {
  // The texts are built on the first call and kept in testi_, with room reserved for codes of
  // about 24 characters.
  if (!testi_) {
    auto testi = std::make_unique<TTestiCodici>();
    constexpr size_t kLunghezzaTipica = 24;
    testi->Riserva(items_.size(), kLunghezzaTipica);
    constexpr size_t kAvanti = 8;  // codes lie scattered over the heap: ask for them ahead
    for (size_t i = 0; i < items_.size(); ++i) {
      if (i + kAvanti < items_.size()) items_[i + kAvanti]->Precarica();
      testi->Aggiungi(items_[i]->cod());
    }
    testi->Compatta();
    testi_ = std::move(testi);
  }
  return *testi_;
}

void TListaCodici::ScriviListaCmpJson(JsonLines& lista) const {
  lista.Riga("\"Codici\":");
  lista.Riga("[");
  constexpr size_t kAvanti = 4;  // codes lie scattered over the heap: ask for them ahead
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i + kAvanti < items_.size()) items_[i + kAvanti]->Precarica();
    if (i > 0) lista.Riga(",");
    items_[i]->ScriviCmpJson(lista);
  }
  lista.Riga("]");
}

// ---- TCopieCodici ------------------------------------------------------------------------------------

const TCodMdl& TCopieCodici::Copia(const TCodMdl& cm) {
  constexpr size_t kAllineamento = alignof(TCodMdl);
  // The size is rounded up so that the next copy starts aligned: with alignment 8, a copy of 61
  // bytes takes 64.
  const size_t dimensione = (cm.DimensioneCopia() + kAllineamento - 1) / kAllineamento * kAllineamento;
  if (usati_ + dimensione > dimensione_) {
    // A code longer than the next block gets a block of its own size.
    const size_t prossimo = dimensione_ == 0 ? kPrimoBlocco : std::min(dimensione_ * 2, kBloccoGrande);
    const size_t nuova = std::max(dimensione, prossimo);
    ultimo_ = blocchi_.Prendi(nuova);
    dimensione_ = nuova;
    usati_ = 0;
  }
  // Copies never move, so the returned reference stays valid for as long as blocchi_ keeps its
  // blocks.
  TCodMdl* copia = cm.CopiaIn(ultimo_ + usati_);
  usati_ += dimensione;
  return *copia;
}

}  // namespace rovan
