// host_bench [--items N]... [--runs R] [--dir D] [--out FILE] [--plugin FILE] [--shape sample|index|wide]
//
// The plug-in driven as a host drives it: librovan.so loaded with dlopen, every interface obtained through
// its export get_InstanceByName, container mode, a sample price list opened with IRovan.apriListino. For
// each size (default 100000 and 1000000 items; samples written once into D, default /tmp/rovan-bench) the
// median of R runs (default 3) of each operation, beside its bare limit measured in the same process, the
// runs of the two taken in turns:
//
//   row            ours                                           bare limit
//   restore        apriListino, GetRovanTree, every node walked   the restore's primary query, every column read
//   code list      GetRovanCodici of the largest tab, every       the same fields copied from an array in memory
//                  entry's fields copied
//   search         FindCodici with a pattern starting with "*",   fnmatch over every code, held in a vector
//                  every code found copied
//   generics       GetCodiciLegatiSpecifici with the tag of the   the same intersection of links queried through
//                  largest generic family, every code copied      sqlite3, every code copied
//   JSON           GetRovanTreeJson                               the same document built and written by nlohmann::json
//   definitions    getCompostoDBBlob of 1000 random codes         their CmpBlob read through sqlite3
//   thumbnails     getImmagineDBBlobTipo, PNG 128 x 96, of 100    the same pictures read through sqlite3, scaled and
//                  pictures                                       written as PNG by ImageMagick (MagickWand)
//   web restore    apriListino of the price list published by    the database restore of the same file, as in
//                  the service (webrovan's, in this process),     the restore row
//                  GetRovanTree, every node walked: with an
//                  empty cache (the tree downloaded and parsed),
//                  and with the tree cached (only up to 100,000 items)
//   memory         the peak of anonymous memory the first restore  the bytes of the fields the engine keeps per code
//                  adds, per code (what the engine allocates); the
//                  peak of all resident memory it adds, libraries'
//                  and files' pages included; and all the
//                  resident memory it still adds after it
//
// Each size is measured in a process of its own (this program run again with --size N): the peak memory
// of a process never goes down, so an earlier size would hide the restore of a later one. The core library
// only prepares inputs here (the sample files, the text of the primary query); what is timed on our side
// goes through the plug-in's interfaces only.
//
// Each size is measured on each shape of the sample (bench::Forme(): the tables' own keys only, with the index of
// the links by value, the wide classification), or on the one --shape names. Prints a table per shape and writes
// them as Markdown to FILE (default bench/results.md).
#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_util.h"
#include "bench/json_tree.h"
#include "bench/results_table.h"
#include "host/webrovan/service.h"
#include "hostlink/ItfRovan.h"
#include "hostlink/process_state.h"
#include "platform/dynamic_library.h"
#include "plugin/interface_ref.h"
#include "storage/sqlite_handles.h"
#ifdef ROVAN_HAVE_MAGICKWAND
#include "bench/magick_thumbnail.h"
#endif

using namespace rovan;
using bench::Riga;

namespace {

constexpr const char* kSelettiva = "*-00012?";  // a designer's search: a handful of items
constexpr const char* kAmpia = "*-bas-0?0-*";   // a tenth of the catalogue
constexpr int kDefinizioni = 1000;
constexpr int kMiniature = 100;
constexpr int kLarghezzaMiniatura = 128, kAltezzaMiniatura = 96;
constexpr int32_t kTipoPng = 2;           // getImmagineDBBlobTipo: 0 the stored bytes, 1 BMP, 2 PNG
constexpr unsigned kSeme = 20240601;      // the same codes on every run and every machine
constexpr long long kMassimoWeb = 100000;  // larger web price lists are not timed: their tree text is too big to matter

// Results go here, so that the compiler cannot drop work whose outcome nobody reads.
volatile std::size_t g_pozzo = 0;
void Trattieni(std::size_t v) { g_pozzo = g_pozzo + v; }

std::string Copia(const char* testo) { return testo != nullptr ? std::string(testo) : std::string(); }

// ---- The plug-in as a host holds it ----------------------------------------------------------------------

// The library, its one IRovan object (handed out without a reference: it lives as long as the library)
// and the primary container, in container mode.
class Ospite {
 public:
  explicit Ospite(const std::string& plugin) : libreria_(DynamicLibrary::Open(plugin)) {
    if (!libreria_) throw std::runtime_error("cannot load " + plugin + ": " + DynamicLibrary::LastLoadError());
    auto get = libreria_->Function<TGetInstanceByName>("get_InstanceByName");
    if (get == nullptr) throw std::runtime_error(plugin + " exports no get_InstanceByName");
    rovan_ = static_cast<IRovan*>(Istanza(get, "IRovan"));  // this name switches container mode on
    rovan_->createRovan2();
    container_.reset(static_cast<IRovanContainer*>(Istanza(get, "IRovanContainer.7")));
  }

