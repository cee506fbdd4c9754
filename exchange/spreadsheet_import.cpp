#include "exchange/spreadsheet_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "exchange/spreadsheet_session.h"
#include "hostlink/gestionale.h"
#include "hostlink/process_state.h"
#include "platform/progress_window.h"
#include "platform/system_paths.h"
#include "platform/text_utils.h"
#include "platform/utf8_text.h"
#include "plugin/host_commands.h"
#include "storage/classification_records.h"
#include "storage/database_error.h"
#include "storage/dm_statements.h"
#include "storage/item_pictures.h"
#include "storage/item_records.h"
#include "storage/item_script.h"
#include "storage/sql_quote.h"

namespace rovan {
namespace {

constexpr const char* kGruppoImportate = "CarattImportate";
constexpr int kLivelli = 5;

// The first n characters of testo.
std::string Inizio(std::string_view testo, int n) {
  size_t fine = 0;
  for (int i = 0; i < n && fine < testo.size(); ++i) fine += Utf8Skip(testo.substr(fine));
  return std::string(testo.substr(0, fine));
}

std::string Adesso() {
  char testo[32];
  const std::time_t adesso = std::time(nullptr);
  std::tm locale{};
  localtime_r(&adesso, &locale);
  std::strftime(testo, sizeof testo, "%Y-%m-%d %H:%M:%S", &locale);
  return testo;
}

// The cells of the current row by column name; a column the sheet lacks reads as empty. Texts trimmed.
class ColonneArticoli {
 public:
  explicit ColonneArticoli(TQorQuery2& q) : q_(q) {
    for (int i = 0; i < q.FieldCount(); ++i) indici_.emplace(LowerAscii(q.Fields(i).FieldName()), i);
  }
  std::string operator()(const char* nome) const {
    const auto trovato = indici_.find(nome);
    return trovato == indici_.end() ? std::string() : Trim(q_.Fields(trovato->second).AsString());
  }

