/*
 * Resolves families of generic and specific codes. A tag text or a generic code's links of the
 * group "GENERICI" become a list of characteristics and values. That list drives one SQL query
 * that intersects one select per characteristic over "legami"; the codes found can receive their
 * own generic data, which also feeds the list's filter list. Every slot here first asks
 * ListinoGenerici, which gives price list 0 only when generics are enabled. Tags that name the
 * appliances description take their entries from the Ravade library's catalogue instead of the
 * database, and that library also sets prices on a list the host hands back.
 */
#include "container/generici.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "engine/ItfRavade.h"
#include "engine/UFiltri.h"
#include "engine/UGenerici.h"
#include "engine/URovanCodici.h"
#include "engine/gestore.h"
#include "engine/ravade_library.h"
#include "hostlink/boundary.h"
#include "hostlink/host_link.h"
#include "platform/code_page.h"
#include "platform/text_utils.h"
#include "plugin/rovan_container.h"

namespace rovan {
namespace {

// The description that marks a tag as one of appliances, which the generic-price library's catalogue
// substitutes.
constexpr std::string_view kElettrodomestici = "ELDOM";

// Adds an entry's generic characteristic and value to the list's filter list, each once.
void AggiungiAiFiltri(TRovanFiltri& filtri, const TNavCaratt& caratt, const TNavValore& valore) {
  // The characteristic is looked up before it is added, so entries sharing a characteristic
  // produce one filter characteristic. A newly added one has m_iscaratt cleared on its value list
  // before any value goes in.
  TCodiceCaratt* c = filtri.TrovaCodice(caratt.m_Codice);
  if (c == nullptr) {
    c = filtri.Aggiungi(caratt.m_Codice, caratt.m_DescrizioneOri, caratt.m_DescrizioneLingua);
    c->Valori().m_iscaratt = false;
  }
  // A value is added only under its own characteristic and only once: two entries both carrying
  // 7=701 leave characteristic 7 holding the single value 701.
  if (c->Valori().TrovaCodice(valore.m_Codice) == nullptr)
    c->Valori().Aggiungi(valore.m_Codice, valore.m_DescrizioneOri, valore.m_DescrizioneLingua);
}

// Reads, for each entry, its characteristics and values of the group "GENERICI".
void MettiCarattGeneriche(TDMMain& dm, const std::vector<TCodiceListino*>& voci, TRovanFiltri& filtri) {
  // The query is built once and reopened for each entry; closing it before the parameter changes
  // makes each pass read only that entry's rows.
  std::unique_ptr<TQorQuery2> q = dm.GetQuery();
  q->SQL().Add("  select l.CodCaratt, l.CodValori from legami l ");
  q->SQL().Add("\tjoin caratt c on c.Codice = l.CodCaratt");
  q->SQL().Add("\tjoin gruppi g on g.Descrizione = 'GENERICI' and c.Gruppo = g.Codice");
  q->SQL().Add(" where l.Codice = :Codice");
  for (TCodiceListino* voce : voci) {
    // Created now, while the data module is there: the host may keep the list longer than the engine.
    TListaCarattGenerici* proprie = voce->FiltriGenerici();
    q->Close();
    q->SetParamByName("Codice", std::string(voce->codice()), ftString);
    q->Open();
    for (; !q->Eof(); q->Next()) {
      // A null from AddCaratt or AddValore skips the row, so the filter list only gains pairs that
      // the entry's own list accepted.
      TNavCaratt* caratt = proprie->AddCaratt(static_cast<int>(q->Fields(0).AsInteger()));
      TNavValore* valore = caratt != nullptr ? caratt->AddValore(static_cast<int>(q->Fields(1).AsInteger())) : nullptr;
      if (valore != nullptr) AggiungiAiFiltri(filtri, *caratt, *valore);
    }
  }
}

// A text of a wide buffer of the library, up to its terminator or the buffer's end, in UTF-8.
std::string DaWide(const char16_t* buffer) {
  size_t n = 0;
  while (n < static_cast<size_t>(kRavadeTestoWideSize) && buffer[n] != u'\0') ++n;
  return Utf16LeToUtf8(std::string_view(reinterpret_cast<const char*>(buffer), n * sizeof(char16_t)));
}

// Appends the appliances of the library's catalogue whose category is the description of one of the tag's
// values: code, description and price, of price list 0 and without generic data.
void AggiungiElettrodomestici(IRodedovaRavade& ravade, const TListaCarattGenerici& tag, TRovanCodiciGenerici& lista) {
  // Every index from 0 to conta - 1 is asked; an index whose call does not return 1 is skipped
  // without stopping the loop.
  const int32_t conta = ravade.ContaElettrodomestici();
  for (int32_t i = 0; i < conta; ++i) {
    // The buffers are zeroed on each pass, so text left by the previous appliance never shows up
    // in the next one.
    char codice[kRavadeCodiceSize] = {};
    char16_t descrizione[kRavadeTestoWideSize] = {};
    char16_t categoria[kRavadeTestoWideSize] = {};
    double prezzo = 0;
    if (ravade.DammiElettrodomestico(i, codice, descrizione, &prezzo, categoria) != 1) continue;
    // The category is trimmed before it is compared with the descriptions of the tag's values.
    if (!tag.HaValore(Trim(DaWide(categoria)))) continue;
    TCodMdl::Testi testi{};
    // The code buffer holds narrow ANSI text; strnlen bounds it by the buffer size even when no
    // terminator was written.
    const std::string cod = AnsiToUtf8(std::string_view(codice, strnlen(codice, sizeof codice)));
    const std::string des = DaWide(descrizione);
    testi[TCodMdl::Cod] = cod;
    testi[TCodMdl::Descr] = testi[TCodMdl::DescrizioneOri] = des;
    // The entry gets no data module, so it carries no generic data, and its price is the
    // catalogue's.
    lista.Aggiungi(*TCodMdl::Crea(0, testi), nullptr).m_prezzo = prezzo;
  }
}

}  // namespace

// Field k is read until an empty one: "7=701;8=801" gives characteristic 7 with value 701, then 8
// with 801, and stops at k = 2. "7=701;;8=801" stops at the empty second field, so 8 is never
// read.
std::unique_ptr<TListaCarattGenerici> ListaDaTag(TDMMain& dm, std::string_view tag) {
  auto lista = std::make_unique<TListaCarattGenerici>(dm);
  for (int k = 0;; ++k) {
    const std::string_view campo = FieldView(tag, ';', k);
    if (campo.empty()) break;
    TNavCaratt* caratt = lista->AddCaratt(FieldInt(campo, '=', 0));
    // A value is added only when its characteristic was accepted.
    if (caratt != nullptr) caratt->AddValore(FieldInt(campo, '=', 1));
  }
  return lista;
}

int TrovaCodiciGenericiPerCaratt(const TGestore& g, TDMMain& dm, const TListaCarattGenerici& listaCaratt,
                                 bool trovaGenerici, bool mettiDistinctCaratt, TRovanCodiciGenerici& retcodici) {
  if (listaCaratt.Conta() == 0) return 0;
  std::string sql;
  for (const auto& caratt : listaCaratt.m_ListaCaratt) {
    // No code carries a value that does not exist; and "in ()" is not a query.
    if (caratt->Conta() == 0) return retcodici.Count();
    std::string valori;
    // The value keys are joined by commas: values 701 and 702 give "701,702".
    for (const auto& v : caratt->m_ListaValori) valori += (valori.empty() ? "" : ",") + std::to_string(v->m_Codice);
    // Each characteristic adds one select, and "intersect" keeps only codes found by all of them.
    // For example, "... in (701,702) intersect ... in (801)" finds codes linked to 701 or 702 and
    // also to 801.
    if (!sql.empty()) sql += " intersect ";
    sql += " select l.Codice from legami l where l.CodValori  in (" + valori + ")";
  }
  std::unique_ptr<TQorQuery2> q = dm.GetQuery();
  // Without a query nothing is added, and the count returned is the one the list already had.
  if (q == nullptr) return retcodici.Count();
  q->SQL().SetText(sql);
  q->OpenForwardOnly();
  std::vector<TCodiceListino*> presi;
  for (; !q->Eof(); q->Next()) {
    const TCodMdl* cm = g.CercaCodice(q->Fields(0).AsString(), true);
    // Codes unknown to the engine are skipped, as are those whose generic flag differs from
    // trovaGenerici.
    if (cm == nullptr || cm->m_isgenerico != trovaGenerici) continue;
    // Only a list with generic data keeps the data module, and only while it is filled.
    TCodiceListino& voce = retcodici.Aggiungi(*cm, mettiDistinctCaratt ? &dm : nullptr);
    // Prices start at 0; for appliance lists, AggiornaPrezziGenerici lets the library set them
    // later.
    voce.m_prezzo = 0;
    presi.push_back(&voce);
  }
  q->Close();
  // Generic data is read only after the search query is closed, through the entries collected in
  // presi.
  if (mettiDistinctCaratt) MettiCarattGeneriche(dm, presi, retcodici.filtri());
  return retcodici.Count();
}

std::string CalcolaForchettaPrezzi(IRovanCodici& codici) {
  double minimo = 10000, massimo = 0;
  for (int32_t i = 0; i < codici.Count(); ++i) {
    const double prezzo = codici.Prezzo(i);
    // Written as !(prezzo > 0.1), the test skips NaN as well as prices of 0.1 or less. Prices 0,
    // 12.5 and 99 give minimum 12.5 and maximum 99, so the result is "12.50 99.00".
    if (!(prezzo > 0.1)) continue;
    minimo = std::min(minimo, prezzo);
    massimo = std::max(massimo, prezzo);
  }
  // Two decimals with "." whatever the locale.
  auto testo = [](double v) {
    char buffer[64];
    // to_chars in fixed format writes two decimals without a locale; 64 characters leave room for
    // any double at this precision.
    const auto fine = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2).ptr;
    return std::string(buffer, fine);
  };
  return testo(minimo) + " " + testo(massimo);
}