  IRovan& rovan() { return *rovan_; }
  IRovanContainer& container() { return *container_; }

 private:
  static void* Istanza(TGetInstanceByName get, const char* nome) {
    void* p = nullptr;
    if (get(nome, &p) != 0 || p == nullptr) throw std::runtime_error(std::string("no interface ") + nome);
    return p;
  }

  std::unique_ptr<DynamicLibrary> libreria_;  // first: closed after the references are given back
  IRovan* rovan_ = nullptr;
  Rif<IRovanContainer> container_;
};

// ---- The tab tree --------------------------------------------------------------------------------------

struct Nodo {
  int32_t id;
  int32_t padre;  // the parent's id: -1 under the root, whose id is -1 too
  std::string descrizione;
  int32_t figli;
  int32_t codici;  // ContaCodiciNodo's total; -1 on a node with children
};

void Percorri(IRovanTree& n, int32_t padre, std::vector<Nodo>& nodi) {
  int32_t tot = 0, filtrati = 0;
  const int32_t conta = n.ContaCodiciNodo(&tot, &filtrati);
  const int32_t id = n.GetIdNodo();
  const int32_t figli = n.GetNumFigli();
  nodi.push_back({id, padre, Copia(n.GetDescrNodo()), figli, conta < 0 ? -1 : tot});
  for (int32_t i = 0; i < figli; ++i)
    if (IRovanTree* f = n.GetFiglio(i)) Percorri(*f, id, nodi);
}

// Every node of the container's tree, the root first, each node before its children.
std::vector<Nodo> Albero(IRovanContainer& c) {
  auto* radice = static_cast<IRovanTree*>(c.GetRovanTree());
  if (radice == nullptr) throw std::runtime_error("the container gave no tree");
  std::vector<Nodo> nodi;
  Percorri(*radice, -1, nodi);
  return nodi;
}

// The tabs that hold codes: nodes without children, the root excepted.
std::vector<const Nodo*> Foglie(const std::vector<Nodo>& nodi) {
  std::vector<const Nodo*> foglie;
  for (size_t i = 1; i < nodi.size(); ++i)
    if (nodi[i].figli == 0) foglie.push_back(&nodi[i]);
  return foglie;
}

// A tab under the root is asked for by its own id; a deeper one by its parent's id and its own.
Rif<IRovanCodici> CodiciDi(IRovanContainer& c, const Nodo& foglia) {
  void* lista = foglia.padre < 0 ? c.GetRovanCodici(foglia.id, -1) : c.GetRovanCodici(foglia.padre, foglia.id);
  if (lista == nullptr) throw std::runtime_error("no code list for tab " + std::to_string(foglia.id));
  return Rif<IRovanCodici>(static_cast<IRovanCodici*>(lista));
}

// ---- Code lists ----------------------------------------------------------------------------------------

// What a host shows of one entry of a code list. Every text is copied at once: a list keeps the text it
// hands out only until its next call.
struct Voce {
  std::string codice, descrizione, codiceView, desPri, desSec, azioni, filtro, attributo;
  int32_t haScheda, haFoto, idListino, idLinguetta, generico;
};

std::vector<Voce> LeggiLista(IRovanCodici& l) {
  std::vector<Voce> voci;
  const int32_t n = l.Count();
  voci.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    Voce v;
    v.codice = Copia(l.Codice(i));
    v.descrizione = Copia(l.Desc(i));
    v.codiceView = Copia(l.CodiceView(i));
    v.desPri = Copia(l.DesPri(i));
    v.desSec = Copia(l.DesSec(i));
    v.azioni = Copia(l.Azioni(i));
    v.filtro = Copia(l.Filtro(i));
    v.attributo = Copia(l.Attributo(i));
    v.haScheda = l.HaScheda(i);
    v.haFoto = l.HaFoto(i);
    v.idListino = l.IdListino(i);
    v.idLinguetta = l.IdLinguetta(i);
    v.generico = l.IsGenerico(i);
    voci.push_back(std::move(v));
  }
  return voci;
}

