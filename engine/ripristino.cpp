// Loading the tab tree from the price-list tables.
//
// Per price list: one sequential read of the primary query (every code with its texts, in tab order), one
// pass over the links in the order of their key for the links every secondary level reads, then for each
// primary value with secondary relations the secondary values of every tab that has a level below, then the
// codes with no link to the primary characteristic. The secondary levels of a primary view work on the places
// of its codes in code order; codes are shared between a primary view and its secondary views.
#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <chrono>
#include <deque>
#include <cstdio>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/gestore.h"
#include "engine/lettura_affiancata.h"
#include "engine/tempo_trascorso.h"
#include "hostlink/reporting.h"
#include "platform/text_utils.h"
#include "platform/ui_services.h"
#include "storage/database_error.h"
#include "storage/schema.h"
#include "web/web_rovan.h"

namespace rovan {
namespace {

std::optional<double> Numero(const FieldValue& v) {
  if (v.IsNull()) return std::nullopt;
  return v.AsFloat();
}

// Columns of the primary query.
enum ColonnaPrimaria {
  kValPri = 0, kDesValPri = 1, kCodice = 2, kDescrEstesa = 3, kFiltro = 4, kFiltroK4 = 5, kFiltroModalita = 6,
  kFiltroEsteso = 7, kAzioni = 8, kCodProduttore = 10, kXReale = 11, kYReale = 12, kZReale = 13, kPrezzo = 14,
  kCodLavorazione = 15, kXLav = 16, kYLav = 17, kZLav = 18, kFileSat = 19, kNota = 20, kUser1 = 21,
  kTipoFoto = 26, kTipoScheda = 27, kTrad1 = 28, kDesValPriLingua = 38, kDesValPri1 = 39, kAttributo = 49,
  kTipoBitMap = 50, kGenerico = 51, kColonnePrimarie = 52
};

std::string DescrN(int i) { return "Descr" + std::to_string(i); }

}  // namespace

// What the secondary levels of one primary view share: its codes (the first code of each name) sorted by
// code and found by code, and the places of the codes linked to each value, per secondary characteristic. The
// levels work on the codes' places in that order: sorting them and telling whether the level above holds a
// code then compare numbers, not texts scattered over the heap. The links depend only on the primary value
// and the characteristic, so each level of one characteristic (every value of the level above has one) finds
// the same codes: they are placed once per primary view.
struct TGestore::IndiceCodici {
  using Posti = std::vector<uint32_t>;  // places in Codici(), ascending

  explicit IndiceCodici(const TListaCodici& codici) {
    std::vector<TCodMdl*> ordinati = codici.items();
    std::stable_sort(ordinati.begin(), ordinati.end(), [](const TCodMdl* a, const TCodMdl* b) { return a->cod() < b->cod(); });
    posti.Costruisci({&ordinati});  // keeps the first of each name
  }
  const std::vector<TCodMdl*>& Codici() const { return posti.Codici(); }
  // Every code, as the set of the top level.
  Posti Tutti() const {
    Posti tutti(Codici().size());
    for (size_t i = 0; i < tutti.size(); ++i) tutti[i] = static_cast<uint32_t>(i);
    return tutti;
  }

  TIndiceCodici posti;
  std::unordered_map<int, std::unordered_map<int, Posti>> legamiPerCaratt;
  const TGestore::LegamiSecondari* legami = nullptr;
  const TGestore::ValoriSecondari* secondari = nullptr;
  TGestore::AnticipoLegami* anticipo = nullptr;  // the orders read ahead, if any
};

// The secondary values below every value: the values of the characteristics of the secondary relations, and
// those relations, read once per price list in one pass over each table. The values have no key by
// characteristic: a join per tab would read every value of the price list for each tab with a level below.
struct TGestore::ValoriSecondari {
  struct Valore {
    int caratt = 0, codice = 0;
    bool senzaOrdine = true;  // Ordine is NULL: first, as the database sorts
    double ordine = 0;
    std::string des;
    TTraduzioni trad;
  };
  // One value below another, with the characteristic of one of its own secondary relations, if any (a value
  // with several comes once for each, as the join of the relations gives it).
  struct Riga {
    const Valore* valore;
    std::optional<int> ulteriore;
  };

  // The rows below codValore, by the values' order and key.
  std::vector<Riga> Sotto(int codValore) const {
    std::vector<Riga> righe;
    auto r = relazioni.find(codValore);
    if (r == relazioni.end()) return righe;
    for (int caratt : r->second) {
      auto valori = perCaratt.find(caratt);
      if (valori == perCaratt.end()) continue;
      for (const Valore& v : valori->second) {
        auto sotto = relazioni.find(v.codice);
        if (sotto == relazioni.end()) righe.push_back({&v, std::nullopt});
        else
          for (int u : sotto->second) righe.push_back({&v, u});
      }
    }
    std::stable_sort(righe.begin(), righe.end(), [](const Riga& a, const Riga& b) {
      if (a.valore->senzaOrdine != b.valore->senzaOrdine) return a.valore->senzaOrdine;
      if (a.valore->ordine != b.valore->ordine) return a.valore->ordine < b.valore->ordine;
      return a.valore->codice < b.valore->codice;
    });
    return righe;
  }

