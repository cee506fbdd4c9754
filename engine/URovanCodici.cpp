/*
 * Serves a list of code entries to the host through IRovanCodici and IRovanCodiciGenerici. The
 * engine calls Aggiungi, which copies a code's texts into the list's blocks (TCopieCodici) and
 * builds a TCodiceListino over that copy in TVociListino's fixed chunks, so neither copies nor
 * entries move afterwards. Host calls take an index and go through CodiceListino, which gives null
 * when the index is out of range. They return numbers directly, or text through one of two
 * per-list stores: m_testo for Ansi and Utf8, m_buff for NelBuffer, each overwritten by the next
 * call that uses it. The list lives until its last Release, and the generic variant adds
 * characteristics that each entry reads on demand from its data module.
 */
#include "engine/URovanCodici.h"

#include <cstring>
#include <new>

#include "engine/UFiltri.h"
#include "engine/UGenerici.h"
#include "engine/cod_mdl.h"
#include "hostlink/boundary.h"
#include "hostlink/process_state.h"
#include "platform/code_page.h"

namespace rovan {

// Flags and the price list id are taken once here, while texts are read on each call through
// m_testi, so the copy must outlive the entry.
TCodiceListino::TCodiceListino(const TCodMdl& testi, TDMMain* dm)
    : m_ha_scheda(testi.ha_scheda),
      m_ha_foto(testi.ha_foto),
      m_id_listino(testi.GetIdListino()),
      m_isgenerico(testi.m_isgenerico),
      m_isfendrix(testi.m_isfendrix),
      m_testi(&testi),
      m_dm(dm) {}

TCodiceListino::~TCodiceListino() = default;

std::string_view TCodiceListino::codice() const { return m_testi->cod(); }
std::string_view TCodiceListino::descrizione() const { return m_testi->descr(); }
std::string_view TCodiceListino::descrizioneOri() const { return m_testi->descrizioneOri(); }
std::string_view TCodiceListino::user(int pos) const { return m_testi->user(pos); }
std::string_view TCodiceListino::azioni() const { return m_testi->azioni(); }
std::string_view TCodiceListino::filtro() const { return m_testi->filtro(); }
std::string_view TCodiceListino::traduzione(int pos) const { return m_testi->traduzione(pos); }
std::string_view TCodiceListino::attributo() const { return m_testi->attributo(); }

// The list is created on the first call only when a data module was given; without one every call
// returns null, which the generic-data methods treat as no characteristics.
TListaCarattGenerici* TCodiceListino::FiltriGenerici() {
  if (!m_FiltriGenerici && m_dm != nullptr) m_FiltriGenerici = std::make_unique<TListaCarattGenerici>(*m_dm);
  return m_FiltriGenerici.get();
}

TVociListino::~TVociListino() {
  // Entries were built with placement new in raw chunks, so each one is destroyed by hand, last
  // made first; the chunks themselves stay with pezzi_.
  for (size_t i = n_; i-- > 0;) (*this)[i].~TCodiceListino();
}

TCodiceListino& TVociListino::Aggiungi(const TCodMdl& testi, TDMMain* dm) {
  // When all chunks are full, one more is taken for kPerPezzo entries. With kPerPezzo 1024, entry
  // 1024 finds one chunk, takes a second and goes to its slot 0; entry 1025 goes to slot 1 without
  // taking any.
  if (n_ == pezzi_.Count() * kPerPezzo) pezzi_.Prendi(kPerPezzo * sizeof(TCodiceListino));
  // The entry goes in chunk n_ / kPerPezzo, slot n_ % kPerPezzo, the same arithmetic operator[]
  // uses.
  void* posto = reinterpret_cast<TCodiceListino*>(pezzi_[n_ / kPerPezzo]) + n_ % kPerPezzo;
  TCodiceListino* voce = ::new (posto) TCodiceListino(testi, dm);
  // The entry is counted only after its constructor returns, so the destructor never runs on a
  // slot that was not built.
  ++n_;
  return *voce;
}

// m_copie is declared before m_listaCodici, so it copies riserva before the move leaves it empty;
// both draw their memory from the same reserve.
template <typename I>
TRovanCodiciBase<I>::TRovanCodiciBase(std::function<std::optional<int>()> linguaAttiva, std::shared_ptr<RiservaBlocchi> riserva)
    : m_copie(riserva), m_listaCodici(std::move(riserva)), m_linguaAttiva(std::move(linguaAttiva)) {}

template <typename I>
TRovanCodiciBase<I>::~TRovanCodiciBase() = default;

template <typename I>
int32_t ROVAN_STDCALL TRovanCodiciBase<I>::Release() {
  // The count starts at 1, the reference the host receives. At zero the object deletes itself, and
  // the virtual destructor also destroys the derived part.
  const int32_t n = --m_ref;
  if (n == 0) delete this;
  return n;
}

template <typename I>
TCodiceListino* TRovanCodiciBase<I>::CodiceListino(int32_t i) {
  // Negative indices and those at or past Count give null, which every host call turns into its
  // empty value (-1, 0 or an empty string).
  if (i < 0 || i >= static_cast<int32_t>(m_listaCodici.size())) return nullptr;
  return &m_listaCodici[static_cast<size_t>(i)];
}

template <typename I>
const char* TRovanCodiciBase<I>::NelBuffer(std::string_view testo) {
  // Longer texts are cut to 255 bytes, which leaves room for the terminator.
  const size_t n = std::min(testo.size(), sizeof m_buff - 1);
  // Eight bytes at a time: with n known to be short, the compiler turns a plain copy into a string
  // instruction whose start-up cost outweighs copying a code or a description.
  size_t i = 0;
  // With n = 20, bytes 0-7 and 8-15 are copied here, bytes 16-19 in the byte loop below, and the
  // zero goes at 20.
  for (; i + 8 <= n; i += 8) {
    uint64_t otto;
    std::memcpy(&otto, testo.data() + i, 8);
    std::memcpy(m_buff + i, &otto, 8);
  }
  for (; i < n; ++i) m_buff[i] = testo[i];
  m_buff[n] = '\0';
  // The pointer holds only until the next NelBuffer call on this list.
  return m_buff;
}

template <typename I>
const char* TRovanCodiciBase<I>::Ansi(std::string_view testo) {
  // The text is converted into m_testo, and the pointer holds until the next Ansi, Utf8 or
  // CodiceView call.
  AssegnaUtf8ToAnsi(m_testo, testo);
  return m_testo.c_str();
}

template <typename I>
const char* TRovanCodiciBase<I>::Utf8(std::string_view testo) {
  m_testo = testo;
  return m_testo.c_str();
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::Codice(int32_t i) {
  return Protetto("Codice", "", [&] {
    TCodiceListino* e = CodiceListino(i);
    return e ? Ansi(e->codice()) : "";
  });
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::Desc(int32_t i) {
  return Protetto("Desc", "", [&]() -> const char* {
    TCodiceListino* e = CodiceListino(i);
    if (e == nullptr) return "";
    // A translation is tried only in container mode, with a language callback that returns a
    // value; an empty translation falls through to the description.
    if (Processo().containerMode && m_linguaAttiva) {
      if (std::optional<int> lingua = m_linguaAttiva()) {
        // Traduzione answers through m_buff, so a translation is cut to 255 bytes.
        const char* tradotta = Traduzione(i, *lingua);
        if (*tradotta != '\0') return tradotta;
      }
    }
    // Unlike Codice, the description goes out unconverted, as UTF-8.
    return Utf8(e->descrizione());
  });
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::DesPri(int32_t) {
  return "";  // the entry's primary description is never filled
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::DesSec(int32_t) {
  return "";  // the entry's secondary description is never filled
}

template <typename I>
int32_t ROVAN_STDCALL TRovanCodiciBase<I>::HaScheda(int32_t i) {
  TCodiceListino* e = CodiceListino(i);
  return e && e->m_ha_scheda ? 1 : 0;
}

template <typename I>
int32_t ROVAN_STDCALL TRovanCodiciBase<I>::HaFoto(int32_t i) {
  TCodiceListino* e = CodiceListino(i);
  return e && e->m_ha_foto ? 1 : 0;
}

template <typename I>
int32_t ROVAN_STDCALL TRovanCodiciBase<I>::IsAttivoInModello(int32_t i) {
  TCodiceListino* e = CodiceListino(i);
  return e && e->m_is_attivo_in_modello ? 1 : 0;
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::GetUserData(int32_t i, int32_t quale) {
  return Protetto("GetUserData", "", [&] {
    TCodiceListino* e = CodiceListino(i);
    // A quale outside 1 to 5 gives an empty string without reading the entry.
    return e && quale >= 1 && quale <= 5 ? Ansi(e->user(quale)) : "";
  });
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::CodiceView(int32_t i) {
  return Protetto("CodiceView", "", [&] {
    TCodiceListino* e = CodiceListino(i);
    // nascondiCodici hides every code view, even for valid indices.
    if (e == nullptr || Processo().switches.nascondiCodici) return "";
    // The view ends before the first '#', so "AB12#3" gives "AB12"; a code without '#' stays
    // whole, since find returns npos.
    AssegnaUtf8ToAnsi(m_testo, e->codice().substr(0, e->codice().find('#')));
    // The result is copied into m_buff, so it is cut to 255 bytes and survives the next Ansi or
    // Utf8 call.
    return NelBuffer(m_testo);
  });
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::Azioni(int32_t i) {
  return Protetto("Azioni", "", [&] {
    TCodiceListino* e = CodiceListino(i);
    return e ? Ansi(e->azioni()) : "";
  });
}

template <typename I>
int32_t ROVAN_STDCALL TRovanCodiciBase<I>::IdListino(int32_t i) {
  TCodiceListino* e = CodiceListino(i);
  return e ? e->m_id_listino : -1;
}

template <typename I>
int32_t ROVAN_STDCALL TRovanCodiciBase<I>::IdLinguetta(int32_t i) {
  TCodiceListino* e = CodiceListino(i);
  // The value is also -1 for an entry that no search placed on a tab, which is the entry's
  // default.
  return e ? e->m_IdLinguetta : -1;
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::Traduzione(int32_t i, int32_t IdLingua) {
  return Protetto("Traduzione", "", [&] {
    TCodiceListino* e = CodiceListino(i);
    if (e == nullptr) return "";
    // Language 0 is the base-language description and 1 to 10 are the translations; any other
    // value gives an empty string. Both go into m_buff with no code-page conversion.
    if (IdLingua == 0) return NelBuffer(e->descrizioneOri());
    if (IdLingua >= 1 && IdLingua <= 10) return NelBuffer(e->traduzione(IdLingua));
    return "";
  });
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::Attributo(int32_t i) {
  return Protetto("Attributo", "", [&] {
    TCodiceListino* e = CodiceListino(i);
    return e ? Ansi(e->attributo()) : "";
  });
}

template <typename I>
int32_t ROVAN_STDCALL TRovanCodiciBase<I>::IsGenerico(int32_t i) {
  TCodiceListino* e = CodiceListino(i);
  return e && e->m_isgenerico ? 1 : 0;
}

template <typename I>
double ROVAN_STDCALL TRovanCodiciBase<I>::Prezzo(int32_t i) {
  TCodiceListino* e = CodiceListino(i);
  return e ? e->m_prezzo : 0;
}

template <typename I>
void ROVAN_STDCALL TRovanCodiciBase<I>::SettaPrezzo(int32_t i, double prz) {
  // An index out of range is ignored, and the price is kept only in the entry, not in the engine
  // code.
  if (TCodiceListino* e = CodiceListino(i)) e->m_prezzo = prz;
}

template <typename I>
int32_t ROVAN_STDCALL TRovanCodiciBase<I>::IsFendrix(int32_t i) {
  TCodiceListino* e = CodiceListino(i);
  return e && e->m_isfendrix ? 1 : 0;
}

template <typename I>
const char* ROVAN_STDCALL TRovanCodiciBase<I>::Filtro(int32_t i) {
  return Protetto("Filtro", "", [&] {
    TCodiceListino* e = CodiceListino(i);
    return e ? Ansi(e->filtro()) : "";
  });
}

// The members are defined only in this file, so both interface variants are instantiated here.
template class TRovanCodiciBase<IRovanCodici>;
template class TRovanCodiciBase<IRovanCodiciGenerici>;

// ---- Generic data ---------------------------------------------------------------------------------------

TRovanCodiciGenerici::TRovanCodiciGenerici(std::function<std::optional<int>()> linguaAttiva)
    : TRovanCodiciBase(std::move(linguaAttiva)), m_rovanfiltri(TRovanFiltri::Crea()) {
  // Together with the reference Crea returns, this makes the two references the destructor gives
  // back.
  m_rovanfiltri->AddRef();
}

TRovanCodiciGenerici::~TRovanCodiciGenerici() {
  // Both references are the list's own (the host receives the filters without one), so both go.
  m_rovanfiltri->Release();
  m_rovanfiltri->Release();
}

namespace {

// The generic characteristic IdCaratt of an entry, or null.
TNavCaratt* CarattGen(TCodiceListino* e, int32_t idCaratt) {
  // A null at any step (no entry, no data module, no such characteristic) gives null.
  TListaCarattGenerici* lista = e != nullptr ? e->FiltriGenerici() : nullptr;
  return lista != nullptr ? lista->GetCaratt(idCaratt) : nullptr;
}

}  // namespace

int32_t ROVAN_STDCALL TRovanCodiciGenerici::ContaCarattGen(int32_t IdCodice) {
  return Protetto("ContaCarattGen", 0, [&] {
    TCodiceListino* e = CodiceListino(IdCodice);
    // This may be the call that first creates the entry's characteristic list, through
    // FiltriGenerici.
    TListaCarattGenerici* lista = e != nullptr ? e->FiltriGenerici() : nullptr;
    return lista != nullptr ? lista->Conta() : 0;
  });
}

int32_t ROVAN_STDCALL TRovanCodiciGenerici::ContaValoriGen(int32_t IdCodice, int32_t IdCaratt) {
  return Protetto("ContaValoriGen", 0, [&] {
    TNavCaratt* c = CarattGen(CodiceListino(IdCodice), IdCaratt);
    return c != nullptr ? c->Conta() : 0;
  });
}

const char* ROVAN_STDCALL TRovanCodiciGenerici::DescrizioneCarattGen(int32_t IdCodice, int32_t IdCaratt,
                                                                    int32_t IdTraduzione) {
  return Protetto("DescrizioneCarattGen", "", [&] {
    TNavCaratt* c = CarattGen(CodiceListino(IdCodice), IdCaratt);
    // Characteristic and value descriptions go out as UTF-8 through m_testo.
    return c != nullptr ? Utf8(c->Descrizione(IdTraduzione)) : "";
  });
}

const char* ROVAN_STDCALL TRovanCodiciGenerici::DescrizioneValoreGen(int32_t IdCodice, int32_t IdCaratt,
                                                                    int32_t IdValore, int32_t IdTraduzione) {
  return Protetto("DescrizioneValoreGen", "", [&] {
    TNavCaratt* c = CarattGen(CodiceListino(IdCodice), IdCaratt);
    TNavValore* v = c != nullptr ? c->GetValore(IdValore) : nullptr;
    return v != nullptr ? Utf8(v->Descrizione(IdTraduzione)) : "";
  });
}

// There is no AddRef here: the pointer stays valid while this list lives, unless the host takes a
// reference of its own.
IRovanFiltri* ROVAN_STDCALL TRovanCodiciGenerici::GetFiltri() { return m_rovanfiltri; }

}  // namespace rovan