// The bytes of the fields the engine keeps per code of a tab, read from the restore's primary query (one row
// per code): the code, the description, the three parts of the filter, the auxiliary filter, the actions,
// the technical fields (numbers in their text form), the user fields, the translations, the attribute and
// the picture kind. The description is counted once, though the engine also keeps it as the base one.
struct CampiTenuti {
  long long codici = 0;
  double bytePerCodice = 0;
};

CampiTenuti ByteCampiTenuti(const std::string& file, const std::string& sql) {
  static constexpr int kTenute[] = {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                    24, 25, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 49, 50};
  SqliteDb db = bench::ApriInLettura(file);
  SqliteStmt stmt = PrepareSqlite(db.get(), sql);
  long long byte = 0, codici = 0;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt.get(), 2) == SQLITE_NULL) continue;  // an empty tab
    ++codici;
    for (int c : kTenute) byte += sqlite3_column_type(stmt.get(), c) == SQLITE_NULL ? 0 : sqlite3_column_bytes(stmt.get(), c);
  }
  return {codici, codici > 0 ? static_cast<double>(byte) / static_cast<double>(codici) : 0};
}

// Every code of the tree, read tab by tab through the code lists as a host would, with their text bytes.
struct Catalogo {
  std::vector<std::string> codici;
};

Catalogo LeggiCatalogo(IRovanContainer& c, const std::vector<Nodo>& nodi) {
  Catalogo catalogo;
  for (const Nodo* foglia : Foglie(nodi)) {
    Rif<IRovanCodici> l = CodiciDi(c, *foglia);
    for (int32_t i = 0; i < l->Count(); ++i) {
      catalogo.codici.push_back(Copia(l->Codice(i)));
    }
  }
  if (catalogo.codici.empty()) throw std::runtime_error("the tree lists no codes");
  return catalogo;
}

// ---- Bare reads ----------------------------------------------------------------------------------------

// The first column of the row of one code, as stored (bytes, no conversion); empty when there is none.
// Valid until the statement is stepped or reset again.
std::string_view PerCodice(sqlite3_stmt* stmt, const std::string& codice) {
  sqlite3_reset(stmt);
  sqlite3_bind_text(stmt, 1, codice.data(), static_cast<int>(codice.size()), SQLITE_STATIC);
  if (sqlite3_step(stmt) != SQLITE_ROW) return {};
  const void* dati = sqlite3_column_blob(stmt, 0);
  return dati != nullptr ? std::string_view(static_cast<const char*>(dati), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)))
                         : std::string_view();
}

// n of the codes drawn at random with the fixed seed, repeats allowed.
std::vector<std::string> Estrai(const std::vector<std::string>& codici, int n) {
  std::mt19937 caso(kSeme);
  std::uniform_int_distribution<size_t> indice(0, codici.size() - 1);
  std::vector<std::string> scelti;
  for (int i = 0; i < n; ++i) scelti.push_back(codici[indice(caso)]);
  return scelti;
}

// ---- Generic families ----------------------------------------------------------------------------------

// The tag of a generic item ("7=701;8=801": its characteristics of the group "GENERICI" and their values) with
// the query of the codes that carry a value of each, written as the container writes it.
struct Famiglia {
  std::string tag;
  std::string sql;
  size_t codici = 0;  // what the query returns, generic items included
};

// The codes the query returns, copied.
std::vector<std::string> CodiciNudi(sqlite3* db, const std::string& sql) {
  SqliteStmt q = PrepareSqlite(db, sql);
  std::vector<std::string> codici;
  while (sqlite3_step(q.get()) == SQLITE_ROW)
    codici.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)),
                        static_cast<size_t>(sqlite3_column_bytes(q.get(), 0)));
  return codici;
}