  std::unordered_map<int, std::vector<int>> relazioni;     // ragni2: by value, its characteristics ascending
  std::unordered_map<int, std::vector<Valore>> perCaratt;  // the values of the relations' characteristics
};

// The links the secondary levels read, for every primary value at once: for each code linked to a primary
// value, its links to the characteristics of the secondary relations (those a level can show), as the join
// of the links on themselves by code gives them. Read in one pass over the links in the order of their key,
// so that no index by value is needed: the cost follows the links, not the links times the primary values.
struct TGestore::LegamiSecondari {
  // The k-th links the code codici.Testo(k) to the value valori[k]. The codes lie side by side: a value's
  // rows are hundreds of thousands at a million items.
  struct Righe {
    std::vector<int> valori;
    TTestiCodici codici;
  };
  // The rows of caratt below the primary value valPri; null when there are none.
  const Righe* Di(int valPri, int caratt) const {
    auto p = perPrimaria.find(valPri);
    if (p == perPrimaria.end()) return nullptr;
    auto c = p->second.find(caratt);
    return c != p->second.end() ? &c->second : nullptr;
  }
  std::unordered_map<int, std::unordered_map<int, Righe>> perPrimaria;
};

namespace {

// The values of the primary characteristic carPri, about in the order the restore's primary query brings
// them; none when they cannot be read (reading ahead is then left to the primary query's rows).
std::vector<int> ValoriPrimari(TQorConnection& c, const std::string& aux, int carPri) {
  std::vector<int> valori;
  try {
    std::unique_ptr<TQorQuery2> q = c.GetQuery();
    q->SQL().SetText("select Codice from " + aux + "valori where Caratt = :Caratt order by Ordine, Codice");
    q->SetParamByName("Caratt", carPri, ftInteger);
    q->SetTimeout(120);
    q->OpenForwardOnly();
    for (; !q->Eof(); q->Next()) valori.push_back(static_cast<int>(q->Fields(0).AsInteger()));
  } catch (const std::exception& e) {
    ScriviLog("// TGestore.ripristina_da_tab_new valori primari non letti: " + std::string(e.what()));
    valori.clear();
  }
  return valori;
}

// The integers of the first column of sql, read forward.
std::unordered_set<int> Interi(TQorConnection& c, const std::string& sql) {
  std::unique_ptr<TQorQuery2> q = c.GetQuery();
  q->SQL().SetText(sql);
  q->SetTimeout(120);
  q->OpenForwardOnly();
  std::unordered_set<int> interi;
  for (; !q->Eof(); q->Next()) interi.insert(static_cast<int>(q->Fields(0).AsInteger()));
  return interi;
}

// Gives back the room the lists of a view and of the views below it grew into.
void CompattaListe(TVista& vista) {
  vista.codici().Compatta();
  // The lists a search walks: their codes' texts side by side are built now, while the codes are fresh in
  // memory, not by the first search.
  if (vista.figli().empty()) vista.codici().TestiCodici();
  for (const auto& s : vista.figli()) CompattaListe(*s);
}

}  // namespace

void TGestore::LeggiValoriSecondari(TQorConnection& connessione, const std::string& aux, ValoriSecondari& secondari) {
  std::unique_ptr<TQorQuery2> q = connessione.GetQuery();
  q->SQL().SetText("select CodValore, CodCaratt from " + aux + "ragni2 order by CodValore, CodCaratt");
  q->SetTimeout(120);
  q->OpenForwardOnly();
  std::unordered_set<int> caratteristiche;
  for (; !q->Eof(); q->Next()) {
    const int caratt = static_cast<int>(q->Fields(1).AsInteger());
    secondari.relazioni[static_cast<int>(q->Fields(0).AsInteger())].push_back(caratt);
    caratteristiche.insert(caratt);
  }
  q = connessione.GetQuery();
  q->SQL().SetText("select * from " + aux + "valori");
  q->SetTimeout(120);
  q->OpenForwardOnly();
  TQorField caratt = q->FieldByName("Caratt"), codice = q->FieldByName("Codice"), ordine = q->FieldByName("Ordine");
  TQorField des = q->FieldByName("Descrizione");
  std::vector<TQorField> tradF;
  for (int i = 1; i <= 10; ++i) tradF.push_back(q->FieldByName(DescrN(i)));
  for (; !q->Eof(); q->Next()) {
    if (caratt.IsNull() || caratteristiche.count(static_cast<int>(caratt.AsInteger())) == 0) continue;
    ValoriSecondari::Valore v;
    v.caratt = static_cast<int>(caratt.AsInteger());
    v.codice = static_cast<int>(codice.AsInteger());
    v.senzaOrdine = ordine.IsNull();
    if (!v.senzaOrdine) v.ordine = ordine.AsFloat();
    v.des = des.AsString();
    for (int i = 1; i <= 10; ++i) v.trad[i] = tradF[static_cast<size_t>(i - 1)].AsString();
    secondari.perCaratt[v.caratt].push_back(std::move(v));
  }
}

void TGestore::LeggiLegamiSecondari(TQorConnection& connessione, const std::string& aux, int carPri,
                                    LegamiSecondari& legami) {
  const std::unordered_set<int> primarie =
      Interi(connessione, "select Codice from " + aux + "valori where Caratt = " + std::to_string(carPri));
  const std::unordered_set<int> secondarie = Interi(connessione, "select distinct CodCaratt from " + aux + "ragni2");
  std::unique_ptr<TQorQuery2> q = connessione.GetQuery();
  q->SQL().SetText("select Codice, CodCaratt, CodValori from " + aux + "legami order by Codice");
  q->SetTimeout(120);
  q->OpenForwardOnly();
  // The rows of one code (all its models) come together: its primary values and its secondary links.
  std::string codice, scratch;
  std::vector<int> valoriPrimari;
  std::vector<std::pair<int, int>> secondari;  // characteristic, value
  auto chiudiCodice = [&] {
    std::sort(valoriPrimari.begin(), valoriPrimari.end());
    valoriPrimari.erase(std::unique(valoriPrimari.begin(), valoriPrimari.end()), valoriPrimari.end());
    for (int p : valoriPrimari)
      for (const auto& [caratt, valore] : secondari) {
        LegamiSecondari::Righe& righe = legami.perPrimaria[p][caratt];
        righe.valori.push_back(valore);
        righe.codici.Aggiungi(codice);
      }
    valoriPrimari.clear();
    secondari.clear();
  };
  for (; !q->Eof(); q->Next()) {
    const std::string_view c = q->Fields(0).Value().AsStringView(scratch);
    if (c != codice) {
      chiudiCodice();
      codice.assign(c);
    }
    const int caratt = static_cast<int>(q->Fields(1).AsInteger()), valore = static_cast<int>(q->Fields(2).AsInteger());
    if (primarie.count(valore) > 0) valoriPrimari.push_back(valore);
    if (secondarie.count(caratt) > 0) secondari.emplace_back(caratt, valore);
  }
  chiudiCodice();
  for (auto& [valPri, perCaratt] : legami.perPrimaria)
    for (auto& [caratt, righe] : perCaratt) {
      righe.valori.shrink_to_fit();
      righe.codici.Compatta();
    }
}

// What the levels below one primary value will read, read ahead on the second connection while the
// restore reads the codes of that value or of the one before: the codes of the order query of every view
// that will be ordered. Whoever
// comes first takes it: the reader, or the restore when it needs the rows before the reader has begun (it
// then reads them itself).
struct TGestore::AnticipoLegami {
  // The reader's side: whether it takes the work.
  bool Inizia() {
    int atteso = kInAttesa;
    return stato.compare_exchange_strong(atteso, kPreso);
  }
  // The restore's side: the codes of the order query sql (TVistiPri::SqlOrdinePri, TVistiSec::SqlOrdine), or
  // null when it must read them itself (the reader had not begun, failed, or did not reach that query).
  const TTestiCodici* Ordine(const std::string& sql) {
    if (!Letto()) return nullptr;
    auto it = ordini.find(sql);
    return it != ordini.end() ? &it->second : nullptr;
  }
  // The restore's side, once the levels are built: the rows are no longer needed (the reader, if it took
  // the work, has finished it).
  void Rilascia() {
    int atteso = kInAttesa;
    if (!stato.compare_exchange_strong(atteso, kLasciato) && atteso == kPreso) fatto.wait();
    ordini.clear();
  }

