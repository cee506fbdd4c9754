/*
 * Builds the price lists the host names and answers questions about the loaded tab tree: tabs by
 * id or by path, codes by exact code, and the JSON text of the tree. The constructor adds one data
 * module per connection found, its position being the price-list id, then reads the filter
 * options. Reset takes down whatever holds code pointers before the lists that own the codes. Code
 * searches go through two tables that are built on first need.
 */
#include "engine/gestore.h"

#include "engine/json_writer.h"
#include "hostlink/host_link.h"
#include "hostlink/password.h"
#include "hostlink/process_state.h"
#include "hostlink/reporting.h"
#include "platform/text_utils.h"
#include "platform/utf8_text.h"
#include "storage/schema.h"

namespace rovan {

TGestore::TGestore(bool mettiCartelleVuote) : m_MettiCartelleVuote(mettiCartelleVuote) {
  const HostLink& host = HostLink::Get();
  m_nomePreferiti = host.available() ? host.CollectionName() : "PREF";
  m_LinguetteTemporanee = std::make_unique<TLinguetteTemporanee>(*this, LIN_TEMPORANEE, "");
  m_linguettePreferiti = std::make_unique<TLinguetteTemporanee>(*this, LIN_PREFERITI, m_nomePreferiti);
  // Container mode returns before SettaFiltro, so the filter options keep their defaults.
  if (Processo().containerMode) {
    AggiungiListino(Processo().listinoAperto, "", true);
    return;
  }
  // Ids follow the aliases found, not i: with AliasListino missing, the first secondary alias
  // found becomes price list 0.
  for (int i = 0; i <= 10; ++i) {
    const std::string alias = i == 0 ? "AliasListino" : "AliasListinoSecondario" + std::to_string(i);
    const std::string testo = host.ReadText(alias).value_or("");
    if (testo.empty()) {
      if (i == 0) ScriviLog("  Alias Listino Non trovato AliasListino");
      continue;
    }
    const std::string connessione = DecodificaConnessione(host.ExpandPath(testo));
    const std::string cache = host.ReadText(alias + "_cachefile").value_or("");
    AggiungiListino(connessione, cache.empty() ? "" : host.ExpandPath(cache), false);
  }
  // Object libraries come after every database price list; empty entries are skipped.
  for (const std::string& c : Processo().objectLibraries)
    if (!c.empty()) AggiungiListino(c, "", true);
  SettaFiltro();
}

TGestore::~TGestore() { Reset(); }

void TGestore::AggiungiListino(const std::string& connessione, const std::string& fileCache, bool isFendrix) {
  auto dm = std::make_unique<TDMMain>();
  dm->SettaConnessione(connessione, static_cast<int>(m_DMMainArray.size()));
  dm->m_IsFendrix = isFendrix;
  dm->m_file_cache = fileCache;
  const HostLink& host = HostLink::Get();
  // Only the first price list added, position 0, gets the auxiliary alias.
  if (host.available() && m_DMMainArray.empty()) {
    if (std::optional<std::string> aux = host.ReadText("AliasListinoAux")) dm->SetDBAux(*aux);
  }
  m_DMMainArray.push_back(std::move(dm));
}

void TGestore::Reset() {
  // Whatever refers to the codes goes before the codes: the current tab, temporary and favourite tabs.
  m_pAttualePri = nullptr;
  m_pAttualeSec = nullptr;
  m_AttualeCodLista = nullptr;
  m_LinguetteTemporanee->Clear();
  m_linguettePreferiti->Clear();
  // The search tables hold code pointers too, so they are emptied before the views and the
  // invisible list that own the codes.
  m_IndiceTab.Svuota();
  m_IndiceInvisibili.Svuota();
  m_primarie.clear();
  m_ListaCodiciInvisibili.Clear();
  // The data modules go last, after every view built from them.
  m_DMMainArray.clear();
}

bool TGestore::ripristina_da_tab() {
  MostraMessaggio("ripristina_da_tab Obsoleta");
  return false;
}

TDMMain* TGestore::GetDMMain(int id) const {
  if (id < 0 || id >= ContaListini()) return nullptr;
  return m_DMMainArray[static_cast<size_t>(id)].get();
}

void TGestore::getLinguettaPerId(int id, TVistiPri*& pPri, TVistiSec*& pSec) const {
  pPri = nullptr;
  pSec = nullptr;
  // A primary's own id is tested before its nested tabs, and the first match in primary order
  // wins.
  for (const auto& p : m_primarie) {
    if (p->m_Index == id) {
      pPri = p.get();
      return;
    }
    if (TVistiSec* s = p->getLinguettaPerId(id)) {
      pPri = p.get();
      pSec = s;
      return;
    }
  }
}

void TGestore::getCodLinguetta(int id, int& car, int& vlr) const {
  TVistiPri* pPri;
  TVistiSec* pSec;
  getLinguettaPerId(id, pPri, pSec);
  // A nested tab wins over its primary, since for one both pointers are set.
  const TVista* v = pSec != nullptr ? static_cast<const TVista*>(pSec) : pPri;
  car = v != nullptr ? v->m_Car : -1;
  vlr = v != nullptr ? v->m_Val : -1;
}

void TGestore::getCodPadreLinguetta(int id, int& car, int& vlr, int& idPadre) const {
  car = vlr = idPadre = -1;
  TVistiPri* pPri;
  TVistiSec* pSec;
  getLinguettaPerId(id, pPri, pSec);
  if (pSec == nullptr) return;
  // A secondary directly under its primary has no secondary parent, so the primary stands as the
  // parent.
  const TVista* padre = pSec->m_PadreSec != nullptr ? static_cast<const TVista*>(pSec->m_PadreSec) : pPri;
  car = padre->m_Car;
  vlr = padre->m_Val;
  idPadre = padre->m_Index;
}

namespace {

// Splits a path at its first backslash: the head read as a number (0 when it is not one) and at most 100
// characters after it.
int TestaPath(const std::string& path, std::string& resto) {
  // Example: "12\40\7" gives 12 and the rest "40\7"; "x" gives 0 and an empty rest, so a head that
  // is not a number matches a value of 0.
  size_t p = path.find('\\');
  std::string testa = path.substr(0, p);
  resto = p == std::string::npos ? std::string() : path.substr(p + 1, 100);
  int valore = 0;
  return TryParseInt(Trim(testa), valore) ? valore : 0;
}

int IdPerPathSec(const std::vector<std::unique_ptr<TVistiSec>>& figli, const std::string& path) {
  std::string resto;
  const int testa = TestaPath(path, resto);
  for (const auto& s : figli) {
    // Only the first child with that value is followed. If the rest of the path fails below it,
    // the answer is -1, and later children with the same value are not tried.
    if (s->m_Val != testa) continue;
    return resto.empty() ? s->m_Index : IdPerPathSec(s->figli(), resto);
  }
  return -1;
}

}  // namespace

int TGestore::getIdLinguettaPerKalvor(const std::string& path) const {
  std::string resto;
  const int testa = TestaPath(path, resto);
  for (const auto& p : m_primarie) {
    if (p->m_Val != testa) continue;
    return resto.empty() ? p->m_Index : IdPerPathSec(p->figli(), resto);
  }
  return -1;
}

std::string TGestore::GetPathLinguetta(int id) const {
  TVistiPri* pPri;
  TVistiSec* pSec;
  getLinguettaPerId(id, pPri, pSec);
  if (pSec != nullptr) return pSec->GetPathLinguetta();
  return pPri != nullptr ? std::to_string(pPri->m_Val) : std::string();
}

void TGestore::AggiornaDatiCodice(std::string_view cod, std::string_view descr, std::string_view filtro,
                                  std::string_view filtroAux, const TUser& user, std::string_view azioni,
                                  const TTraduzioni& trad, std::string_view attributo, bool isGenerico) {
  for (const auto& p : m_primarie)
    p->AggiornaDatiCodice(cod, descr, filtro, filtroAux, user, azioni, trad, attributo, isGenerico);
}

TCodMdl* TGestore::CercaCodice(std::string_view cod, bool suInvisibili) const {
  // A code this long cannot be stored, so the answer is null without building either table.
  if (Utf8Length(cod) > static_cast<size_t>(schema::kLunghezzaCodice)) return nullptr;  // characters, not bytes
  PreparaIndici();
  // Tab codes are searched before the invisible ones, as a scan in that order would find them.
  if (TCodMdl* cm = m_IndiceTab.Trova(cod)) return cm;
  return suInvisibili ? m_IndiceInvisibili.Trova(cod) : nullptr;
}

void TGestore::PreparaIndici() const {
  // The tables give what a scan of the primary views in order, then of the invisible codes, would find.
  if (!m_IndiceTab.Costruito()) {
    std::vector<const std::vector<TCodMdl*>*> liste;
    for (const auto& p : m_primarie) liste.push_back(&p->codici().items());
    m_IndiceTab.Costruisci(liste);
  }
  if (!m_IndiceInvisibili.Costruito()) m_IndiceInvisibili.Costruisci({&m_ListaCodiciInvisibili.items()});
}

namespace {

// The codes the JSON text lists under a view and below it: those of the views without children.
size_t CodiciNelJson(const TVista& vista) {
  // Only views without children list codes in the JSON text; a parent counts only through its
  // descendants.
  if (vista.figli().empty()) return vista.codici().items().size();
  size_t n = 0;
  for (const auto& s : vista.figli()) n += CodiciNelJson(*s);
  return n;
}

}  // namespace

void TGestore::ScriviGestJson(JsonLines& lista) const {
  constexpr size_t kByteStimatiPerCodice = 512;  // the members of a code take some 400 bytes
  size_t codici = 0;
  for (const auto& p : m_primarie) codici += CodiciNelJson(*p);
  // Room is reserved up front so the text grows without repeated reallocation; for example, 2000
  // codes reserve 1024000 bytes.
  lista.Riserva(codici * kByteStimatiPerCodice);
  lista.Riga("{");
  lista.Riga("\"primaria\":");
  lista.Riga("[");
  for (size_t i = 0; i < m_primarie.size(); ++i) {
    // A comma line goes between primary views, never after the last one.
    if (i > 0) lista.Riga(",");
    m_primarie[i]->ScriviJson(lista);
  }
  lista.Riga("]");
  lista.Riga("}");
}

}  // namespace rovan