// The family of the generic item with the most codes; throws when the price list has no generic item.
Famiglia FamigliaPiuGrande(sqlite3* db) {
  SqliteStmt q = PrepareSqlite(db,
                               "select l.Codice, l.CodCaratt, l.CodValori from legami l join composti k on k.Codice = l.Codice "
                               "join caratt c on c.Codice = l.CodCaratt join gruppi g on g.Codice = c.Gruppo "
                               "where k.Generico = 1 and g.Descrizione = 'GENERICI' order by l.Codice, l.CodCaratt");
  std::vector<Famiglia> famiglie;
  std::string ultimo;
  while (sqlite3_step(q.get()) == SQLITE_ROW) {
    const std::string codice = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
    const std::string caratt = std::to_string(sqlite3_column_int(q.get(), 1));
    const std::string valore = std::to_string(sqlite3_column_int(q.get(), 2));
    if (famiglie.empty() || codice != ultimo) famiglie.emplace_back();
    ultimo = codice;
    Famiglia& f = famiglie.back();
    f.tag += (f.tag.empty() ? "" : ";") + caratt + "=" + valore;
    f.sql += std::string(f.sql.empty() ? "" : " intersect ") + " select l.Codice from legami l where l.CodValori  in (" + valore + ")";
  }
  if (famiglie.empty()) throw std::runtime_error("the sample has no generic items");
  for (Famiglia& f : famiglie) f.codici = CodiciNudi(db, f.sql).size();
  return *std::max_element(famiglie.begin(), famiglie.end(), [](const Famiglia& a, const Famiglia& b) { return a.codici < b.codici; });
}

// ---- One size, in its own process ----------------------------------------------------------------------

// One row for the parent process: "row KEY OURS BARE NOTE".
void Riporta(Riga riga, double nostra, double nuda, const std::string& nota) {
  std::printf("row %s %.17g %.17g %s\n", bench::Chiave(riga), nostra, nuda, nota.c_str());
  std::fflush(stdout);
}

std::string Mb(double byte) {
  char testo[32];
  std::snprintf(testo, sizeof testo, "%.1f MB", byte / 1048576.0);
  return testo;
}