 private:
  TQorQuery2& q_;
  std::map<std::string, int> indici_;
};

// "tmp_rovan.txt" in the temporary folder: the script of the item being imported. One descriptor for the
// whole import, each script written over the one before: opening, truncating and closing the file per
// item took half the import's time. Removed at the end.
class FileScript {
 public:
  explicit FileScript(std::string nome) : nome_(std::move(nome)) {
    std::error_code ignorato;
    std::filesystem::remove(nome_, ignorato);
    fd_ = open(nome_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
  ~FileScript() {
    if (fd_ >= 0) close(fd_);
    std::error_code ignorato;
    std::filesystem::remove(nome_, ignorato);
  }
  FileScript(const FileScript&) = delete;
  FileScript& operator=(const FileScript&) = delete;
  void Scrivi(const std::vector<std::string>& righe) {
    if (fd_ < 0) return;
    std::string testo;
    for (const std::string& r : righe) testo += r + "\n";
    // Nothing reads the file back: a failed write is no failure of the import.
    if (pwrite(fd_, testo.data(), testo.size(), 0) == static_cast<ssize_t>(testo.size())) {
      [[maybe_unused]] const int troncato = ftruncate(fd_, static_cast<off_t>(testo.size()));
    }
  }

 private:
  std::string nome_;
  int fd_ = -1;
};

// A level of the classification as the previous row left it.
struct Livello {
  std::string testo;
  int caratt = -1;
  int valore = -1;
};

class ImportazioneArticoli {
 public:
  ImportazioneArticoli(TDMMain& dm, SessioneCartella& sessione, int gruppo)
      : dm_(dm), sessione_(sessione), gruppo_(gruppo) {}

  // The levels of a row; testi holds its five level texts (those after an empty one are already empty).
  void Livelli(const std::string& cod, const std::array<std::string, kLivelli>& testi, bool duplicato) {
    cod_ = &cod;
    duplicato_ = duplicato;
    bool stessiSopra = true;  // the levels above match the previous row's
    for (int k = 0; k < kLivelli; ++k) {
      Livello& l = livelli_[k];
      if (testi[k].empty()) {
        // No deeper level, and nothing to remember for the next row below this one.
        for (int j = k; j < kLivelli; ++j) livelli_[j] = Livello{};
        return;
      }
      // A text equal to the previous row's names the same value only under the same values above it.
      stessiSopra = stessiSopra && testi[k] == l.testo;
      if (!stessiSopra) {
        l = Livello{testi[k]};
        Determina(k);
      }
      Collega(k);
    }
  }

 private:
  void Determina(int k) {
    Livello& l = livelli_[k];
    if (k == 0) {
      l.valore = CercaValore(l.testo, -1, l.caratt);
      if (l.valore < 0) l.valore = CreaValore(k, dm_.GetIdxPrimaria(), "caratteristica primaria non trovata: ");
      if (l.valore >= 0 && l.caratt < 0) l.caratt = dm_.GetIdxPrimaria();
      return;
    }
    const Livello& sopra = livelli_[k - 1];
    if (k == 1) {
      l.caratt = sopra.valore >= 0 ? CarattRagni2(dm_, sopra.valore) : -1;
      if (l.caratt < 0) {
        l.caratt = CreaGruppoCarattFiglie(dm_, "Imp2" + sopra.testo, gruppo_);
        if (l.caratt < 0) sessione_.Log("Errore in creazione del gruppo per la secondaria");
      }
    } else {
      static constexpr const char* kErrori[] = {"", "", "Errore in creazione del gruppo per il terzo livello",
                                                 "Errore in creazione del gruppo per il quarto livello",
                                                 "Errore in creazione del gruppo per il quinto livello"};
      // Level 3 is named after levels 1 and 2, level 4 after 2 and 3, level 5 after 4 and 5.
      const std::string& prefisso = k == 4 ? livelli_[3].testo : livelli_[k - 2].testo;
      const std::string nome = "Imp" + std::to_string(k + 1) + Inizio(prefisso, 4) + "_" + (k == 4 ? l.testo : sopra.testo);
      try {
        l.caratt = GetIdxCarattFiglie(dm_, nome);
      } catch (const DatabaseError&) {
        l.caratt = -1;
      }
      if (l.caratt < 0) {
        l.caratt = CreaGruppoCarattFiglie(dm_, nome, gruppo_);
        if (l.caratt < 0) sessione_.Log(kErrori[k]);
      }
    }
    if (l.caratt < 0) return;
    int caratt = l.caratt;
    l.valore = CercaValore(l.testo, l.caratt, caratt);
    if (l.valore < 0) l.valore = CreaValore(k, l.caratt, "caratteristica secondaria non trovata: ");
    if (sopra.valore >= 0) {
      // A relation that exists already simply fails.
      auto q = QueryDelModulo(dm_);
      q->SQL().SetText(" insert into ragni2 (CodValore, CodCaratt)  values (" + std::to_string(sopra.valore) + ", " +
                       std::to_string(l.caratt) + ") ");
      q->EseguiSQL(false);
    }
  }

  void Collega(int k) {
    static constexpr const char* kErrori[] = {"Errore creando il legame per: ", "Errore creando il legame secodaria per: ",
                                              "Errore creando il legame 3° livello per: ",
                                              "Errore creando il legame 4° livello per: ",
                                              "Errore creando il legame 5° livello per: "};
    const Livello& l = livelli_[k];
    const bool fatto = l.caratt >= 0 && l.valore >= 0 && AddLegame(dm_, *cod_, l.caratt, l.valore);
    if (!fatto && !duplicato_) sessione_.Log(kErrori[k] + *cod_);
  }

  // The first value named testo (of characteristic caratt when not -1): its key, with its characteristic
  // in trovata; -1 when none.
  int CercaValore(const std::string& testo, int caratt, int& trovata) {
    try {
      auto q = QueryDelModulo(dm_);
      q->SQL().SetText("select Codice, Descrizione, Caratt from valori where Descrizione=" + QuoteLiteral(testo) +
                       (caratt >= 0 ? " and Caratt = " + std::to_string(caratt) : std::string()));
      q->Open();
      if (q->isEmpty()) return -1;
      trovata = static_cast<int>(q->FieldByName("Caratt").AsInteger());
      return static_cast<int>(q->FieldByName("Codice").AsInteger());
    } catch (const DatabaseError&) {
      return -1;
    }
  }

  // A new value named after level k in characteristic caratt; -1, logged, when it fails.
  int CreaValore(int k, int caratt, const char* errore) {
    const std::string& testo = livelli_[k].testo;
    try {
      const int codice = GetNextCodiceValori(dm_);
      const int ordine = GetNextOrdineValori(dm_, caratt);
      if (codice < 0 || ordine < 0) throw DatabaseError("valori");
      auto q = QueryDelModulo(dm_);
      q->SQL().SetText(" insert into valori (Codice, Descrizione, Caratt, Ordine)  values (" + std::to_string(codice) +
                       ", " + QuoteLiteral(testo) + ", " + std::to_string(caratt) + ", " + std::to_string(ordine) +
                       ") ");
      q->Esegui();
      return codice;
    } catch (const DatabaseError&) {
      sessione_.Log("Impossibile inserire: " + *cod_ + " : " + errore + testo);
      return -1;
    }
  }

  TDMMain& dm_;
  SessioneCartella& sessione_;
  int gruppo_;
  std::array<Livello, kLivelli> livelli_;
  const std::string* cod_ = nullptr;
  bool duplicato_ = false;
};

// The code of group "CarattImportate", created when missing (Max(Codice)+1 of gruppi, or 100).
int GruppoImportate(TDMMain& dm, SessioneCartella& sessione) {
  try {
    auto q = QueryDelModulo(dm);
    q->SQL().SetText("select Codice from gruppi where Descrizione=" + QuoteLiteral(kGruppoImportate));
    q->Open();
    if (!q->isEmpty()) return static_cast<int>(q->Fields(0).AsInteger());
    q->Close();
    q->SQL().SetText("select Max(Codice)+1 from gruppi");
    q->Open();
    const int codice = q->isEmpty() || q->Fields(0).IsNull() ? 100 : static_cast<int>(q->Fields(0).AsInteger());
    q->Close();
    q->SQL().SetText(" insert into gruppi (Codice, Descrizione )  values (" + std::to_string(codice) + ", " +
                     QuoteLiteral(kGruppoImportate) + ")");
    q->Esegui();
    return codice;
  } catch (const DatabaseError& e) {
    sessione.Log(std::string("Errore in creazione del gruppo: ") + e.what());
    return -1;
  }
}

// The codes of the items in the price list, sorted; none when they cannot be read (logged when soloNuovi
// needs them).
std::optional<std::vector<std::string>> CodiciEsistenti(TDMMain& dm, SessioneCartella& sessione, bool soloNuovi) {
  std::vector<std::string> codici;
  try {
    auto q = QueryDelModulo(dm);
    q->SQL().SetText(" select Codice from composti order by Codice");
    q->OpenForwardOnly();
    for (; !q->Eof(); q->Next()) codici.push_back(q->Fields(0).AsString());
  } catch (const DatabaseError& e) {
    if (soloNuovi) sessione.Log(std::string("Exception in creazione della cache articoli: ") + e.what());
    return std::nullopt;
  }
  // Sorted here too: the engine's order of texts need not be ours.
  std::sort(codici.begin(), codici.end());
  return codici;
}

}  // namespace

bool ImportaExcel(TDMMain& dm, const std::string& nomeFileExcel, const std::string& pathImmagini,
                  const std::string& extImmagini, const std::string& azione, bool desDaDB, bool desDaDBLingua,
                  bool soloNuovi) {
  const std::string inizio = Adesso();
  SessioneCartella sessione(dm, nomeFileExcel, "Importazione file Excel ", "Caricamento file Excel in corso");
  dm.TotaleImportati = 0;
  std::optional<FileScript> fileScript(std::in_place, CartellaTemporanea() + "tmp_rovan.txt");
  const auto chiudi = [&] {
    fileScript.reset();
    sessione.Chiudi("Importazione completata.\rVuoi visualizzare il file di log per maggiori informazioni?", "Rovan");
  };
  if (!sessione.Connetti()) {
    chiudi();
    return false;
  }
  sessione.Log("Connesso al file Excel con successo!");
  int totale = 0;
  std::unique_ptr<TQorQuery2> righe = dm.connXls.GetQuery();
  try {
    righe->SQL().SetText("select count(*) as tot from [Articoli$]");
    righe->Open();
    totale = static_cast<int>(righe->FieldByName("tot").AsInteger());
    righe->Close();
  } catch (const DatabaseError&) {
    MostraErrore("Errore in conteggio dei record!\rVerificare la presenza del foglio Articoli!");
    righe.reset();
    chiudi();
    return false;
  }
  sessione.Log("Record da importare: " + std::to_string(totale));
  sessione.Avanzamento(totale);

  const int gruppo = GruppoImportate(dm, sessione);
  // Also without soloNuovi: one query in place of one per row to find the items to replace. An item
  // made by this import is met again only as a duplicate, which is never replaced.
  const std::optional<std::vector<std::string>> esistenti = CodiciEsistenti(dm, sessione, soloNuovi);
  const auto esiste = [&](const std::string& cod) {
    return esistenti ? std::binary_search(esistenti->begin(), esistenti->end(), cod) : EsisteComposto(dm, cod);
  };
  const std::string cartellaImmagini = IncludeTrailingDelimiter(pathImmagini);
  const std::string nomeCartella = std::filesystem::path(nomeFileExcel).filename().string();
  std::unique_ptr<TQorQuery2> queryLingue = desDaDBLingua ? QueryDelModulo(dm) : nullptr;
  ImportazioneArticoli livelli(dm, sessione, gruppo);
  std::unordered_set<std::string> visti;
  int duplicati = 0, nonInseriti = 0, riga = 0;
  {
    TransazioniABlocchi transazioni(dm);
    righe->SQL().SetText("select * from [Articoli$]");
    righe->OpenForwardOnly();
    const ColonneArticoli colonna(*righe);
    for (; !righe->Eof(); righe->Next(), transazioni.FineRiga()) {
      PosizioneSplash(++riga);
      const std::string cod = colonna("c_articolo");
      if (cod.empty()) continue;
      if (soloNuovi && esistenti && esiste(cod)) {
        sessione.Log("Warning: Articolo già presente, ignoro: " + cod);
        continue;
      }
      const bool duplicato = !visti.insert(cod).second;
      if (duplicato) {
        sessione.Log("Warning: Articolo duplicato: " + cod);
        ++duplicati;
      }
      std::string descrizione = colonna("ds_articolo");
      if (desDaDB) {
        const std::string gestionale = Gestionale::Get().DescrizioneArticolo(cod);
        if (descrizione.empty() || (!gestionale.empty() && gestionale != "NODESC")) descrizione = gestionale;
      }
      const std::string archetipo = colonna("c_archetipo");
      if (archetipo.empty()) {
        sessione.Log("Caratt.primaria ed nome dell'elemento mancanti per: " + cod);
        continue;
      }
      if (!duplicato) {
        if (esiste(cod)) eliminaComposto(dm, cod);
        std::string errore;
        if (!InsComposto(dm, cod, "_", "", descrizione, colonna("filtro"), colonna("filtro_aus"),
                         colonna("filtro_modal"), "", errore)) {
          sessione.Log("Errore in inserimento composto: " + cod + " " + errore);
          ++nonInseriti;
          continue;  // nothing hangs on an item that is not there
        }
        std::string azioneRiga = colonna("azione");
        if (azioneRiga.empty()) azioneRiga = azione;
        if (!EditAzione(dm, cod, azioneRiga, errore)) sessione.Log("Errore in associazione azione: " + cod + " " + errore);
        if (const std::string immagine = colonna("c_immagine_rovan"); !immagine.empty()) {
          // The name comes from the sheet: it stays inside the pictures' folder.
          const std::string file =
              cartellaImmagini + SafeFileName(immagine) + (extImmagini.empty() ? "" : "." + extImmagini);
          std::error_code ignorato;
          if (std::filesystem::is_regular_file(file, ignorato)) CaricaImmagineSuDB(dm, cod, file);
        }
        // The host reads the script line by line: a line break in a sheet's text cannot start a line.
        const std::vector<std::string> script = {
            "//Importato da foglio Excel " + comandi::SuUnaRiga(nomeCartella) + " [" + inizio + "]",
            "PATH 1", "PUSH", "COMPONENDO 1", "ELEMENTO " + comandi::SuUnaRiga(archetipo), "STRUTTURA",
            "Set_s \\0", "COMPONENDO 0", "POP"};
        fileScript->Scrivi(script);
        if (!SalvaBlobConn(dm, cod, script)) sessione.Log("Errore in creazione del composto: " + cod);
        if (queryLingue) AggiornaDescrInfaus(*queryLingue, cod, dm.lingue());
      }
      ++dm.TotaleImportati;
      std::array<std::string, kLivelli> testi = {colonna("primaria"), colonna("secondaria"), colonna("terzo_livello")};
      if (!testi[2].empty()) testi[3] = colonna("quarto_livello");
      if (!testi[3].empty()) testi[4] = colonna("quinto_livello");
      livelli.Livelli(cod, testi, duplicato);
    }
  }
  righe.reset();
  sessione.Log(std::string(43, '-'));
  sessione.Log("Articoli importati: " + std::to_string(dm.TotaleImportati));
  if (duplicati > 0) sessione.Log("Articoli duplicati: " + std::to_string(duplicati));
  if (nonInseriti > 0) sessione.Log("Articoli non inseriti: " + std::to_string(nonInseriti));
  sessione.Log("Importazione completata con successo!");
  chiudi();
  return true;
}

}  // namespace rovan
