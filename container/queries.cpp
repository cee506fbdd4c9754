// The read side of the container: the tab tree handed to the host, code lists, search, filters, items,
// pictures, languages and display attributes. Each operation converts the host's ANSI arguments, calls the
// navigation engine or a data module, and hands the result back as an interface, a blob or a text.
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/UAttributi.h"
#include "engine/UFiltri.h"
#include "engine/URovanCodici.h"
#include "engine/gestore.h"
#include "engine/json_writer.h"
#include "hostlink/boundary.h"
#include "hostlink/host_link.h"
#include "hostlink/process_state.h"
#include "hostlink/riferimento.h"
#include "pictures/ImageDB.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/system_paths.h"
#include "platform/text_utils.h"
#include "plugin/UBlobKalvor.h"
#include "plugin/rovan_container.h"
#include "storage/item_pictures.h"
#include "storage/sql_quote.h"
#include "web/item_picture.h"

namespace rovan {
namespace {

// Copies text and its terminating zero into a host buffer (the host provides the room).
void ScriviBuffer(char* buffer, const std::string& testo) {
  // A null buffer receives nothing; otherwise size + 1 bytes are copied, including the terminator.
  if (buffer != nullptr) std::memcpy(buffer, testo.c_str(), testo.size() + 1);
}

// A value filter on every primary view (keys looked up by description when codcar is negative). The slots
// have no result: descriptions that name nothing, which leave the filters as they were, are reported in the
// host log.
void AggiungiFiltro(TGestore& g, int codcar, int codval, const char* descar, const char* desval) {
  const std::string car = AnsiToUtf8(Testo(descar)), val = AnsiToUtf8(Testo(desval));
  // AggAttFil returning false is the only failure signal, and the slots pass it on solely as a log
  // line.
  if (!g.AggAttFil(codcar, codval, car, val))
    ScriviLog("SettaFiltroAtt: caratteristica o valore non trovato, filtri invariati: " + car + " = " + val);
}

}  // namespace

// ---- Helpers --------------------------------------------------------------------------------------------

TCodMdl* TRovanContainer::TrovaCodice(const char* ansi) const {
  // The result is null when there is no engine, as well as for a code the engine does not know.
  return m_Gestore ? m_Gestore->CercaCodice(AnsiToUtf8(Testo(ansi)), true) : nullptr;
}

TDMMain* TRovanContainer::ListinoDi(const TCodMdl& cm) const {
  // The data module is chosen by the code's own price list id; the result is null without an
  // engine or for an unknown id.
  return m_Gestore ? m_Gestore->GetDMMain(cm.GetIdListino()) : nullptr;
}

int TRovanContainer::LinguaPrincipale() const {
  TDMMain* dm = m_Gestore ? m_Gestore->GetDMMain(0) : nullptr;
  // Without price list 0 the language is 0.
  return dm != nullptr ? dm->GetIdLingua() : 0;
}

std::optional<int> TRovanContainer::PosizioneLinguaHost() const {
  // nullopt separates a missing engine or module from a genuine language 0, which LinguaPrincipale
  // alone cannot do.
  if (!m_Gestore || m_Gestore->GetDMMain(0) == nullptr) return std::nullopt;
  return LinguaPrincipale();
}

std::function<std::optional<int>()> TRovanContainer::LinguaPerListe() const {
  // Only a weak_ptr to m_perLeListe is captured, so a list the host keeps after the container is
  // destroyed gets nullopt instead of reaching a dead object.
  return [contenitore = std::weak_ptr<const TRovanContainer>(m_perLeListe)]() -> std::optional<int> {
    const std::shared_ptr<const TRovanContainer> c = contenitore.lock();
    return c ? c->PosizioneLinguaHost() : std::nullopt;
  };
}

void TRovanContainer::ContaCodiciLinguetta(int32_t idPadre, int32_t id, int32_t& tot, int32_t& filtrati) const {
  // Both counts are zeroed first, so without an engine the caller reads 0 and 0.
  tot = filtrati = 0;
  if (m_Gestore) tot = m_Gestore->ContaCodiciGes(idPadre, id, filtrati);
}

// ---- Tree -----------------------------------------------------------------------------------------------

void* ROVAN_STDCALL TRovanContainer::GetRovanTree() { return GetRovanTreeExt(0); }

bool TRovanContainer::TieniNodo(TRovanTree& nodo, const TVista& vista, bool cartelleVuote) {
  // A folder view is kept when it has kept children or empty folders are allowed; a leaf view is
  // kept when its count of filtered codes is above 0, or empty folders are allowed.
  if (!vista.figli().empty()) {
    AggiungiSecondarie(nodo, vista, nodo.m_id_listino, cartelleVuote);
    return cartelleVuote || nodo.GetNumFigli() > 0;
  }
  int filtrati = 0;
  vista.ContaCodici(filtrati);
  return cartelleVuote || filtrati > 0;
}

void TRovanContainer::AggiungiSecondarie(TRovanTree& padre, const TVista& vista, int idListino, bool cartelleVuote) {
  for (const auto& s : vista.figli()) {
    // A hidden tab is skipped together with its whole subtree.
    if (m_Gestore->linguetteNascoste().IsNascosta(idListino, s->getDesOri(), s->GetPathLinguetta())) continue;
    auto nodo = std::make_unique<TRovanTree>(this, s->id(), padre.m_Index);
    nodo->m_desc = s->getDes();
    nodo->m_descrizione_ori = s->getDesOri();
    nodo->m_traduzioni = s->m_traduzioni;
    nodo->m_isfendrix = padre.m_isfendrix;
    nodo->m_id_listino = idListino;
    // TieniNodo fills the node's children before the node is judged, so the decision sees the
    // final child count.
    if (TieniNodo(*nodo, *s, cartelleVuote)) padre.m_ListaFigli.Add(std::move(nodo));
  }
}

void TRovanContainer::AggiungiTemporanee(TLinguetteTemporanee& lista) {
  TRovanTree& radice = *m_tree;
  // Nodes of the list's tabs: top-level ones at the start or at the end of the root, children appended.
  std::function<std::unique_ptr<TRovanTree>(TLinguettaTemporanea&, const TRovanTree&)> crea =
      [&](TLinguettaTemporanea& t, const TRovanTree& padre) {
        // The node id is the list's deltaLinguetta plus the tab id: a delta of 10000 and an id of
        // 3 give 10003.
        auto nodo = std::make_unique<TRovanTree>(this, lista.deltaLinguetta() + t.id(), padre.m_Index);
        nodo->m_TipoLin = lista.tipoLin();
        nodo->m_desc = nodo->m_descrizione_ori = t.m_Descrizione;
        nodo->m_isfendrix = padre.m_isfendrix;
        // Children are found by scanning the whole list for items whose padre is this tab. The
        // lambda is held in a std::function so it can call itself.
        for (int i = 0; i < lista.Count(); ++i)
          if (lista.Item(i)->padre() == &t) nodo->m_ListaFigli.Add(crea(*lista.Item(i), *nodo));
        return nodo;
      };
  std::vector<std::unique_ptr<TRovanTree>> nuovi;
  // Only tabs without a parent start here; deeper ones are reached through crea.
  for (int i = 0; i < lista.Count(); ++i)
    if (lista.Item(i)->padre() == nullptr) nuovi.push_back(crea(*lista.Item(i), radice));
  // With plInizio the new tabs go to the front of the root, keeping their order; otherwise they
  // are appended.
  if (lista.m_Posizione == plInizio) radice.m_ListaFigli.InserisciAllInizio(std::move(nuovi));
  else
    for (auto& n : nuovi) radice.m_ListaFigli.Add(std::move(n));
}

void* ROVAN_STDCALL TRovanContainer::GetRovanTreeExt(int32_t param) {
  return Protetto("GetRovanTreeExt", static_cast<void*>(nullptr), [&]() -> void* {
    // The cached tree is returned unless param is 2.
    if (m_tree && param != 2) return static_cast<IRovanTree*>(m_tree.get());
    const HostLink& host = HostLink::Get();
    const bool modoContenitore = Processo().containerMode;
    // Empty folders are kept in container mode, when param is 1, or when the host's "CMP_DEBUG"
    // exceeds 0.5.
    const bool cartelleVuote = modoContenitore || param == 1 || host.ReadNumber("CMP_DEBUG").value_or(0) > 0.5;
    // Reaching this line with a tree means param is 2: then only the temporary tabs are refreshed,
    // not the whole tree.
    bool completo = !m_tree || param != 2;
    if (!m_Gestore) {
      // The engine is created lazily with cartelleVuote fixed at that moment; later calls with
      // another setting do not rebuild it.
      m_Gestore = std::make_unique<TGestore>(cartelleVuote);
      ScriviLog("GetRovanTreeExt");
      m_Gestore->ripristina_da_database();
      // Favourites are loaded only outside container mode; in container mode, the process's
      // language is applied to price list 0 instead.
      if (!modoContenitore) m_Gestore->linguettePreferiti().CaricaDaFile("");
      else if (TDMMain* dm = m_Gestore->GetDMMain(0)) dm->SetIdLingua(Processo().idLingua);
      completo = true;
    }
    if (completo) {
      m_tree = std::make_unique<TRovanTree>(this, -1, -1);
      for (const auto& p : m_Gestore->primarie()) {
        if (m_Gestore->linguetteNascoste().IsNascosta(p->m_IdListino, p->getDesOri(), std::to_string(p->val()))) continue;
        auto nodo = std::make_unique<TRovanTree>(this, p->id(), -1);
        nodo->m_desc = p->getDes();
        nodo->m_descrizione_ori = p->getDesOri();
        nodo->m_traduzioni = p->m_traduzioni;
        nodo->m_isfendrix = p->m_isfendrix;
        nodo->m_id_listino = p->m_IdListino;
        if (TieniNodo(*nodo, *p, cartelleVuote)) m_tree->m_ListaFigli.Add(std::move(nodo));
      }
    }
    if (!modoContenitore) {
      // Temporary nodes are removed before both lists are added again, so repeated calls do not
      // duplicate them. Temporary tabs are added before favourites.
      m_tree->m_ListaFigli.RimuoviTemporanee();
      AggiungiTemporanee(m_Gestore->linguetteTemporanee());
      AggiungiTemporanee(m_Gestore->linguettePreferiti());
    }
    return static_cast<IRovanTree*>(m_tree.get());
  });
}

int32_t ROVAN_STDCALL TRovanContainer::apriListino(char* nome) {
  return Protetto("apriListino", 0, [&] {
    // The name "R", in any case, drops the tree and the engine, so the call below rebuilds them
    // from the database; any other name only makes sure a tree exists. The result is always 0.
    if (m_Gestore && EqualsNoCase(Testo(nome), "R")) {
      ResetTree();
      m_Gestore.reset();
    }
    GetRovanTreeExt(0);
    return 0;
  });
}

void ROVAN_STDCALL TRovanContainer::ResetTree() {
  ProtettoVoid("ResetTree", [&] {
    ScriviLog("{ TRovanContainer.ResetTree");
    m_tree.reset();
    ScriviLog("} TRovanContainer.ResetTree");
  });
}

void ROVAN_STDCALL TRovanContainer::SalvataggioStrutturaRovan() {
  ProtettoVoid("SalvataggioStrutturaRovan", [&] {
    if (!m_Gestore) return;
    // Both the tree and the engine are dropped; the next GetRovanTreeExt rebuilds them.
    ResetTree();
    m_Gestore.reset();
  });
}

void* ROVAN_STDCALL TRovanContainer::GetRovanTreeJson() {
  return Protetto("GetRovanTreeJson", static_cast<void*>(nullptr), [&]() -> void* {
    if (!m_Gestore) return nullptr;
    JsonLines testo(JsonLines::Codifica::Utf16Le);
    m_Gestore->ScriviGestJson(testo);
    Rif<TBlobKalvor> blob(new TBlobKalvor);
    // The UTF-16LE text is moved into the blob rather than copied.
    blob->AdottaUtf16(std::move(testo.testo()));
    return static_cast<IBlob*>(blob.release());  // the host receives the one reference
  });
}

// ---- Codes and search ---------------------------------------------------------------------------------

void* ROVAN_STDCALL TRovanContainer::GetRovanCodici(int32_t idPri, int32_t idSec) { return GetRovanCodici2(idPri, idSec, ""); }

void* ROVAN_STDCALL TRovanContainer::GetRovanCodici2(int32_t idPri, int32_t idSec, const char* filtro) {
  return Protetto("GetRovanCodici2", static_cast<void*>(nullptr), [&]() -> void* {
    if (!m_Gestore) return nullptr;
    Rif<TRovanCodici> lista(new TRovanCodici(LinguaPerListe(), m_RiservaListe));
    // The tab and the text filter are set before iteration, which then walks the codes they
    // select.
    m_Gestore->settaAtt(idPri, idSec, AnsiToUtf8(Testo(filtro)));
    const bool etichette = Processo().switches.soloEtichetteValide;
    // The set of valid labels is rebuilt on every call while the switch is on, and DammiFiltriAtt
    // prunes with it.
    if (etichette) m_lista_etichette_valide.clear();
    std::string elenco;
    m_Gestore->iteraStartAtt(true);
    bool visibile = false;
    while (m_Gestore->iteraOKAtt()) {
      TCodMdl* cm = m_Gestore->iteraAtt(visibile);
      // No data module: a plain list reads no generic data, and it may outlive the engine's modules.
      if (visibile) lista->Aggiungi(*cm, nullptr);
      if (etichette) elenco += (elenco.empty() ? "" : ",") + QuoteLiteral(cm->cod());
    }
    TDMMain* principale = m_Gestore->GetDMMain(0);
    if (!elenco.empty() && principale != nullptr) {
      std::unique_ptr<TQorQuery2> q = principale->GetQuery();
      // Codes are quoted with QuoteLiteral. Each pair is stored as "characteristic|value", such as
      // "7|701".
      q->SQL().SetText("select distinct CodCaratt, CodValori from legami where Codice in (" + elenco + ")");
      q->Open();
      for (; !q->Eof(); q->Next())
        m_lista_etichette_valide.insert(std::to_string(q->Fields(0).AsInteger()) + "|" + std::to_string(q->Fields(1).AsInteger()));
    }
    return static_cast<IRovanCodici*>(lista.release());
  });
}

int32_t ROVAN_STDCALL TRovanContainer::HoAlmenoUnRovanCodici(int32_t idPri, int32_t idSec) {
  return HoAlmenoUnRovanCodici2(idPri, idSec, "");
}

int32_t ROVAN_STDCALL TRovanContainer::HoAlmenoUnRovanCodici2(int32_t idPri, int32_t idSec, const char* filtro) {
  return Protetto("HoAlmenoUnRovanCodici2", 0, [&] {
    if (!m_Gestore) return 0;
    m_Gestore->settaAtt(idPri, idSec, AnsiToUtf8(Testo(filtro)));
    m_Gestore->iteraStartAtt(false);
    // The result only says whether iteration yields a first code; no list is built.
    return m_Gestore->iteraOKAtt() ? 1 : 0;
  });
}

void* ROVAN_STDCALL TRovanContainer::FindCodici(const char* impronta, int32_t suDescrizione) {
  return Protetto("FindCodici", static_cast<void*>(nullptr), [&]() -> void* {
    if (!m_Gestore) return nullptr;
    Rif<TRovanCodici> lista(new TRovanCodici(LinguaPerListe(), m_RiservaListe));
    m_Gestore->FindCodici(*lista, Testo(impronta), suDescrizione > 0);
    return static_cast<IRovanCodici*>(lista.release());
  });
}

// The call always returns 0 and writes nothing.
int32_t ROVAN_STDCALL TRovanContainer::FindPriSec(const char*, char*, char*) { return 0; }

void ROVAN_STDCALL TRovanContainer::SettaMassimoRicerca(int32_t massimo_ric) { Processo().massimoRicerca = massimo_ric; }

int32_t ROVAN_STDCALL TRovanContainer::IsVisibilePerFiltriExp(char* codice) {
  return Protetto("IsVisibilePerFiltriExp", 0, [&] {
    TCodMdl* cm = TrovaCodice(codice);
    // The test's answer, not its reason: a code of an object library hidden by the external filter has none.
    std::string motivo;
    return cm != nullptr && m_Gestore->IsVisibilePerFiltri(*cm, motivo) ? 1 : 0;
  });
}

// ---- Filters ------------------------------------------------------------------------------------------

void* ROVAN_STDCALL TRovanContainer::DammiFiltriAtt() {
  return Protetto("DammiFiltriAtt", static_cast<void*>(nullptr), [&]() -> void* {
    if (!m_Gestore) return nullptr;
    Rif<TRovanFiltri> filtri(TRovanFiltri::Crea());
    m_Gestore->DammiFiltriAtt(*filtri);
    // The filters are pruned to the labels collected by the last GetRovanCodici2.
    if (Processo().switches.soloEtichetteValide) filtri->PotaValori(m_lista_etichette_valide);
    return static_cast<IRovanFiltri*>(filtri.release());
  });
}

void* ROVAN_STDCALL TRovanContainer::DammiFiltriSettatiAtt() {
  return Protetto("DammiFiltriSettatiAtt", static_cast<void*>(nullptr), [&]() -> void* {
    if (!m_Gestore) return nullptr;
    Rif<TRovanFiltri> filtri(TRovanFiltri::Crea());
    m_Gestore->DammiFiltriSettatiAtt(*filtri);
    return static_cast<IRovanFiltri*>(filtri.release());
  });
}

void ROVAN_STDCALL TRovanContainer::SettaFiltroAtt(const char* descar, const char* desval) {
  ProtettoVoid("SettaFiltroAtt", [&] {
    // Passing -1 and -1 makes AggiungiFiltro look the keys up by description.
    if (m_Gestore) AggiungiFiltro(*m_Gestore, -1, -1, descar, desval);
  });
}

void ROVAN_STDCALL TRovanContainer::SettaFiltroAttCod(int32_t codcar, int32_t codval, const char* descar,
                                                      const char* desval) {
  ProtettoVoid("SettaFiltroAttCod", [&] {
    if (m_Gestore) AggiungiFiltro(*m_Gestore, codcar, codval, descar, desval);
  });
}

void ROVAN_STDCALL TRovanContainer::EliminaFiltroAtt(const char* descar, const char* desval) {
  ProtettoVoid("EliminaFiltroAtt", [&] {
    if (m_Gestore) m_Gestore->ElAttFil(AnsiToUtf8(Testo(descar)), AnsiToUtf8(Testo(desval)));
  });
}

void ROVAN_STDCALL TRovanContainer::EliminaFiltroAttCod(int32_t codcar, int32_t codval) {
  ProtettoVoid("EliminaFiltroAttCod", [&] {
    if (m_Gestore) m_Gestore->ElAttFilCod(codcar, codval);
  });
}

void ROVAN_STDCALL TRovanContainer::EliminaTuttiFiltri() {
  ProtettoVoid("EliminaTuttiFiltri", [&] {
    if (m_Gestore) m_Gestore->ElTuttiFil();
  });
}

// ---- Items --------------------------------------------------------------------------------------------

int32_t ROVAN_STDCALL TRovanContainer::getAzioni(char* szCod, char* szRet) {
  return Protetto("getAzioni", 0, [&] {
    TCodMdl* cm = TrovaCodice(szCod);
    if (cm == nullptr) return 0;
    ScriviBuffer(szRet, Utf8ToAnsi(cm->azioni()));
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::queryListino(const char* szCod, const char* szCampo, char* szValore) {
  return Protetto("queryListino", 0, [&] {
    // The buffer is cleared first, so every 0 result leaves empty text.
    ScriviBuffer(szValore, "");
    TCodMdl* cm = TrovaCodice(szCod);
    if (cm == nullptr) return 0;
    const std::string campo = AnsiToUtf8(Testo(szCampo));
    auto scrivi = [&](std::string_view valore) {
      ScriviBuffer(szValore, Utf8ToAnsi(valore));
      return 1;
    };
    // Technical field names are matched exactly before any other name is tried.
    for (const char* nome : TCodMdl::NomiTecnici())
      if (campo == nome) return scrivi(cm->CampoTecnico(campo).value_or(""));
    if (campo.rfind("User", 0) == 0) {
      int n = 0;
      // Only the character after "User" is read: "User3" gives user(3), while "User9" or "User"
      // return 1 with an empty buffer.
      if (campo.size() > 4 && TryParseInt(Trim(campo.substr(4, 1)), n) && n >= 1 && n <= 5) return scrivi(cm->user(n));
      return 1;
    }
    if (campo == "Filtro") return scrivi(cm->filtro());
    if (campo == "OkFiltroDaDll") {
      std::string attributo(cm->attributo());
      return scrivi(m_Gestore->OkFiltroDaDll2(std::string(cm->filtro()), std::string(cm->filtroAux()),
                                               std::string(cm->cod()), attributo) == 1 ? "SI" : "NO");
    }
    // "SINO" always answers "SI".
    if (campo == "SINO") return scrivi("SI");
    if (campo == "Azioni") return scrivi(cm->azioni());
    if (campo == "DescrEstesa") return scrivi(cm->descr());
    // Any other name is taken as a characteristic description; web price lists, and names matching
    // no characteristic, give 0.
    TDMMain* dm = ListinoDi(*cm);
    if (dm == nullptr || dm->GetTipoListino() == TL_WEB) return 0;
    std::unique_ptr<TQorQuery2> q = dm->GetQuery();
    // The first query finds the characteristic key; the second finds the description of this
    // code's value for it.
    q->SQL().SetText("select Codice from caratt where Descrizione = " + QuoteLiteral(campo));
    q->Open();
    if (q->isEmpty()) return 0;
    const std::string chiave = std::to_string(q->Fields(0).AsInteger());
    q->Close();
    q->SQL().SetText("select v.Descrizione from legami l, valori v where l.Codice = " + QuoteLiteral(cm->cod()) +
                     " and l.CodCaratt = " + chiave + " and l.CodValori = v.Codice");
    q->Open();
    if (q->isEmpty()) return 0;
    // The value is trimmed before it is written.
    return scrivi(Trim(q->Fields(0).AsString()));
  });
}

int32_t ROVAN_STDCALL TRovanContainer::getSchedaTecnica(const char* cod, char* nomefile) {
  return Protetto("getSchedaTecnica", 0, [&] {
    TCodMdl* cm = TrovaCodice(cod);
    TDMMain* dm = cm != nullptr ? ListinoDi(*cm) : nullptr;
    if (dm == nullptr) return 0;
    std::unique_ptr<TQorQuery2> q = dm->GetQuery();
    q->SQL().SetText("select TipoSchedaTecnica, SchedaTecnica from infaus where Codice = :Codice");
    q->SetParamByName("Codice", std::string(cm->cod()));
    q->Open();
    // No row, or a null sheet, gives 0.
    if (q->isEmpty() || q->Fields(1).IsNull()) return 0;
    const std::string tipo = q->Fields(0).AsString();
    const FieldValue& scheda = q->Fields(1).Value();
    // The sheet may be stored as binary or as text; both are taken as bytes.
    const std::string byte = scheda.kind() == FieldValue::Kind::Binary ? scheda.blob().bytes : scheda.AsString();
    if (byte.empty()) return 0;
    // For type "lnk" the content is returned as text prefixed by "lnk:", and no file is written.
    if (tipo == "lnk") {
      ScriviBuffer(nomefile, Utf8ToAnsi("lnk:" + byte));
      return 1;
    }
    // The extension comes from the stored type through SafeFileName; the same file is replaced on
    // every call.
    const std::string file = CartellaTemporanea() + "scheda_rovan." + SafeFileName(tipo);
    std::filesystem::remove(file);
    WriteFileAtomicallyOrThrow(file, byte, Durata::Sostituibile);
    ScriviBuffer(nomefile, Utf8ToAnsi(file));
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::getOggetto(char* codice, char* nome_oggetto, char* path_oggetto) {
  return Protetto("getOggetto", 0, [&] {
    TCodMdl* cm = TrovaCodice(codice);
    TDMMain* dm = cm != nullptr ? ListinoDi(*cm) : nullptr;
    if (dm == nullptr) return 0;
    const std::string cod = AnsiToUtf8(Testo(codice)), nome = AnsiToUtf8(Testo(nome_oggetto));
    const std::string cartella = AnsiToUtf8(Testo(path_oggetto));
    std::unique_ptr<TQorQuery2> q = dm->GetQuery();
    // The Oggetto column is selected only when a folder is given, and Fields(1) is read only in
    // that case.
    q->SQL().SetText("select TipoOggetto" + std::string(cartella.empty() ? "" : ", Oggetto ") +
                     " from oggetti where Codice=" + QuoteLiteral(cod) + " and NomeOggetto=" + QuoteLiteral(nome));
    q->Open();
    if (q->isEmpty()) return 0;
    if (!cartella.empty()) {
      const FieldValue& oggetto = q->Fields(1).Value();
      const std::string byte = oggetto.kind() == FieldValue::Kind::Binary ? oggetto.blob().bytes : oggetto.AsString();
      // Content of 10 bytes or fewer is not written, but the result is still 1.
      if (byte.size() > 10) {
        // The name is built from data: it must stay inside the folder the host named.
        const std::string file = IncludeTrailingDelimiter(cartella) + SafeFileName(cod + "_" + nome + q->Fields(0).AsString());
        WriteFileAtomicallyOrThrow(file, byte, Durata::Sostituibile);
      }
    }
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::getImmagineDB(int32_t Tipo, char* cod, char* NomeFileOut, int32_t W, int32_t H) {
  return Protetto("getImmagineDB", 0, [&] {
    ScriviLog("  getImmagineDB " + std::to_string(Tipo) + " " + AnsiToUtf8(Testo(cod)) + " " + AnsiToUtf8(Testo(NomeFileOut)));
    TCodMdl* cm = TrovaCodice(cod);
    if (cm == nullptr) return 0;
    ScriviLog("  getImmagineDB trovato");
    TDMMain* dm = ListinoDi(*cm);
    std::unique_ptr<TImageDB> img = dm != nullptr ? ImmagineComposto(*dm, std::string(cm->cod())) : nullptr;
    if (!img) return 0;
    const std::string file = AnsiToUtf8(Testo(NomeFileOut));
    // Type 0 writes the raw stream to the file; any other type asks for a bitmap, with the height
    // passed before the width.
    if (Tipo == 0) {
      // The result is 0 whatever happens: only a file that is there and whole tells the host it got one.
      std::filesystem::remove(file);
      std::string byte;
      img->GetStream(0, 0, byte, 0);
      if (!byte.empty()) WriteFileAtomicallyOrThrow(file, byte, Durata::Sostituibile);
    } else {
      img->GetBitmap(H, W, file);
    }
    return 0;  // the file is the result
  });
}

void* ROVAN_STDCALL TRovanContainer::getImmagineDBBlob(const char* pCod) { return getImmagineDBBlobTipo(0, 0, 0, pCod); }

void* ROVAN_STDCALL TRovanContainer::getImmagineDBBlobTipo(int32_t Tipo, int32_t H, int32_t W, const char* pCod) {
  return Protetto("getImmagineDBBlobTipo", static_cast<void*>(nullptr), [&]() -> void* {
    TCodMdl* cm = TrovaCodice(pCod);
    TDMMain* dm = cm != nullptr ? ListinoDi(*cm) : nullptr;
    std::unique_ptr<TImageDB> img = dm != nullptr ? ImmagineComposto(*dm, std::string(cm->cod())) : nullptr;
    // An image of type imdbNone gives null.
    if (!img || img->tipo() == imdbNone) return nullptr;
    std::string byte;
    // GetStream takes the height before the buffer and the width after it.
    img->GetStream(Tipo, H, byte, W);
    if (byte.empty()) return nullptr;
    Rif<TBlobKalvor> blob(new TBlobKalvor);
    blob->CaricaStream(byte);
    return static_cast<IBlob*>(blob.release());
  });
}

// ---- Languages and display attributes ----------------------------------------------------------------

int32_t ROVAN_STDCALL TRovanContainer::GetNumLingue(int32_t IdListino) {
  return Protetto("GetNumLingue", 0, [&] {
    TDMMain* dm = m_Gestore ? m_Gestore->GetDMMain(IdListino) : nullptr;
    // A missing engine or an unknown price list counts 0 languages.
    return dm != nullptr ? dm->lingue().ContaLingue() : 0;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::GetLingua(int32_t IdListino, int32_t Posizione, char* RetCod, char* RetDes) {
  return Protetto("GetLingua", 0, [&] {
    TDMMain* dm = m_Gestore ? m_Gestore->GetDMMain(IdListino) : nullptr;
    if (dm == nullptr) return 0;
    std::string des;
    // GetCodice fills des as well; the code is converted to ANSI, while des is written as it
    // comes.
    ScriviBuffer(RetCod, Utf8ToAnsi(dm->lingue().GetCodice(Posizione, des)));
    ScriviBuffer(RetDes, des);
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::SetCodLingua(int32_t IdListino, char* cod) {
  // The fallback is 1, so the host gets 1 even when an exception is caught.
  return Protetto("SetCodLingua", 1, [&] {
    if (TDMMain* dm = m_Gestore ? m_Gestore->GetDMMain(IdListino) : nullptr) dm->SetCodLingua(AnsiToUtf8(Testo(cod)));
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::SetIdLingua(int32_t IdListino, int32_t id) {
  return Protetto("SetIdLingua", 1, [&] {
    if (!m_Gestore) return 1;
    // In container mode the id is stored in the process state and applied to price list 0,
    // whatever IdListino says. This is the same value GetRovanTreeExt applies when it creates the
    // engine.
    if (Processo().containerMode) {
      Processo().idLingua = id;
      IdListino = 0;
    }
    if (TDMMain* dm = m_Gestore->GetDMMain(IdListino)) dm->SetIdLingua(id);
    return 1;
  });
}

void* ROVAN_STDCALL TRovanContainer::get_AttribApparence(const char* Code) {
  return Protetto("get_AttribApparence", static_cast<void*>(nullptr), [&]() -> void* {
    // The attributes are loaded once, from price list 0 with its language at that moment; later
    // language changes do not reload them.
    if (!m_AttributiPrinc) {
      TDMMain* dm = m_Gestore ? m_Gestore->GetDMMain(0) : nullptr;
      std::unique_ptr<TQorQuery2> q = dm != nullptr ? dm->GetQuery() : nullptr;
      if (!q) return nullptr;
      m_AttributiPrinc = std::make_unique<TAttributi>(*q, dm->GetIdLingua());
    }
    // The code is compared without conversion, and the first matching name wins; the returned
    // pointer belongs to m_AttributiPrinc.
    const std::string codice = Testo(Code);
    for (int i = 0; i < m_AttributiPrinc->Count(); ++i) {
      TAttributo* a = m_AttributiPrinc->Item(i);
      if (codice == a->Name()) return static_cast<IRovanAttributeApparence*>(a);
    }
    return nullptr;
  });
}

}  // namespace rovan