int MisuraDimensione(long long articoli, const bench::Opzioni& o) {
  const int runs = o.runs;
  // The web cache of this process lies in a folder of its own, emptied between runs.
  const std::string temporanea = o.dir + "/tmp-" + std::to_string(articoli);
  std::filesystem::create_directories(temporanea);
  setenv("TMPDIR", temporanea.c_str(), 1);
  const std::string file = bench::Campione(o.dir, articoli, o.Altra("shape", "sample"));
  const std::string connessione = bench::Connessione(file);
  auto progresso = [&](const char* passo) { std::fprintf(stderr, "%lld items: %s\n", articoli, passo); };

  Ospite ospite(o.Altra("plugin", ROVAN_PLUGIN_PATH));
  IRovan& rovan = ospite.rovan();
  IRovanContainer& c = ospite.container();

  // Memory first, before anything else in this process has grown the heap.
  progresso("first restore (memory)");
  const long long piccoPrima = bench::PeakRssSinceExecBytes(), anonimiPrima = bench::StatoProcessoBytes("RssAnon");
  const long long residentiPrima = bench::StatoProcessoBytes("VmRSS");
  bench::PiccoAnonimo piccoAnonimo;
  rovan.apriListino(connessione.c_str());
  std::vector<Nodo> nodi = Albero(c);
  const long long piccoAnonimoDopo = piccoAnonimo.Ferma();
  const long long piccoDopo = bench::PeakRssSinceExecBytes();
  // The peak counts every resident page, file-backed ones too (libraries); what is still
  // resident after the restore is what the engine and the tree keep.
  const long long residenti = bench::StatoProcessoBytes("VmRSS"), mappati = bench::StatoProcessoBytes("RssFile");
  progresso("reading every code list");
  Catalogo catalogo = LeggiCatalogo(c, nodi);
  {
    const std::string sqlPrimarie = bench::SqlPrimarie(file);
    const CampiTenuti campi = ByteCampiTenuti(file, sqlPrimarie);
    const auto codici = static_cast<double>(campi.codici);
    Riporta(Riga::Memoria, static_cast<double>(piccoAnonimoDopo - anonimiPrima) / codici, campi.bytePerCodice,
            std::to_string(campi.codici) + " codes in tabs; resident anonymous memory " + Mb(static_cast<double>(anonimiPrima)) +
                " before the restore, at most " + Mb(static_cast<double>(piccoAnonimoDopo)) +
                " during it (sampled every millisecond); bare: bytes of the fields the engine keeps per code");
    Riporta(Riga::MemoriaResidente, static_cast<double>(piccoDopo - piccoPrima) / codici, campi.bytePerCodice,
            "peak resident " + Mb(static_cast<double>(piccoPrima)) + " before the restore, " + Mb(static_cast<double>(piccoDopo)) +
                " after, of which " + Mb(static_cast<double>(mappati)) +
                " file-backed after it (libraries)");
    Riporta(Riga::MemoriaTenuta, static_cast<double>(residenti - residentiPrima) / codici, campi.bytePerCodice,
            "resident memory " + Mb(static_cast<double>(residentiPrima)) + " before the restore, " +
                Mb(static_cast<double>(residenti)) + " after");
  }

  // The restore again and again: SalvataggioStrutturaRovan (untimed) drops the tree and the engine, so that
  // the next apriListino restores everything from the database. apriListino with the same connection
  // alone would find the engine and hand back the existing tree.
  progresso("restore");
  const std::string sql = bench::SqlPrimarie(file);
  long long byteQuery = bench::QueryNuda(file, sql);  // the file's pages into the system's cache, for both sides
  bench::CostiDelleRun costiRipristino, costiQuery;
  const bench::Mediane ripristino = bench::MedianeAffiancate(
      runs,
      costiRipristino.Misura([&] {
        rovan.apriListino(connessione.c_str());
        nodi = Albero(c);
      }),
      costiQuery.Misura([&] { byteQuery = bench::QueryNuda(file, sql); }), [&] { c.SalvataggioStrutturaRovan(); });
  Riporta(Riga::Ripristino, ripristino.nostra, ripristino.nuda,
          std::to_string(nodi.size()) + " nodes walked; the bare query reads " + Mb(static_cast<double>(byteQuery)) +
              " of texts and numbers; CPU time, ours: " + costiRipristino.Riassunto() + "; bare: " + costiQuery.Riassunto());

  progresso("code list");
  const std::vector<const Nodo*> foglie = Foglie(nodi);
  const Nodo& grande = **std::max_element(foglie.begin(), foglie.end(), [](const Nodo* a, const Nodo* b) { return a->codici < b->codici; });
  const std::vector<Voce> campione = LeggiLista(*CodiciDi(c, grande));
  const bench::Mediane lista = bench::MedianeAffiancate(
      runs, [&] { Trattieni(LeggiLista(*CodiciDi(c, grande)).size()); },
      [&] {
        std::vector<Voce> copia;
        copia.reserve(campione.size());
        for (const Voce& v : campione) copia.push_back(v);
        Trattieni(copia.size());
      });
  Riporta(Riga::ListaCodici, lista.nostra, lista.nuda,
          "tab " + std::to_string(grande.id) + " \"" + grande.descrizione + "\", " + std::to_string(campione.size()) + " codes");

  progresso("search");
  for (const auto& prova : {std::pair{Riga::RicercaSelettiva, kSelettiva}, std::pair{Riga::RicercaAmpia, kAmpia}}) {
    // Named copies: clang 14 cannot capture structured bindings in the lambdas below.
    const Riga riga = prova.first;
    const char* const impronta = prova.second;
    size_t trovati = 0, trovatiNudi = 0;
    const bench::Mediane ricerca = bench::MedianeAffiancate(
        runs,
        [&] {
          Rif<IRovanCodici> l(static_cast<IRovanCodici*>(c.FindCodici(impronta, 0)));
          std::vector<std::string> codici;
          if (l) {
            codici.reserve(static_cast<size_t>(l->Count()));
            for (int32_t i = 0; i < l->Count(); ++i) codici.push_back(Copia(l->Codice(i)));
          }
          trovati = codici.size();
        },
        [&] {
          std::vector<std::string> codici;
          for (const std::string& codice : catalogo.codici)
            if (fnmatch(impronta, codice.c_str(), FNM_CASEFOLD) == 0) codici.push_back(codice);
          trovatiNudi = codici.size();
        });
    Riporta(riga, ricerca.nostra, ricerca.nuda,
            std::string("\"") + impronta + "\": " + std::to_string(trovati) + " found, fnmatch " + std::to_string(trovatiNudi) +
                (trovati == trovatiNudi ? "" : " (the counts differ)") + ", over " + std::to_string(catalogo.codici.size()) + " codes");
  }

  progresso("generic family");
  {
    SqliteDb db = bench::ApriInLettura(file);
    if (!db) throw std::runtime_error("cannot open " + file);
    const Famiglia famiglia = FamigliaPiuGrande(db.get());
    size_t specifici = 0, nudi = 0;
    const bench::Mediane generici = bench::MedianeAffiancate(
        runs,
        [&] {
          Rif<IRovanCodici> l(static_cast<IRovanCodici*>(c.GetCodiciLegatiSpecifici(famiglia.tag.c_str())));
          if (!l) throw std::runtime_error("no list for the generic tag " + famiglia.tag);
          std::vector<std::string> codici;
          codici.reserve(static_cast<size_t>(l->Count()));
          for (int32_t i = 0; i < l->Count(); ++i) codici.push_back(Copia(l->Codice(i)));
          specifici = codici.size();
        },
        [&] { nudi = CodiciNudi(db.get(), famiglia.sql).size(); });
    Riporta(Riga::FamigliaGenerica, generici.nostra, generici.nuda,
            "tag " + famiglia.tag + ": " + std::to_string(specifici) + " specific codes; the bare query " + std::to_string(nudi) +
                " codes, generic items included");
  }

  progresso("JSON");
  {
    // IRovanTree shows neither the keys of a tab's value nor most fields of a code, so the data for the
    // bare side comes from the plug-in's own document, read once; the check below proves the two
    // documents equal, member order included.
    std::string testo;
    {
      Rif<IBlob> b(static_cast<IBlob*>(c.GetRovanTreeJson()));
      if (!b) throw std::runtime_error("no JSON blob");
      testo = TestoBlob(*b);
    }
    const std::vector<bench::VistaJson> viste = bench::LeggiDocumento(testo);
    size_t byteBlob = 0, byteNudi = 0;
    bench::CostiDelleRun costiNostri, costiNudi;
    const bench::Mediane json = bench::MedianeAffiancate(
        runs,
        costiNostri.Misura([&] {
          Rif<IBlob> b(static_cast<IBlob*>(c.GetRovanTreeJson()));
          byteBlob = b ? b->Size() : 0;
        }),
        costiNudi.Misura([&] { byteNudi = bench::ScriviDocumento(viste); }));
    const bool uguale = bench::StessoDocumento(viste, testo);
    // What the blob's memory alone costs: new to the process, each of its pages is cleared by the system at
    // the first write, a price that on some machines grows faster than the bytes.
    const double memoriaNuova = bench::MedianMs(runs, [&] {
      std::unique_ptr<char[]> m(new char[byteBlob]);
      std::memset(m.get(), 1, byteBlob);
      Trattieni(static_cast<std::size_t>(m[byteBlob / 2]));
    });
    // Ours again, its runs in a row. In turns, ours takes its new memory right after the bare writer, which
    // gave back less than ours needs: the rest is memory the system has held idle, which a virtual machine
    // may have handed back to its host, dearer to write first. In a row, ours takes back what it gave.
    bench::CostiDelleRun costiInFila;
    const double inFila = bench::MedianMs(runs, costiInFila.Misura([&] { Rif<IBlob> b(static_cast<IBlob*>(c.GetRovanTreeJson())); }));
    char tempi[128];
    std::snprintf(tempi, sizeof tempi, "; new memory of the blob's size, written once: %.0f ms; ours in a row: %.0f ms, ",
                  memoriaNuova, inFila);
    Riporta(Riga::Json, json.nostra, json.nuda,
            "blob " + Mb(static_cast<double>(byteBlob)) + " (UTF-16, " + Mb(static_cast<double>(testo.size())) + " as UTF-8), nlohmann " +
                Mb(static_cast<double>(byteNudi)) + " (compact); " + (uguale ? "the same document" : "THE DOCUMENTS DIFFER") + tempi +
                costiInFila.Riassunto() + "; CPU time in turns, ours: " + costiNostri.Riassunto() + "; bare: " + costiNudi.Riassunto());
  }

  SqliteDb db = bench::ApriInLettura(file);
  if (!db) throw std::runtime_error("cannot open " + file);

  progresso("definitions");
  {
    const std::vector<std::string> scelti = Estrai(catalogo.codici, kDefinizioni);
    SqliteStmt cmp = PrepareSqlite(db.get(), "select CmpBlob from composti where Codice = ?1");
    size_t byteBlob = 0, byteNudi = 0;
    const bench::Mediane definizioni = bench::MedianeAffiancate(
        runs,
        [&] {
          byteBlob = 0;
          for (const std::string& codice : scelti) {
            Rif<IBlob> b(static_cast<IBlob*>(c.getCompostoDBBlob(codice.c_str())));
            byteBlob += b ? b->Size() : 0;
          }
        },
        [&] {
          byteNudi = 0;
          for (const std::string& codice : scelti) byteNudi += PerCodice(cmp.get(), codice).size();
        });
    Riporta(Riga::Definizioni, definizioni.nostra, definizioni.nuda,
            std::to_string(scelti.size()) + " codes; blobs " + Mb(static_cast<double>(byteBlob)) + " (UTF-16, decorated), CmpBlob " +
                Mb(static_cast<double>(byteNudi)));
  }

  progresso("thumbnails");
  {
    // Pictures of the kinds ImageMagick reads without extra delegates; the metafiles are left out.
    std::vector<std::string> conFoto;
    {
      SqliteStmt q = PrepareSqlite(db.get(), "select Codice from composti where TipoBitMap in ('jpg', 'png', 'bmp') order by Codice");
      while (sqlite3_step(q.get()) == SQLITE_ROW) conFoto.push_back(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)));
    }
    std::vector<std::string> scelti;
    std::sample(conFoto.begin(), conFoto.end(), std::back_inserter(scelti), kMiniature, std::mt19937(kSeme));
    SqliteStmt bitmap = PrepareSqlite(db.get(), "select BitMap from composti where Codice = ?1");
    size_t byteNostri = 0;
    const auto nostre = [&] {
      byteNostri = 0;
      for (const std::string& codice : scelti) {
        Rif<IBlob> b(static_cast<IBlob*>(c.getImmagineDBBlobTipo(kTipoPng, kAltezzaMiniatura, kLarghezzaMiniatura, codice.c_str())));
        byteNostri += b ? static_cast<size_t>(b->Size()) : size_t{0};
      }
    };
    std::string limite;  // what the note says of the bare side
