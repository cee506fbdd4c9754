// The current tab, the code iteration through which code lists are built, value filters across the views,
// the filter lists handed to the host, code search and counting.
#include <algorithm>

#include "engine/UFiltri.h"
#include "engine/URovanCodici.h"
#include "engine/gestore.h"
#include "hostlink/process_state.h"
#include "platform/utf8_text.h"
#include "storage/schema.h"
#include "storage/sql_quote.h"

namespace rovan {

// Holds the engine's current tab and walks its codes for the host, searches codes and applies
// value filters. settaAtt picks the tab: a leading "!" on the external filter marks it as
// exclusion, ids 100000–199999 name temporary tabs and 200000–299999 favourite tabs (200007 gives
// favourite tab 7), and any other id is looked up in the view tree. Iteration needs the call order
// iteraStartAtt, then iteraOKAtt before each iteraAtt, all sharing the cursor m_AttualeCodId.
// Filter changes go to every primary view inside a PassataFiltri, which keeps CodiciConValore's
// answers cached for the operation. FindCodici walks leaf views depth first and stops at the
// search limit.
void TGestore::settaAtt(int idP, int idS, const std::string& filtrodaesterno) {
  m_FiltroEsterno = filtrodaesterno;
  m_InclusoFiltroEsterno = true;
  if (!m_FiltroEsterno.empty() && m_FiltroEsterno[0] == '!') {
    m_FiltroEsterno.erase(0, 1);
    m_InclusoFiltroEsterno = false;
  }
  // A secondary id, when given (non-negative), wins over the primary one.
  const int id = idS >= 0 ? idS : idP;
  m_AttualeIsTemporanea = id > 99999 && id < 200000;
  m_AttualeIsPreferita = id >= 200000 && id <= 299999;
  if (m_AttualeIsTemporanea || m_AttualeIsPreferita) {
    m_AttualeLinguettaId = id - (m_AttualeIsTemporanea ? 100000 : 200000);
    // The view pointers are left as they were; ListaAttuale takes priority over them in every
    // iteration method.
    return;
  }
  getLinguettaPerId(id, m_pAttualePri, m_pAttualeSec);
}

const TLinguetteTemporanee* TGestore::ListaAttuale() const {
  if (m_AttualeIsTemporanea) return m_LinguetteTemporanee.get();
  if (m_AttualeIsPreferita) return m_linguettePreferiti.get();
  return nullptr;
}

// These accessors give -1 when there is no current view; the secondary ones also need a current
// primary.
int TGestore::CarPriAtt() const { return m_pAttualePri ? m_pAttualePri->m_Car : -1; }
int TGestore::ValPriAtt() const { return m_pAttualePri ? m_pAttualePri->m_Val : -1; }
int TGestore::CarSecAtt() const { return m_pAttualePri && m_pAttualeSec ? m_pAttualeSec->m_Car : -1; }
int TGestore::ValSecAtt() const { return m_pAttualePri && m_pAttualeSec ? m_pAttualeSec->m_Val : -1; }

// Searches the primaries by m_Index, not through the tab index; all four outputs stay -1 for an
// unknown idP, and the secondary pair stays -1 when TrovaSec finds no idS.
void TGestore::getCodiciAtt(int idP, int idS, int& carP, int& valP, int& carS, int& valS) const {
  carP = valP = carS = valS = -1;
  for (const auto& p : m_primarie) {
    if (p->m_Index != idP) continue;
    carP = p->m_Car;
    valP = p->m_Val;
    if (const TVistiSec* s = p->TrovaSec(idS)) {
      carS = s->m_Car;
      valS = s->m_Val;
    }
    return;
  }
}

// Must run before iteraOKAtt and iteraAtt. For the view tree, only a leaf view (one without child
// tabs) gives a code list; otherwise m_AttualeCodLista stays null and the iteration yields
// nothing.
void TGestore::iteraStartAtt(bool soloFiltriGlobali) {
  m_AttualeCodId = 0;
  m_AttualeCodLista = nullptr;
  if (ListaAttuale() != nullptr) return;
  if (m_pAttualePri == nullptr) return;
  m_SoloGlobAtt = soloFiltriGlobali;
  if (m_pAttualeSec == nullptr) {
    if (m_pAttualePri->figli().empty()) m_AttualeCodLista = &m_pAttualePri->codici();
  } else if (m_pAttualeSec->figli().empty()) {
    m_AttualeCodLista = &m_pAttualeSec->codici();
  }
}

// Moves the cursor to the next code that IsVisibilePerFiltri accepts and leaves it there, so that
// iteraAtt returns that code; false once the list is exhausted.
bool TGestore::iteraOKAtt() {
  std::string log;
  if (const TLinguetteTemporanee* lista = ListaAttuale()) {
    // Missing entries (a tab with child tabs, an id outside the list) are passed over too.
    for (; m_AttualeCodId < lista->ContaCodici(m_AttualeLinguettaId); ++m_AttualeCodId) {
      TCodMdl* cm = lista->DammiCodice(m_AttualeLinguettaId, m_AttualeCodId);
      if (cm != nullptr && IsVisibilePerFiltri(*cm, log)) return true;
    }
    return false;
  }
  if (m_AttualeCodLista == nullptr) return false;
  // The lists copy whole codes, which lie scattered over the heap: asking for them a few steps ahead hides
  // most of the misses.
  constexpr int kAvanti = 8;
  const std::vector<TCodMdl*>& codici = m_AttualeCodLista->items();
  const int n = static_cast<int>(codici.size());
  for (; m_AttualeCodId < n; ++m_AttualeCodId) {
    // Preloads the code eight places ahead of the one being tested.
    if (m_AttualeCodId + kAvanti < n) codici[static_cast<size_t>(m_AttualeCodId + kAvanti)]->PrecaricaTutto();
    if (IsVisibilePerFiltri(*codici[static_cast<size_t>(m_AttualeCodId)], log)) return true;
  }
  return false;
}

// Returns the code under the cursor and steps past it. For temporary and favourite lists
// isVisPerFiltro is always true; for views it is the code's m_Visible flag. Null when no list is
// set.
TCodMdl* TGestore::iteraAtt(bool& isVisPerFiltro) {
  if (const TLinguetteTemporanee* lista = ListaAttuale()) {
    isVisPerFiltro = true;
    return lista->DammiCodice(m_AttualeLinguettaId, m_AttualeCodId++);
  }
  isVisPerFiltro = false;
  TCodMdl* cm = m_AttualeCodLista ? m_AttualeCodLista->DammiElemento(m_AttualeCodId++) : nullptr;
  if (cm != nullptr) isVisPerFiltro = cm->m_Visible;
  return cm;
}

// Gives an empty string once every primary has been returned.
std::string TGestore::iteraValoriPri() {
  TVistiPri* p = iteraValoriPriOgg();
  return p != nullptr ? p->getDes() : std::string();
}

// m_iteraPri is not reset here: it walks m_primarie in order from wherever it was left.
TVistiPri* TGestore::iteraValoriPriOgg() { return m_iteraPri < m_primarie.size() ? m_primarie[m_iteraPri++].get() : nullptr; }

// Keeps the answers of CodiciConValore for the length of one value-filter operation.
class TGestore::PassataFiltri {
 public:
  // A counter rather than a flag lets passes nest: only the end of the outermost one clears the
  // cache. Copying is deleted because a copy would decrement twice.
  explicit PassataFiltri(TGestore& g) : g_(g) { ++g_.m_passataFiltri; }
  ~PassataFiltri() {
    if (--g_.m_passataFiltri == 0) g_.m_codiciConValore.clear();
  }
  PassataFiltri(const PassataFiltri&) = delete;
  PassataFiltri& operator=(const PassataFiltri&) = delete;