std::string TestoCodiciCancelletto(const TGestore& g, const std::string& codiceVis, int idCampoUser,
                                   const std::string& valoreFiltro) {
  return CommaText(g.CercaCodiciCancelletto(codiceVis, idCampoUser, valoreFiltro));
}

// ---- The container's slots ------------------------------------------------------------------------------

TDMMain* TRovanContainer::ListinoGenerici() const {
  // The result is null when there is no engine, no price list 0 or generics are disabled.
  TDMMain* dm = m_Gestore ? m_Gestore->GetDMMain(0) : nullptr;
  return dm != nullptr && dm->IsGenericiEnabled() ? dm : nullptr;
}

Rif<TRovanCodiciGenerici> TRovanContainer::CodiciLegatiSpecifici(const std::string& tag) {
  TDMMain* dm = ListinoGenerici();
  if (dm == nullptr) return nullptr;
  // The list takes LinguaPerListe rather than the container, so it can still be asked for a
  // language after the container is gone.
  Rif<TRovanCodiciGenerici> lista(new TRovanCodiciGenerici(LinguaPerListe()));
  const std::unique_ptr<TListaCarattGenerici> caratt = ListaDaTag(*dm, tag);
  if (caratt->HaValore(std::string(kElettrodomestici))) {
    // When no library is available, an appliance tag yields an empty list rather than null.
    if (RavadeRef ravade = DammiRavade()) AggiungiElettrodomestici(*ravade, *caratt, *lista);
  } else {
    // The two false arguments look for specific codes only, without generic data.
    TrovaCodiciGenericiPerCaratt(*m_Gestore, *dm, *caratt, false, false, *lista);
  }
  return lista;
}