#ifdef ROVAN_HAVE_MAGICKWAND
    const bench::MiniaturaMagick magick;
    size_t byteNudi = 0, lette = 0;
    const bench::Mediane tempi = bench::MedianeAffiancate(runs, nostre, [&] {
      byteNudi = lette = 0;
      for (const std::string& codice : scelti) {
        const size_t png = magick.Png(PerCodice(bitmap.get(), codice), kLarghezzaMiniatura, kAltezzaMiniatura);
        byteNudi += png;
        lette += png > 0;
      }
    });
    const double miniature = tempi.nostra, nuda = tempi.nuda;
    limite = ", ImageMagick " + std::to_string(byteNudi) + " bytes (" + std::to_string(lette) + " read)";
#else
    const double miniature = bench::MedianMs(runs, nostre), nuda = std::nan("");
    limite = "; built without MagickWand: no bare limit";
#endif
    Riporta(Riga::Miniature, miniature, nuda,
            std::to_string(scelti.size()) + " pictures (jpg, png, bmp) to PNG " + std::to_string(kLarghezzaMiniatura) + "x" +
                std::to_string(kAltezzaMiniatura) + ": ours " + std::to_string(byteNostri) + " bytes" + limite);
  }

  if (articoli <= kMassimoWeb) {
    progresso("web restore");
    // The service restores the same file in this process first; its engine answers on its own threads.
    Processo().listinoAperto = connessione;
    auto gestore = std::make_unique<TGestore>(true);
    gestore->ripristina_da_database();
    webrovan::ServizioWebRovan servizio(std::move(gestore), file, 1, {});
    const std::string indirizzo = "http://127.0.0.1:" + std::to_string(servizio.Avvia("127.0.0.1", 0));
    const std::string cache = temporanea + "/WebCache";
    size_t nodiWeb = 0;
    auto web = [&] {
      rovan.apriListino(indirizzo.c_str());
      nodiWeb = Albero(c).size();
    };
    auto database = [&] {
      rovan.apriListino(connessione.c_str());
      nodi = Albero(c);
    };
    for (const bool inCache : {false, true}) {
      std::vector<double> nostri, nudi;
      for (int i = 0; i < runs; ++i) {
        if (!inCache) std::filesystem::remove_all(cache);
        nostri.push_back(bench::Ms(web));
        c.SalvataggioStrutturaRovan();
        nudi.push_back(bench::Ms(database));
        c.SalvataggioStrutturaRovan();
      }
      if (nodiWeb != nodi.size()) throw std::runtime_error("the web tree has " + std::to_string(nodiWeb) + " nodes, the file's " + std::to_string(nodi.size()));
      Riporta(inCache ? Riga::RipristinoWebCache : Riga::RipristinoWeb, bench::Mediana(nostri), bench::Mediana(nudi),
              std::to_string(nodiWeb) + " nodes walked, as many as the file's; the tree text is " +
                  Mb(static_cast<double>(std::filesystem::file_size(cache + "/TreeWeb.txt"))) +
                  (inCache ? ", read from the cache" : ", downloaded from the service on 127.0.0.1 and cached"));
    }
  }
  return 0;
}