  static constexpr int kInAttesa = 0, kPreso = 1, kLasciato = 2;
  std::atomic<int> stato{kInAttesa};
  bool attendi = false;  // the restore waits for the reader, begun or not (tests)
  // Written by the reader before fatto ends.
  std::unordered_map<std::string, TTestiCodici> ordini;  // by the text of the order query
  std::shared_future<void> fatto;

 private:
  // Whether the reader took the work and finished it without error (waiting for it if need be); when it
  // had not begun, it is left to the restore.
  bool Letto() {
    int atteso = kInAttesa;
    if (!attendi && (stato.compare_exchange_strong(atteso, kLasciato) || atteso == kLasciato)) return false;
    try {
      fatto.get();
    } catch (const std::exception&) {
      return false;
    }
    return true;
  }
};

void TGestore::AnticipaLegami(TQorConnection& connessione, const ValoriSecondari& secondari, int valPri,
                              bool nuovoOrdinamento, AnticipoLegami& anticipo) const {
  // The order queries the levels below valPri will run, found as they will be: level by level.
  std::vector<std::string> ordini;
  std::function<void(int, const std::vector<int>&)> scendi = [&](int codValore, const std::vector<int>& listaId) {
    if (!IsInMappaCache(ComponiChiaveCache(listaId))) return;
    std::vector<int> ulteriori;
    const std::vector<ValoriSecondari::Riga> righe = secondari.Sotto(codValore);
    if (righe.empty()) {
      ordini.push_back(TVistiPri::SqlOrdinePri(valPri));
      return;
    }
    for (const ValoriSecondari::Riga& r : righe) {
      const int valore = r.valore->codice;
      if (r.ulteriore && *r.ulteriore != r.valore->caratt) {
        ulteriori.push_back(valore);
      } else {
        std::vector<int> lista = listaId;
        lista.push_back(valore);
        ordini.push_back(TVistiSec::SqlOrdine(nuovoOrdinamento, valPri, valore, lista));
      }
    }
    for (int v : ulteriori) {
      std::vector<int> lista = listaId;
      lista.push_back(v);
      scendi(v, lista);
    }
  };
  scendi(valPri, {valPri});
  for (const std::string& sql : ordini)
    if (anticipo.ordini.count(sql) == 0) anticipo.ordini.emplace(sql, TVista::LeggiOrdine(connessione, sql));
}

void TGestore::ripristina_da_database() {
  m_IndiceTab.Svuota();
  m_IndiceInvisibili.Svuota();
  int glbIdP = -1;
  for (size_t i = 0; i < m_DMMainArray.size(); ++i) {
    TDMMain& dm = *m_DMMainArray[i];
    try {
      // A web price list connects no database: its cache is aligned with the service's version instead.
      if (dm.GetTipoListino() == TL_WEB) AllineaCacheWeb(dm);
      else if (!dm.Connetti()) throw DatabaseError("Listino Elettronico: Connessione fallita");
    } catch (const std::exception& e) {
      const std::string suffisso = dm.m_IsFendrix ? "Fendrix" : i == 0 ? "0" : "Secondario" + std::to_string(i);
      MessageBoxRequest r;
      r.caption = "Dozirividi";
      r.icon = MsgIcon::Error;
      r.text = "Apertura listino fallita caricando AliasListino" + suffisso + "\r\n" + e.what();
      Ui().MessageBox(r);
      return;
    }
    if (dm.GetTipoListino() == TL_WEB) ripristina_da_xml(static_cast<int>(i), glbIdP, dm);
    else ripristina_da_tab_new(static_cast<int>(i), glbIdP, dm);
  }
  for (const auto& p : m_primarie) CompattaListe(*p);
  m_ListaCodiciInvisibili.Compatta();
  PreparaIndici();  // while the codes are fresh in memory, not at the first look-up
}

void TGestore::CaricaMappaCache(const std::string& file) {
  m_MappaCache.clear();
  if (file.empty()) return;
  std::ifstream in(file);
  for (std::string riga; std::getline(in, riga);) {
    size_t uguale = riga.find('=');
    const std::string chiave = Trim(riga.substr(0, uguale));
    const std::string conteggio = uguale == std::string::npos ? "" : Trim(riga.substr(uguale + 1));
    int n = 0;
    if (!TryParseInt(conteggio, n)) throw DatabaseError("'" + conteggio + "' is not a valid integer value");
    if (n > 0) m_MappaCache.insert(chiave);
  }
}

std::string TGestore::ComponiChiaveCache(const std::vector<int>& listaId) {
  std::string chiave;
  for (int id : listaId) chiave += std::to_string(id) + "-";
  return chiave;
}

std::string TGestore::ComponiSqlPrimarie(TDMMain& dm) const {
  const int lingua = dm.GetIdLingua();
  const int v = dm.GetVersioneTabelle();
  const std::string aux = dm.GetDBAux();
  const std::string j = m_MettiCartelleVuote ? "left" : "inner";
  std::string s =
      " select v.Codice as CodValPri , v.Descrizione as DesValPri , c.Codice, c.DescrEstesa, c.Filtro, c.FiltroK4, "
      "c.FiltroModalita, c.FiltroEsteso , infcomp.Azioni, infcomp.Connessioni , infaus.CodProduttore, infaus.XReale, "
      "infaus.YReale, infaus.ZReale, infaus.Prezzo, infaus.CodLavorazione, infaus.XLav, infaus.YLav, infaus.ZLav, "
      "infaus.FileSat, infaus.Nota, infaus.User1, infaus.User2, infaus.User3, infaus.User4, infaus.User5 , "
      "infaus.TipoFoto, infaus.TipoSchedaTecnica ";
  for (int i = 1; i <= 10; ++i) s += ", infaus.Descr" + std::to_string(i);
  s += lingua == 0 ? ", '' as DesValPriLingua " : ", v.Descr" + std::to_string(lingua) + " as DesValPriLingua ";
  for (int i = 1; i <= 10; ++i) s += ", v.Descr" + std::to_string(i) + " as DesValPri" + std::to_string(i);
  s += schema::HaAttributi(v) ? ", c.Attributo" : ", '' as Attributo";
  s += schema::HaTipoBitMap(v) ? ", c.TipoBitMap" : ", '' as TipoBitMap";
  s += dm.IsGenericiEnabled() ? ", c.Generico " : ", 0 as Generico ";
  s += " from ((((" + aux + "valori v " + j + " join " + aux + "legami l on v.Codice = l.CodValori) " + "\t" + j + " " +
       " join composti c on c.Codice = l.Codice) " + "\tleft " + " join infaus on infaus.Codice=l.Codice) " + "\tleft " +
       " join infcomp on infcomp.Codice=l.Codice) ";
  s += "  left join " + aux +
       (dm.IsNuovoOrdinamento() ? "OrdineCodici oc on (oc.Codice=l.Codice and oc.ValPri = l.CodValori and oc.ValSec=0)  "
                                : "OrdineCodici oc on (oc.Codice=l.Codice and oc.ValSec = l.CodValori)  ");
  s += " where v.Caratt = " + std::to_string(dm.GetIdxPrimaria()) + " ";
  // The value's key after its order keeps the rows of one value together when values share an order, as
  // hand-made price lists often have them: each value then gives one view, its secondary levels built once.
  s += " order by v.Ordine, v.Codice, oc.Ordine, l.Codice ";
  return s;
}

std::string TGestore::ComponiSqlInvisibili(TDMMain& dm) const {
  const int v = dm.GetVersioneTabelle();
  const std::string aux = dm.GetDBAux();
  std::string s =
      "select c.Codice, c.DescrEstesa, c.Filtro, c.FiltroK4, c.FiltroModalita, c.FiltroEsteso , infcomp.Azioni, "
      "infcomp.Connessioni  , infaus.TipoSchedaTecnica, infaus.TipoSchedaTecnica , infaus.CodProduttore,infaus.XReale,"
      "infaus.YReale,infaus.ZReale,infaus.Prezzo,infaus.CodLavorazione  , infaus.XLav,infaus.YLav,infaus.ZLav,"
      "infaus.FileSat,infaus.Nota,infaus.User1,infaus.User2,infaus.User3,infaus.User4,infaus.User5  , infaus.TipoFoto, "
      "infaus.TipoSchedaTecnica , infaus.Descr1, infaus.Descr2, infaus.Descr3, infaus.Descr4, infaus.Descr5,  "
      "infaus.Descr6, infaus.Descr7, infaus.Descr8, infaus.Descr9, infaus.Descr10";
  s += schema::HaAttributi(v) ? ", c.Attributo" : ", '' as Attributo";
  s += schema::HaTipoBitMap(v) ? ", c.TipoBitMap" : ", '' as TipoBitMap";
  s += " from ((composti c";
  s += " left  join infaus on infaus.Codice=c.Codice)";
  s += " left  join infcomp on infcomp.Codice=c.Codice)";
  s += " left join " + aux + "legami l on (l.Codice = c.Codice and l.CodCaratt=" + std::to_string(dm.GetIdxPrimaria()) + ")";
  s += "  where  l.Codice is NULL ";
  return s;
}

void TGestore::ripristina_da_tab_new(int idDatabase, int& glbIdP, TDMMain& dm) {
  const auto inizio = Orologio::now();
  const int lingua = dm.GetIdLingua();
  try {
    const std::string sql = ComponiSqlPrimarie(dm);
    CaricaMappaCache(dm.m_file_cache);
    // A second connection reads alongside: first the codes of no tab, which depend on nothing the tabs build
    // (they join the engine only once the tabs have loaded without error), then the links of every primary
    // value's codes in one pass, then the orders of the views below each primary value, one value ahead of
    // the restore.
    const std::string sqlInvisibili = ComponiSqlInvisibili(dm), aux = dm.GetDBAux();
    TListaCodici invisibili(true);
    LegamiSecondari legami;
    ValoriSecondari secondari;
    LeggiValoriSecondari(dm.Database, aux, secondari);
    std::unordered_map<int, std::unique_ptr<AnticipoLegami>> anticipi;  // outlive the reader's work on them
    std::deque<int> daRaggiungere;  // values asked for, in that order, whose rows the restore has not reached
    TLetturaAffiancata lettore(dm);
    std::future<void> letturaInvisibili;
    if (lettore.Attiva())
      letturaInvisibili = lettore.Accoda([&](TQorConnection& c) { LeggiInvisibili(c, sqlInvisibili, lingua, idDatabase, invisibili); });
    std::future<void> letturaLegami;
    if (lettore.Attiva())
      letturaLegami = lettore.Accoda([&](TQorConnection& c) { LeggiLegamiSecondari(c, aux, dm.GetIdxPrimaria(), legami); });
    bool legamiLetti = false;
    auto anticipa = [&](int val) {
      if (!lettore.Attiva() || anticipi.count(val) > 0) return;
      auto anticipo = std::make_unique<AnticipoLegami>();
      anticipo->attendi = m_TEST_attendiAnticipi;
      anticipo->fatto = lettore.Accoda([this, a = anticipo.get(), &secondari, val, nuovo = dm.IsNuovoOrdinamento()](TQorConnection& c) {
        if (a->Inizia()) AnticipaLegami(c, secondari, val, nuovo, *a);
      }).share();
      anticipi.emplace(val, std::move(anticipo));
      daRaggiungere.push_back(val);
    };
    // The reader keeps one primary value ahead of the restore: the first once the codes of no tab are read,
    // while the primary query still sorts its rows, then the next while the restore reads the codes of the
    // current one, so that the restore does not wait for them at the end of each.
    const std::vector<int> primarie = lettore.Attiva() ? ValoriPrimari(dm.Database, aux, dm.GetIdxPrimaria()) : std::vector<int>{};
    size_t avanti = 0;  // in primarie, the first value not yet asked for
    auto anticipaProssima = [&] {
      while (avanti < primarie.size() && anticipi.count(primarie[avanti]) > 0) ++avanti;
      if (avanti < primarie.size()) anticipa(primarie[avanti]);
    };
    // The restore reaches val: values asked for before it and passed by (with no codes, when empty tabs are
    // left out of the query) give back what was read for them.
    auto raggiunge = [&](int val) {
      while (!daRaggiungere.empty() && daRaggiungere.front() != val) {
        anticipi.at(daRaggiungere.front())->Rilascia();
        daRaggiungere.pop_front();
      }
      if (!daRaggiungere.empty()) daRaggiungere.pop_front();
    };
    anticipaProssima();
    std::unique_ptr<TQorQuery2> q = dm.GetQuery();
    q->SQL().SetText(sql);
    q->SetTimeout(120);
    q->OpenForwardOnly();

    const int carPri = dm.GetIdxPrimaria();
    TVistiPri* attuale = nullptr;
    bool haPrecedente = false;
    int valPrecedente = 0;
    auto chiudiPrimaria = [&] {
      if (attuale == nullptr) return;
      if (!legamiLetti) {
        if (letturaLegami.valid()) letturaLegami.get();
        else LeggiLegamiSecondari(dm.Database, aux, carPri, legami);
        legamiLetti = true;
      }
      IndiceCodici indice(attuale->codici());
      indice.legami = &legami;
      indice.secondari = &secondari;
      auto anticipo = anticipi.find(valPrecedente);
      if (anticipo != anticipi.end()) indice.anticipo = anticipo->second.get();
      AggiungiSecondarieAlternativa(valPrecedente, attuale, nullptr, glbIdP, dm, indice, indice.Tutti(), {valPrecedente});
      if (indice.anticipo != nullptr) indice.anticipo->Rilascia();
      legami.perPrimaria.erase(valPrecedente);
    };

    std::array<std::string, kColonnePrimarie> scratch;
    std::array<const FieldValue*, kColonnePrimarie> cella{};
    std::string filtro;
    TTraduzioni trad;
    for (; !q->Eof(); q->Next()) {
      for (int c = 0; c < kColonnePrimarie; ++c) cella[static_cast<size_t>(c)] = &q->Fields(c).Value();
      auto testo = [&](int c) { return cella[static_cast<size_t>(c)]->AsStringView(scratch[static_cast<size_t>(c)]); };

      const int val = static_cast<int>(cella[kValPri]->AsInteger());
      if (!haPrecedente || val != valPrecedente) {
        chiudiPrimaria();
        for (int i = 1; i <= 10; ++i) trad[i] = std::string(testo(kDesValPri1 + i - 1));
        attuale = AggiungiPrimaria(carPri, val, ++glbIdP, std::string(testo(kDesValPri)),
                                   std::string(testo(kDesValPriLingua)), idDatabase, trad, dm.m_IsFendrix);
        haPrecedente = true;
        valPrecedente = val;
        anticipa(val);
        raggiunge(val);
        anticipaProssima();
      }
      const std::string_view codice = testo(kCodice);
      if (codice.empty()) continue;

      TCodMdl::Testi t{};
      t[TCodMdl::Cod] = codice;
      bool haFoto = false, haScheda = false;
      if (m_gestionescheda) {
        haFoto = !testo(kTipoFoto).empty();
        haScheda = !testo(kTipoScheda).empty();
      }
      for (int i = 0; i < 5; ++i) t[TCodMdl::User1 + i] = TrimView(testo(kUser1 + i));
      for (int i = 0; i < 10; ++i) t[TCodMdl::Trad1 + i] = TrimView(testo(kTrad1 + i));
      t[TCodMdl::DescrizioneOri] = testo(kDescrEstesa);
      t[TCodMdl::Descr] = t[TCodMdl::DescrizioneOri];
      if (lingua > 0 && !t[TCodMdl::Trad1 + lingua - 1].empty()) t[TCodMdl::Descr] = t[TCodMdl::Trad1 + lingua - 1];
      filtro.assign(testo(kFiltro));
      if (std::string_view m = TrimView(testo(kFiltroModalita)); !m.empty()) {
        filtro += " (M=";
        filtro += m;
        filtro += ")";
      }
      filtro += TrimView(testo(kFiltroEsteso));
      t[TCodMdl::Filtro] = filtro;
      t[TCodMdl::FiltroAux] = testo(kFiltroK4);
      t[TCodMdl::Azioni] = testo(kAzioni);
      t[TCodMdl::Attributo] = testo(kAttributo);
      t[TCodMdl::TipoBitMap] = TrimView(testo(kTipoBitMap));
      t[TCodMdl::CodProduttore] = testo(kCodProduttore);
      t[TCodMdl::CodLavorazione] = testo(kCodLavorazione);
      t[TCodMdl::FileSat] = testo(kFileSat);
      t[TCodMdl::Nota] = testo(kNota);
      std::array<std::string, 7> numeri;
      const int colonne[7] = {kXReale, kYReale, kZReale, kPrezzo, kXLav, kYLav, kZLav};
      for (int n = 0; n < 7; ++n) {
        numeri[static_cast<size_t>(n)] = TCodMdl::TestoTecnico(Numero(*cella[static_cast<size_t>(colonne[n])]));
        t[TCodMdl::XReale + n] = numeri[static_cast<size_t>(n)];
      }
      const bool generico = cella[kGenerico]->AsInteger() > 0;
      attuale->AddCarvalNoCheck(t, haFoto, haScheda, generico, dm.m_IsFendrix);
    }
    chiudiPrimaria();
    q->Close();
    if (dm.GetTipoListino() == TL_SQLITE) {
      // The pages the query left in the connection's cache go back to the heap for what the restore
      // still builds; later reads fill the cache again as they need.
      q->SQL().SetText("PRAGMA shrink_memory");
      q->EseguiSQL(false);
    }
    if (letturaInvisibili.valid()) letturaInvisibili.get();
    else LeggiInvisibili(dm.Database, sqlInvisibili, lingua, idDatabase, invisibili);
    m_ListaCodiciInvisibili.Accoda(invisibili);
  } catch (const std::exception& e) {
    SegnalaErroreRipristino(idDatabase, e);
  }
  ScriviLog("// TGestore.ripristina_da_tab_new fine " + Trascorso(inizio));
}

void TGestore::SegnalaErroreRipristino(int idDatabase, const std::exception& e) {
  MessageBoxRequest r;
  r.caption = "Listino Elettronico";
  r.text = "Errore caricando listino " + std::to_string(idDatabase) + " " + e.what();
  Ui().MessageBox(r);
  ScriviLog("// TGestore.ripristina_da_tab_new " + std::to_string(idDatabase) + " Eccezione " + e.what());
}

void TGestore::LeggiInvisibili(TQorConnection& connessione, const std::string& sql, int lingua, int idDatabase,
                               TListaCodici& lista) {
  std::unique_ptr<TQorQuery2> q = connessione.GetQuery();
  q->SQL().SetText(sql);
  q->OpenForwardOnly();
  std::array<TQorField, 10> tradF{q->FieldByName("Descr1"), q->FieldByName("Descr2"), q->FieldByName("Descr3"),
                                  q->FieldByName("Descr4"), q->FieldByName("Descr5"), q->FieldByName("Descr6"),
                                  q->FieldByName("Descr7"), q->FieldByName("Descr8"), q->FieldByName("Descr9"),
                                  q->FieldByName("Descr10")};
  const std::array<const char*, 5> users = {"User1", "User2", "User3", "User4", "User5"};
  for (; !q->Eof(); q->Next()) {
    std::array<std::string, TCodMdl::NumCampi> v;
    v[TCodMdl::Cod] = q->FieldByName("Codice").AsString();
    v[TCodMdl::DescrizioneOri] = q->FieldByName("DescrEstesa").AsString();
    for (int i = 0; i < 10; ++i) v[TCodMdl::Trad1 + i] = Trim(tradF[static_cast<size_t>(i)].AsString());
    v[TCodMdl::Descr] = v[TCodMdl::DescrizioneOri];
    if (lingua > 0 && !v[TCodMdl::Trad1 + lingua - 1].empty()) v[TCodMdl::Descr] = v[TCodMdl::Trad1 + lingua - 1];
    v[TCodMdl::Filtro] = q->FieldByName("Filtro").AsString();
    v[TCodMdl::FiltroAux] = q->FieldByName("FiltroK4").AsString();
    for (int i = 0; i < 5; ++i) v[TCodMdl::User1 + i] = Trim(q->FieldByName(users[static_cast<size_t>(i)]).AsString());
    v[TCodMdl::Azioni] = q->FieldByName("Azioni").AsString();
    v[TCodMdl::Attributo] = q->FieldByName("Attributo").AsString();
    v[TCodMdl::TipoBitMap] = q->FieldByName("TipoBitMap").AsString();
    TCodMdl::Testi t;
    for (int i = 0; i < TCodMdl::NumCampi; ++i) t[static_cast<size_t>(i)] = v[static_cast<size_t>(i)];
    auto cm = TCodMdl::Crea(idDatabase, t);
    cm->ha_foto = !q->FieldByName("TipoFoto").AsString().empty();
    cm->ha_scheda = !q->FieldByName("TipoSchedaTecnica").AsString().empty();
    lista.Aggiungi(std::move(cm));
  }
}

TVistiPri* TGestore::AggiungiPrimaria(int car, int val, int id, const std::string& des, const std::string& desLingua,
                                      int idListino, const TTraduzioni& traduzioni, bool isFendrix) {
  for (const auto& p : m_primarie)
    if (p->m_Car == car && p->m_Val == val && p->m_IdListino == idListino) return p.get();
  auto p = std::make_unique<TVistiPri>(m_MettiCartelleVuote, this);
  p->Init(car, val, id, des, desLingua, idListino, traduzioni, isFendrix);
  m_primarie.push_back(std::move(p));
  return m_primarie.back().get();
}

void TGestore::AggiungiSecondarieAlternativa(int codValore, TVistiPri* pPri, TVistiSec* pSecPadre, int& glbIdP,
                                             TDMMain& dm, IndiceCodici& indice,
                                             const std::vector<uint32_t>& postiPadre, const std::vector<int>& listaId) {
  if (!IsInMappaCache(ComponiChiaveCache(listaId))) return;
  const auto inizio = Orologio::now();
  const int lingua = dm.GetIdLingua();

  struct Valore {
    int caratt, codice;
    std::string des, desLingua;
    TTraduzioni trad;
    bool ulteriore;  // a further level exists
  };
  std::vector<Valore> valori;
  for (const ValoriSecondari::Riga& r : indice.secondari->Sotto(codValore)) {
    Valore v{r.valore->caratt, r.valore->codice, r.valore->des, "", r.valore->trad, false};
    if (lingua > 0) v.desLingua = v.trad[lingua];
    v.ulteriore = r.ulteriore && *r.ulteriore != v.caratt;
    valori.push_back(std::move(v));
  }
  // Views are ordered by the rows read ahead where there are.
  const TVista::OrdiniLetti ordiniLetti = [&indice](const std::string& sql) {
    return indice.anticipo != nullptr ? indice.anticipo->Ordine(sql) : nullptr;
  };
  if (valori.empty()) {
    pPri->OrdinaPri(dm, ordiniLetti);
  } else {
    // Codes linked both to a value of the secondary characteristic and to the primary value, by value.
    const int caratt = valori.front().caratt;
    auto [letti, nuovi] = indice.legamiPerCaratt.try_emplace(caratt);
    std::unordered_map<int, IndiceCodici::Posti>& perValore = letti->second;
    auto aggiungi = [&](int valore, std::string_view codice) {
      const int64_t i = indice.posti.Indice(codice);
      if (i != TIndiceCodici::kAssente) perValore[valore].push_back(static_cast<uint32_t>(i));
    };
    const LegamiSecondari::Righe* righe = nuovi && indice.legami != nullptr ? indice.legami->Di(pPri->m_Val, caratt) : nullptr;
    if (righe != nullptr)
      for (size_t k = 0; k < righe->valori.size(); ++k) aggiungi(righe->valori[k], righe->codici.Testo(k));
    std::vector<bool> nelPadre(indice.Codici().size());
    for (uint32_t i : postiPadre) nelPadre[i] = true;
    for (const Valore& v : valori) {
      TVista* padre = pSecPadre != nullptr ? static_cast<TVista*>(pSecPadre) : pPri;
      TVistiSec* vista = padre->InsSec(v.caratt, v.codice, ++glbIdP, v.des, v.desLingua, v.trad);
      IndiceCodici::Posti codici;
      if (auto it = perValore.find(v.codice); it != perValore.end())
        for (uint32_t i : it->second)
          if (nelPadre[i]) codici.push_back(i);
      std::sort(codici.begin(), codici.end());
      codici.erase(std::unique(codici.begin(), codici.end()), codici.end());
      for (uint32_t i : codici) vista->AddCarvalNoCheck(indice.Codici()[i]);
      std::vector<int> lista = listaId;
      lista.push_back(v.codice);
      if (!v.ulteriore) {
        if (vista->IsInit()) vista->Ordina(dm, pPri->m_Val, v.codice, lista, ordiniLetti);
      } else {
        AggiungiSecondarieAlternativa(v.codice, pPri, vista, glbIdP, dm, indice, codici, lista);
      }
    }
  }
  ScriviLog("// TGestore.aggiungiSec fine " + Trascorso(inizio));
}

}  // namespace rovan