void* ROVAN_STDCALL TRovanContainer::GetCodiciLegatiGenerici(const char* codice) {
  return Protetto("GetCodiciLegatiGenerici", static_cast<void*>(nullptr), [&]() -> void* {
    TDMMain* dm = ListinoGenerici();
    // An unknown or specific code, or disabled generics, gives null rather than an empty list.
    const TCodMdl* cm = dm != nullptr ? TrovaCodice(codice) : nullptr;
    if (cm == nullptr || !cm->m_isgenerico) return nullptr;
    Rif<TRovanCodiciGenerici> lista(new TRovanCodiciGenerici(LinguaPerListe()));
    std::unique_ptr<TQorQuery2> q = dm->GetQuery();
    q->SQL().SetText("select  l.CodCaratt, l.CodValori from ((legami l inner join caratt c on l.CodCaratt=c.Codice)  "
                     "inner join gruppi g on  c.Gruppo = g.Codice)  where l.Codice = :Codice and "
                     "g.Descrizione = 'GENERICI'  order by l.CodCaratt");
    q->SetParamByName("Codice", std::string(cm->cod()), ftString);
    q->Open();
    // A generic code without links of the group "GENERICI" gives an empty list.
    if (q->Eof()) return static_cast<IRovanCodiciGenerici*>(lista.release());
    TListaCarattGenerici caratt(*dm);
    TNavCaratt* attuale = nullptr;
    // The rows are ordered by CodCaratt, so consecutive rows share one characteristic node. Rows
    // (7,701), (7,702), (8,801) give characteristic 7 with 701 and 702, then 8 with 801. The
    // attuale test makes the first row create its node, whatever precedente holds.
    for (int precedente = 0; !q->Eof(); q->Next()) {
      const int codCaratt = static_cast<int>(q->Fields(0).AsInteger());
      if (attuale == nullptr || codCaratt != precedente) attuale = caratt.AddCaratt(codCaratt);
      precedente = codCaratt;
      if (attuale != nullptr) attuale->AddValore(static_cast<int>(q->Fields(1).AsInteger()));
    }
    // The call looks for codes with the generic flag that match every characteristic of this code;
    // each found code gets its own generic data, and the list gets its filter list.
    TrovaCodiciGenericiPerCaratt(*m_Gestore, *dm, caratt, true, true, *lista);
    return static_cast<IRovanCodiciGenerici*>(lista.release());
  });
}