// ---- The parent: one process per size, one table -------------------------------------------------------

std::string Quota(const std::string& s) {
  std::string q = "'";
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

struct ChiudiProcesso {
  void operator()(FILE* f) const { pclose(f); }
};

// Runs this program again for one size and collects the rows it reports.
bench::Colonna MisuraInProcesso(long long articoli, const std::string& forma, const bench::Opzioni& o) {
  const std::string comando = Quota(std::filesystem::read_symlink("/proc/self/exe").string()) + " --size " + std::to_string(articoli) +
                              " --shape " + Quota(forma) +
                              " --runs " + std::to_string(o.runs) + " --dir " + Quota(o.dir) + " --plugin " +
                              Quota(o.Altra("plugin", ROVAN_PLUGIN_PATH));
  std::unique_ptr<FILE, ChiudiProcesso> figlio(popen(comando.c_str(), "r"));
  if (!figlio) throw std::runtime_error("cannot run " + comando);
  bench::Colonna colonna;
  colonna.articoli = articoli;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, figlio.get()) != nullptr) {
    std::istringstream riga(buffer);
    std::string etichetta, chiave, nostra, nuda, nota;
    riga >> etichetta >> chiave >> nostra >> nuda;
    std::getline(riga >> std::ws, nota);
    const std::optional<Riga> r = bench::RigaDaChiave(chiave);
    if (etichetta != "row" || !r) {
      std::fputs(buffer, stderr);  // whatever else the plug-in printed
      continue;
    }
    colonna.misure[*r] = {std::strtod(nostra.c_str(), nullptr), std::strtod(nuda.c_str(), nullptr), nota};
  }
  if (pclose(figlio.release()) != 0) throw std::runtime_error("the measuring process for " + std::to_string(articoli) + " items failed");
  return colonna;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Opzioni o(argc, argv, {100000, 1000000});
  try {
    if (auto taglia = o.altre.find("size"); taglia != o.altre.end()) return MisuraDimensione(std::atoll(taglia->second.c_str()), o);

    // One table per shape, its sizes measured one after the other.
    std::string testo, markdown;
    for (const std::string& forma : o.altre.count("shape") > 0 ? std::vector<std::string>{o.altre.at("shape")} : bench::Forme()) {
      std::vector<bench::Colonna> colonne;
      for (long long n : o.articoli) {
        bench::Campione(o.dir, n, forma);  // written here, where it weighs on no measurement
        colonne.push_back(MisuraInProcesso(n, forma, o));
      }
      testo += "Shape " + forma + "\n" + bench::TabellaTesto(colonne, o.runs) + "\n";
      markdown += "## Shape " + forma + "\n\n" + bench::TabellaMarkdown(colonne, o.runs) + "\n";
    }
    std::fputs(testo.c_str(), stdout);
    const std::filesystem::path out = o.Altra("out", "bench/results.md");
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    std::ofstream file(out);
    file << markdown;
    if (!file.flush()) throw std::runtime_error("cannot write " + out.string());
    std::printf("Table written to %s\n", out.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "host_bench: %s\n", e.what());
    return 1;
  }
}