 private:
  TGestore& g_;
};

// Within a pass each (characteristic, value) pair is queried once and later calls reuse the set.
// Outside a pass the cache is cleared first, so it never holds more than that one answer.
const TCodiciPresenti& TGestore::CodiciConValore(int car, int val) {
  auto chiave = std::make_pair(car, val);
  if (m_passataFiltri > 0) {
    if (auto it = m_codiciConValore.find(chiave); it != m_codiciConValore.end()) return it->second;
  } else {
    m_codiciConValore.clear();  // outside an operation only the latest answer is kept
  }
  TCodiciPresenti& presenti = m_codiciConValore[chiave];
  // With no main price list the set stays empty but is still prepared.
  if (TDMMain* principale = GetDMMain(0)) {
    std::unique_ptr<TQorQuery2> q = principale->GetQuery();
    q->SQL().SetText("select Codice from " + principale->GetDBAux() + "legami where CodCaratt = " + std::to_string(car) +
                     " and CodValori=" + std::to_string(val) + " order by Codice");
    q->OpenForwardOnly();
    std::string scratch;
    for (; !q->Eof(); q->Next()) presenti.Aggiungi(q->Fields(0).Value().AsStringView(scratch));
  }
  presenti.Prepara();
  return presenti;
}

// A negative codcar means the keys are found from the descriptions; false then means no key was
// found and no view's filters change.
bool TGestore::AggAttFil(int codcar, int codVal, const std::string& desCar, const std::string& desVal) {
  PassataFiltri passata(*this);
  if (codcar < 0) {
    // Keys by description, on the principal price list. A description that names nothing gives no key: a
    // key of 0 would replace the filter of that characteristic with one that hides every code.
    TDMMain* dm = GetDMMain(0);
    if (dm == nullptr) return false;
    const int lingua = dm->GetIdLingua();
    // Language 3 reads column Descr3; language 0 reads Descrizione.
    const std::string colonna = lingua > 0 ? "Descr" + std::to_string(lingua) : "Descrizione";
    // Takes the first row's Codice; nullopt when no query is available or no row matches.
    auto chiave = [&](const std::string& sql) -> std::optional<int> {
      std::unique_ptr<TQorQuery2> q = dm->GetQuery();
      if (!q) return std::nullopt;
      q->SQL().SetText(sql);
      q->Open();
      if (q->isEmpty()) return std::nullopt;
      return static_cast<int>(q->FieldByName("Codice").AsInteger());
    };
    std::optional<int> c = chiave("select Codice from " + dm->GetDBAux() + "caratt where " + colonna + " = " + QuoteLiteral(desCar));
    if (!c) return false;
    // The value is looked up only among the values of the characteristic just found.
    std::optional<int> v = chiave("select Codice from " + dm->GetDBAux() + "valori where " + colonna + " = " +
                                  QuoteLiteral(desVal) + " and Caratt=" + std::to_string(*c));
    if (!v) return false;
    codcar = *c;
    codVal = *v;
  }
  for (const auto& p : m_primarie) p->AggAttFil(codcar, codVal, desCar, desVal);
  return true;
}

void TGestore::ElAttFil(const std::string& desCar, const std::string& desVal) {
  PassataFiltri passata(*this);
  for (const auto& p : m_primarie) p->ElAttFil(desCar, desVal);
}

void TGestore::ElAttFilCod(int codcar, int codVal) {
  PassataFiltri passata(*this);
  for (const auto& p : m_primarie) p->ElAttFilCod(codcar, codVal);
}

void TGestore::ElTuttiFil() {
  for (const auto& p : m_primarie) p->ElTuttiFil();
}

// Lists only the filters applied on the current primary whose characteristic the current view (the
// secondary, when set) still has; each becomes a characteristic holding exactly its one value,
// with the description passed for both text arguments.
void TGestore::DammiFiltriSettatiAtt(TRovanFiltri& filtri) {
  if (m_pAttualePri == nullptr) return;
  TVista& vista = m_pAttualeSec != nullptr ? static_cast<TVista&>(*m_pAttualeSec) : *m_pAttualePri;
  for (const TCoppia& f : m_pAttualePri->filtriApplicati()) {
    if (!vista.IsFiltroPresente(f.c)) continue;
    TCodiceCaratt* c = filtri.Aggiungi(f.c, f.desC, f.desC);
    c->Valori().m_iscaratt = false;
    c->Valori().Aggiungi(f.v, f.desV, f.desV);
  }
}

// Lists every value of each characteristic in the view's filter list; nothing for an empty list, a
// missing main price list or a web price list.
void TGestore::DammiFiltriAtt(TRovanFiltri& filtri) {
  if (m_pAttualePri == nullptr) return;
  TVista& vista = m_pAttualeSec != nullptr ? static_cast<TVista&>(*m_pAttualeSec) : *m_pAttualePri;
  const std::string elenco = vista.GetElencoFiltri();
  TDMMain* dm = GetDMMain(0);
  if (elenco.empty() || dm == nullptr || dm->GetTipoListino() == TL_WEB) return;
  const int lingua = dm->GetIdLingua();
  const std::string aux = dm->GetDBAux();
  std::string sql = "select c.Codice as codcar , c.Descrizione as descar , v.Codice as codval, v.Descrizione as desval ";
  if (lingua > 0) {
    const std::string n = std::to_string(lingua);
    sql += " , c.Descr" + n + " as DescrLinguaCar, v.Descr" + n + " as DescrLinguaVal ";
  }
  // Rows come sorted by characteristic, then by value order, so the loop starts a new
  // characteristic entry each time codcar changes.
  sql += " from " + aux + "caratt c inner join " + aux + "valori v on c.Codice = v.Caratt where c.Codice in (" +
         elenco + ") order by c.Codice, v.Ordine";
  std::unique_ptr<TQorQuery2> q = dm->GetQuery();
  q->SQL().SetText(sql);
  q->Open();
  TCodiceCaratt* attuale = nullptr;
  int codcarPrecedente = 0;
  // The language text falls back to the base description when it is empty or the language is 0.
  auto lingue = [&](const char* colonna, const std::string& base) {
    if (lingua == 0) return base;
    std::string t = q->FieldByName(colonna).AsString();
    return t.empty() ? base : t;
  };
  for (; !q->Eof(); q->Next()) {
    const int codcar = static_cast<int>(q->FieldByName("codcar").AsInteger());
    if (attuale == nullptr || codcar != codcarPrecedente) {
      const std::string descar = q->FieldByName("descar").AsString();
      attuale = filtri.Aggiungi(codcar, descar, lingue("DescrLinguaCar", descar));
      attuale->Valori().m_iscaratt = false;
      codcarPrecedente = codcar;
    }
    const std::string desval = q->FieldByName("desval").AsString();
    attuale->Valori().Aggiungi(static_cast<int>(q->FieldByName("codval").AsInteger()), desval,
                               lingue("DescrLinguaVal", desval));
  }
}

// Finds codes equal to codiceView or starting with codiceView + "#": "AB" matches "AB" and "AB#2"
// but not "ABC". With idCampoUser from 1 to 5, the code's user field must also equal valore. A
// codiceView with more characters than kLunghezzaCodice gives nothing.
std::vector<std::string> TGestore::CercaCodiciCancelletto(const std::string& codiceView, int idCampoUser,
                                                          const std::string& valore) const {
  std::vector<std::string> trovati;
  if (Utf8Length(codiceView) > static_cast<size_t>(schema::kLunghezzaCodice)) return trovati;
  const std::string variante = codiceView + "#";
  for (const auto& p : m_primarie) {
    for (const TCodMdl* cm : p->codici().items()) {
      const std::string_view c = cm->cod();
      if (c != codiceView && c.substr(0, variante.size()) != variante) continue;
      if (idCampoUser >= 1 && idCampoUser <= 5 && cm->user(idCampoUser) != valore) continue;
      trovati.emplace_back(c);
    }
  }
  return trovati;
}

// Pattern throws std::invalid_argument on an unclosed bracket, before any state changes. m_SuDes
// is read later by VisitaRicerca and Corrisponde.
void TGestore::FindCodici(TRovanCodici& codiciTrovati, const std::string& impronta, bool suDescrizione) {
  const Pattern pattern(impronta);
  m_Impronta = impronta;
  m_SuDes = suDescrizione;
  Ricerca ricerca{pattern, codiciTrovati, {}};
  for (const auto& p : m_primarie)
    if (!VisitaRicerca(*p, ricerca)) break;
}

// Returns false once AggiungiTrovato reports the search limit, which ends the whole walk; only
// leaf views are searched.
bool TGestore::VisitaRicerca(TVista& vista, Ricerca& ricerca) {
  if (!vista.figli().empty()) {
    for (const auto& s : vista.figli())
      if (!VisitaRicerca(*s, ricerca)) return false;
    return true;
  }
  // First the codes that match; by code alone, the codes' texts side by side tell without reading the
  // codes. Codes lie scattered over the heap: the reads ask for them a few steps ahead, which hides most of
  // the misses (the copy of a code found reads its whole block).
  constexpr size_t kAvanti = 8;
  const std::vector<TCodMdl*>& codici = vista.codici().items();
  std::vector<size_t>& corrispondenti = ricerca.corrispondenti;
  corrispondenti.clear();
  if (m_SuDes || Processo().switches.cercaSuUser) {
    for (size_t i = 0; i < codici.size(); ++i) {
      if (i + kAvanti < codici.size()) codici[i + kAvanti]->Precarica();
      if (Corrisponde(*codici[i], ricerca.pattern)) corrispondenti.push_back(i);
    }
  } else {
    const TTestiCodici& testi = vista.codici().TestiCodici();
    for (size_t i = 0; i < testi.Count(); ++i)
      if (ricerca.pattern.Corrisponde(testi.Testo(i))) corrispondenti.push_back(i);
  }
  // Found codes are added in list order; the preload looks eight matches ahead.
  for (size_t k = 0; k < corrispondenti.size(); ++k) {
    if (k + kAvanti < corrispondenti.size()) codici[corrispondenti[k + kAvanti]]->PrecaricaTutto();
    if (!AggiungiTrovato(*codici[corrispondenti[k]], vista, ricerca.trovati)) return false;
  }
  return true;
}

// Compares the description or the code, as m_SuDes says, then user fields 1 to 5 when the search
// on them is switched on.
bool TGestore::Corrisponde(const TCodMdl& cm, const Pattern& pattern) const {
  if (pattern.Corrisponde(m_SuDes ? cm.descr() : cm.cod())) return true;
  if (!Processo().switches.cercaSuUser) return false;
  for (int i = 1; i <= 5; ++i)
    if (pattern.Corrisponde(cm.user(i))) return true;
  return false;
}

// Returns whether the search may go on; a code that is skipped returns true.
bool TGestore::AggiungiTrovato(TCodMdl& cm, TVista& vista, TRovanCodici& trovati) {
  const ContainerSwitches& opzioni = Processo().switches;
  TDMMain* dm = GetDMMain(cm.GetIdListino());
  const bool escluso = dm == nullptr || dm->m_IsFendrix;  // object libraries are excluded from all three
  const std::string& modello = FiltroModelloPer(dm);
  const bool libreria = !escluso && m_con_filtro_dll && !dm->m_EsclusoDaFiltroDll;
  const bool esteso = !escluso && m_con_filtro_esteso && !dm->m_EsclusoDaFiltroEsteso;
  // A code the extended filter rejects is dropped even when non-visible codes are searched.
  if (esteso && !OkFiltroEsteso(cm.filtro())) return true;

  bool attivo;
  if (libreria) {
    std::string attributo(cm.attributo());
    attivo = OkFiltroDaDll2(std::string(cm.filtro()), std::string(cm.filtroAux()), std::string(cm.cod()), attributo) != 0;
  } else {
    attivo = modello.empty() || OkFiltroModello(modello, cm.filtro());
  }
  // An inactive code is still listed only when cercaNonVisibili is on and its cod differs from its
  // codview.
  if (!attivo && (!opzioni.cercaNonVisibili || cm.cod() != cm.codview())) return true;
  if (IsLinguettaNascostaId(vista.id(), cm.GetIdListino())) return true;

  TCodiceListino& e = trovati.Aggiungi(cm, nullptr);
  e.m_IdLinguetta = vista.id();
  e.m_is_attivo_in_modello = attivo;
  // A massimoRicerca of 0 or less sets no limit; with 50 the search stops after the 50th code
  // found.
  return Processo().massimoRicerca <= 0 || trovati.Count() < Processo().massimoRicerca;
}

// Returns 0 for an unknown id, or for a primary that has child tabs when no secondary is given;
// totfiltrati is filled by ContaCodici.
int TGestore::ContaCodiciGes(int idP, int idS, int& totfiltrati) const {
  totfiltrati = 0;
  TVistiPri* p;
  TVistiSec* s;
  getLinguettaPerId(idS >= 0 ? idS : idP, p, s);
  if (p == nullptr || (s == nullptr && !p->figli().empty())) return 0;
  const TVista& v = s != nullptr ? static_cast<const TVista&>(*s) : *p;
  return v.ContaCodici(totfiltrati);
}

}  // namespace rovan