void* ROVAN_STDCALL TRovanContainer::GetCodiciLegatiSpecifici(const char* tag) {
  return Protetto("GetCodiciLegatiSpecifici", static_cast<void*>(nullptr), [&]() -> void* {
    // The ANSI tag is converted to UTF-8 before it is parsed; releasing the reference hands it to
    // the host.
    return static_cast<IRovanCodiciGenerici*>(CodiciLegatiSpecifici(AnsiToUtf8(Testo(tag))).release());
  });
}

int32_t ROVAN_STDCALL TRovanContainer::GetTipoSostGenerici(const char* tag, const char* scod) {
  return Protetto("GetTipoSostGenerici", 0, [&] {
    TDMMain* dm = ListinoGenerici();
    if (dm == nullptr) return 0;
    // The results are: 0 when generics are off, 1 for a tag that does not name appliances, and 2
    // for an appliance tag, even when the library is missing or gives no substitution.
    if (!ListaDaTag(*dm, AnsiToUtf8(Testo(tag)))->HaValore(std::string(kElettrodomestici))) return 1;
    if (RavadeRef ravade = DammiRavade()) {
      std::vector<char> testo(kRavadeSostituzioneSize, '\0');
      if (ravade->DammiSostituzione(Testo(scod), testo.data()) == 1) {
        testo.back() = '\0';  // whatever the library wrote, the text ends within the buffer
        // The library's ANSI text reaches the host variable "CMP_GENERIC_ELDOM" in UTF-8.
        HostLink::Get().WriteText("CMP_GENERIC_ELDOM", AnsiToUtf8(testo.data()));
      }
    }
    return 2;
  });
}

void ROVAN_STDCALL TRovanContainer::AggiornaPrezziGenerici(const char* Fascia, void* codici) {
  ProtettoVoid("AggiornaPrezziGenerici", [&] {
    // Without a list or enabled generics the call does nothing.
    if (codici == nullptr || ListinoGenerici() == nullptr) return;
    // The host hands back a list it received from this container.
    if (RavadeRef ravade = DammiRavade()) ravade->SettaPrezzi(Testo(Fascia), static_cast<IRovanCodici*>(codici));
  });
}

const char* ROVAN_STDCALL TRovanContainer::GetCompostiCancelletto(const char* codice_vis, int32_t IdCampoUser,
                                                                  const char* valore_filtro) {
  return Protetto("GetCompostiCancelletto", "", [&]() -> const char* {
    // The text lives in a member, so the returned pointer stays valid until the next call clears
    // it; clearing first makes a missing engine return "".
    m_testoCancelletto.clear();
    if (m_Gestore)
      m_testoCancelletto = Utf8ToAnsi(TestoCodiciCancelletto(*m_Gestore, AnsiToUtf8(Testo(codice_vis)), IdCampoUser,
                                                             AnsiToUtf8(Testo(valore_filtro))));
    return m_testoCancelletto.c_str();
  });
}

}  // namespace rovan
