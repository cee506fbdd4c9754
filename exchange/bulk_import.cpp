/*
 * Reads a bulk text file into the price list in two passes: the first only counts "Progr=" lines
 * for the progress caption, the second reads the classification up to the first line beginning
 * "---" and then the item records. The classification lines go to SistemaPriSecOrdNew.
 * Importazione then keeps one Record at a time. Key lines fill that Record, while "*" decides
 * whether its item is written, and ChiudiRecord writes the composti row, picture, complementary
 * data, script and infaus columns when the next "+Cod"/"-Cod" or the end of the file arrives.
 * Links, orderings, objects and pictures by version are written as soon as their line is read.
 * Statements are prepared once and kept in the instance, so one Importazione serves exactly one
 * import.
 */
#include "exchange/bulk_import.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "exchange/bulk_text_format.h"
#include "exchange/classification_rebuild.h"
#include "exchange/import_text_file.h"
#include "hostlink/gestionale.h"
#include "pictures/file_bytes.h"
#include "platform/file_extension.h"
#include "platform/progress_window.h"
#include "platform/text_utils.h"
#include "platform/ui_services.h"
#include "storage/classification_records.h"
#include "storage/dm_statements.h"
#include "storage/item_objects.h"
#include "storage/item_pictures.h"
#include "storage/item_records.h"
#include "storage/item_script.h"
#include "storage/schema.h"
#include "storage/traduci_mdb.h"

namespace rovan {
namespace {

// The auxiliary-data keys (letter case ignored), as the columns of infaus they write.
constexpr const char* kChiaviAus[] = {
    "CodProduttore", "XReale", "YReale", "ZReale", "Prezzo", "CodLavorazione", "XLav", "YLav", "ZLav", "FileSat",
    "Nota", "SchedaTecnica", "TipoSchedaTecnica", "Foto", "TipoFoto", "User1", "User2", "User3", "User4", "User5",
    "Descr1", "Descr2", "Descr3", "Descr4", "Descr5", "Descr6", "Descr7", "Descr8", "Descr9", "Descr10"};
// Columns whose value is read as a number (LeggiNumero, 0 when the text is not one); other keys of
// kChiaviAus are stored as text, apart from SchedaTecnica and Foto, which Aus reads from files.
constexpr const char* kNumeriAus[] = {"XReale", "YReale", "ZReale", "Prezzo", "XLav", "YLav", "ZLav"};

// Returns the spelling held in kChiaviAus, so "xreale" gives "XReale", and always the same pointer
// for the same key; null for any other key, which Chiave then passes over.
const char* ColonnaAus(std::string_view chiave) {
  for (const char* c : kChiaviAus)
    if (EqualsNoCase(chiave, c)) return c;
  return nullptr;
}

// Field i (from 0) of the parts, trimmed; empty when missing.
std::string Parte(const std::vector<std::string_view>& parti, size_t i) {
  return i < parti.size() ? Trim(parti[i]) : std::string();
}

// The name a file gives the object or version it holds: its name without the last extension, from after
// its last "_" ("12_ROSSO.jpg" names ROSSO).
std::string NomeDaFile(const std::string& file) {
  const std::string stem = std::filesystem::path(file).stem().string();
  const size_t p = stem.rfind('_');
  return p == std::string::npos ? stem : stem.substr(p + 1);
}

// Seconds as hh:mm:ss, negatives shown as zero: 3725 gives "01:02:05"; hours beyond 99 simply
// print more digits.
std::string Durata(double secondi) {
  const long s = std::max(0L, static_cast<long>(secondi));
  char testo[32];
  std::snprintf(testo, sizeof testo, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return testo;
}

// Holds the state of one import: the current record, the progress counters and the statements
// reused from item to item.
class Importazione {
 public:
  Importazione(TDMMain& dm, std::string file, int idLingua, bool desDaDB, bool soloNuovi)
      : dm_(dm), file_(std::move(file)), dir_(std::filesystem::path(file_).parent_path().string()),
        idLingua_(std::max(0, idLingua)), desDaDB_(desDaDB), soloNuovi_(soloNuovi) {
    // A bare file name has an empty parent path; "." keeps the folder paths such as "./bmp/…"
    // relative to the working folder.
    if (dir_.empty()) dir_ = ".";
  }

  int Esegui() {
    int totale = 0;
    {
      // First pass, only to know how many items to expect for the remaining-time caption; the file
      // is then reopened from the start.
      TRigheImportazione conta(file_);
      for (std::string riga; conta.Leggi(riga);)
        if (riga.rfind("Progr=", 0) == 0) ++totale;
    }
    totale_ = totale;
    TRigheImportazione righe(file_);
    TLogImportazione log(dm_, file_);
    // Bytes per bar step, so the bar's maximum fits an int: a 5,000,000,000-byte file gives 5e9 /
    // 2147483647 + 1 = 3, maximum 1666666666; any file up to INT_MAX bytes gives 1.
    scala_ = righe.Dimensione() / INT_MAX + 1;
    ApriSplash(0, static_cast<int>(righe.Dimensione() / scala_), TraduciTesto("MSG", "Caricamento file composti"));
    // Closes the progress window on every way out of Esegui, including the rethrown exception.
    struct Chiudi {
      ~Chiudi() { ChiudiSplash(); }
    } chiudi;
    dm_.TotaleImportati = 0;

    std::vector<std::string> grp, car, val, attributi;
    // Section 1 ends at the first line beginning "---"; lines without "=" or with other keys are
    // passed over, and reading goes on from the line after the separator.
    for (std::string riga; righe.Leggi(riga) && riga.rfind("---", 0) != 0;) {
      const size_t p = riga.find('=');
      if (p == std::string::npos) continue;
      const std::string_view chiave(riga.data(), p);
      std::vector<std::string>* lista = chiave == "Grp" ? &grp : chiave == "Car" ? &car : chiave == "Val" ? &val
                                        : chiave == "Attributo" ? &attributi : nullptr;
      if (lista != nullptr) lista->push_back(riga.substr(p + 1));
    }
    TTransazioneAPezzi transazione(dm_);
    log.Scrivi("Importazione caratteristiche");
    SistemaPriSecOrdNew(dm_, grp, car, val, attributi, idLingua_);
    log.Scrivi("Fine importazione caratteristiche");
    transazione.Ricomincia();

    try {
      for (std::string riga; righe.Leggi(riga);) {
        const size_t p = riga.find('=');
        if (p == std::string::npos) continue;
        const std::string chiave = riga.substr(0, p);
        const std::string valore = riga.substr(p + 1);
        // The previous record is closed and its boundary marked before the new one opens, so a
        // transaction piece ends only between whole records.
        if (chiave == "+Cod" || chiave == "-Cod") {
          ChiudiRecord();
          transazione.FineRecord();
          ApriRecord(chiave == "-Cod", valore, righe.Letti(), log);
        } else if (chiave == "Composto") {
          Composto(righe);
        } else {
          Chiave(chiave, valore);
        }
      }
      ChiudiRecord();
    } catch (const std::exception& e) {
      // The record stopped halfway: its item goes, the ones before stay.
      log.Scrivi(e.what());
      // scritto means "*" already deleted any old item and this record may have written links and
      // orderings; removing the code drops that half-written item before the earlier records are
      // committed.
      if (rec_.scritto) eliminaComposto(dm_, rec_.codice);
      transazione.Conferma();
      throw;
    }
    transazione.Conferma();
    log.Fine();
    return dm_.TotaleImportati;
  }

 private:
  // The item being read, from its "+Cod"/"-Cod" line to the next; salta marks a "-Cod" record or,
  // with soloNuovi, an existing item, and scritto is set by "*" when the item row will be written.
  struct Record {
    bool attivo = false;
    std::string codice, modello, descrizione, desGestionale, azioni, connessioni, immagine;
    std::string filtro, filtroK4, filtroModalita, filtroEsteso, attributo;
    DateTime creazione;
    int generico = 0;
    bool salta = false, scritto = false;
    std::vector<std::string> script;
    std::vector<std::pair<const char*, FieldValue>> aus;  // infaus columns written at the end of the record
  };

  // With desDaDB the management-system description is taken first; a later DesEstes line replaces
  // it only when it is empty or "NODESC".
  void ApriRecord(bool elimina, const std::string& codice, uint64_t letti, TLogImportazione& log) {
    rec_ = Record{};
    rec_.attivo = true;
    rec_.codice = codice;
    if (desDaDB_) rec_.descrizione = rec_.desGestionale = Gestionale::Get().DescrizioneArticolo(codice);
    rec_.creazione = AdessoSenzaMillisecondi();
    rec_.salta = elimina;
    PosizioneSplash(static_cast<int>(letti / scala_));
    if (elimina) {
      log.Scrivi("Cancellazione codice : " + codice);
      return;
    }
    // Remaining time = average seconds per record since the first "+Cod" × records left: 50 s over
    // 10 records with totale_ 110 gives 5 × 100 = 500 s, "00:08:20".
    const auto adesso = std::chrono::steady_clock::now();
    if (inseriti_++ == 0) inizio_ = adesso;
    const double media = std::chrono::duration<double>(adesso - inizio_).count() / inseriti_;
    Ui().ProgressCaption(std::to_string(inseriti_) + "/" + std::to_string(totale_) + "   Tempo restante :" +
                         Durata(media * (totale_ - inseriti_)));
    log.Scrivi("Inserimento codice : " + codice);
  }

  // The item row, its complementary data, script and auxiliary data are written when the record ends, in
  // one statement each: "*" only decides whether the record writes its item.
  void ChiudiRecord() {
    if (rec_.scritto) ScriviComposto();
    if (rec_.attivo && !rec_.salta && !rec_.aus.empty()) ScriviAus();
    rec_ = Record{};
  }

  // Consumes the script up to and including the separator line, dropping blank lines; the lines
  // are kept only when "*" came earlier in the record.
  void Composto(TRigheImportazione& righe) {
    std::vector<std::string> script;
    for (std::string riga; righe.Leggi(riga) && riga.rfind("-----", 0) != 0;)
      if (!riga.empty()) script.push_back(std::move(riga));
    if (rec_.scritto) rec_.script = std::move(script);
  }

  // Keys before the rec_.salta test act on every record, skipped ones included; links, orderings
  // and auxiliary data after it are ignored for skipped records. A DataCreazione that is not a
  // valid date keeps the opening time, and a Generico that is not an integer gives 0.
  void Chiave(const std::string& chiave, const std::string& valore) {
    if (chiave == "Mdl") rec_.modello = valore;
    else if (chiave == "Azioni") rec_.azioni = valore;
    else if (chiave == "Connessioni") rec_.connessioni = valore;
    else if (chiave == "Immagine") rec_.immagine = valore;
    else if (chiave == "Filtro") rec_.filtro = Trim(valore);
    else if (chiave == "FiltroK4") rec_.filtroK4 = Trim(valore);
    else if (chiave == "FiltroModalita") rec_.filtroModalita = Trim(valore);
    else if (chiave == "FiltroEsteso") rec_.filtroEsteso = Trim(valore);
    else if (chiave == "Attributo") rec_.attributo = Trim(valore);
    else if (chiave == "DesEstes") Descrizione(valore);
    else if (chiave == "DataCreazione") {
      if (std::optional<DateTime> d = bulk::LeggiDataItaliana(valore)) rec_.creazione = *d;
    } else if (chiave == "Generico") {
      int g = 0;
      rec_.generico = TryParseInt(valore, g) ? g : 0;
    } else if (chiave == "*") Scrivi();
    else if (EqualsNoCase(chiave, "Oggetto")) Oggetto(valore);
    else if (chiave == "ImmVersione") Versione(valore);
    else if (rec_.salta) return;
    else if (chiave == "Legame") Legame(valore);
    else if (chiave == "LegameTesto") LegameTesto(valore);
    else if (chiave == "Ordine") Ordine(valore);
    else if (chiave == "OrdineTesto") OrdineTesto(valore);
    else if (const char* colonna = ColonnaAus(chiave)) Aus(colonna, valore);
  }

  // idLingua picks the ";" part, falling back to the first when that part is empty or missing:
  // "Basi;Bases" gives "Bases" with idLingua 1 and "Basi" with idLingua 3.
  void Descrizione(const std::string& valore) {
    if (desDaDB_ && !rec_.desGestionale.empty() && rec_.desGestionale != "NODESC") return;
    const std::vector<std::string_view> parti = bulk::Dividi(valore, ';');
    rec_.descrizione = Parte(parti, static_cast<size_t>(idLingua_));
    if (rec_.descrizione.empty()) rec_.descrizione = Parte(parti, 0);
  }

  bool Esiste(const std::string& codice) {
    if (!qrEsiste_) {
      qrEsiste_ = QueryDelModulo(dm_);
      qrEsiste_->SQL().SetText("select Codice from composti where Codice=:Codice");
    }
    qrEsiste_->Close();
    qrEsiste_->SetParamByName("Codice", codice, ftString);
    qrEsiste_->Open();
    const bool esiste = !qrEsiste_->isEmpty();
    qrEsiste_->Close();
    return esiste;
  }

  // The column list depends on the table version, read when the statement is first needed; the
  // statement is then reused for every item of the import.
  TQorQuery2& InserimentoComposto() {
    if (qrInserisci_) return *qrInserisci_;
    const int v = dm_.GetVersioneTabelle();
    qrInserisci_ = QueryDelModulo(dm_);
    SqlLines& s = qrInserisci_->SQL();
    s.Add("INSERT INTO composti (Codice, Modello, DescrEstesa, Filtro, FiltroK4, FiltroModalita, FiltroEsteso, CmpBlob ");
    if (schema::HaAttributi(v)) s.Add(", Attributo");
    if (schema::HaDataCreazione(v)) s.Add(", DataCreazione ");
    if (schema::IsGenericiEnabled(v)) s.Add(", Generico ");
    s.Add(")");
    s.Add("VALUES (:Codice, :Modello, :DescrEstesa, :Filtro, :FiltroK4, :FiltroModalita, :FiltroEsteso, :CmpBlob ");
    if (schema::HaAttributi(v)) s.Add(", :Attributo");
    if (schema::HaDataCreazione(v)) s.Add(", :DataCreazione ");
    if (schema::IsGenericiEnabled(v)) s.Add(", :Generico ");
    s.Add(")");
    return *qrInserisci_;
  }

  // "*": the item is written (or, in a "-Cod" record, only deleted).
  void Scrivi() {
    // This model goes to InsInfComp; the composti row itself always gets the system model.
    if (rec_.modello.empty()) rec_.modello = schema::kModelloSistema;
    // Only an existing item is deleted: deleting the positions of an absent one would read the whole
    // ordering table for nothing.
    const bool esiste = Esiste(rec_.codice);
    if (soloNuovi_ && esiste) {
      rec_.salta = true;
      return;
    }
    if (esiste) eliminaComposto(dm_, rec_.codice);
    // A "-Cod" record stops here, after the deletion, so it never counts as imported.
    if (rec_.salta) return;
    ++dm_.TotaleImportati;
    rec_.scritto = true;
  }

  // Runs from ChiudiRecord, after every line of the record, so the row gets the last description,
  // filters and script read.
  void ScriviComposto() {
    const int v = dm_.GetVersioneTabelle();
    TQorQuery2& q = InserimentoComposto();
    q.Close();
    q.SetParamByName("Codice", rec_.codice, ftString);
    q.SetParamByName("Modello", std::string(schema::kModelloSistema), ftString);
    q.SetParamByName("DescrEstesa", rec_.descrizione, ftString);
    q.SetParamByName("Filtro", rec_.filtro, ftString);
    q.SetParamByName("FiltroK4", rec_.filtroK4, ftString);
    q.SetParamByName("FiltroModalita", rec_.filtroModalita, ftString);
    q.SetParamByName("FiltroEsteso", rec_.filtroEsteso, ftString);
    // An item without script lines keeps none, as SalvaBlobConn stores none.
    if (rec_.script.empty())
      q.SetParamByNameNull("CmpBlob");
    else
      q.SetParamByName("CmpBlob", TestoBlobConn(rec_.script), ftMemo);
    if (schema::HaAttributi(v)) q.SetParamByName("Attributo", rec_.attributo, ftString);
    if (schema::HaDataCreazione(v)) q.SetParamByName("DataCreazione", rec_.creazione, ftDateTime);
    if (schema::IsGenericiEnabled(v)) q.SetParamByName("Generico", rec_.generico, ftInteger);
    q.EseguiSQL(true);
    const std::string immagine = bulk::FileInCartella(dir_ + "/" + bulk::kCartellaBmp, rec_.immagine);
    // The picture is loaded only when the record names one and that name, made safe, is a file in
    // the bmp folder.
    if (!rec_.immagine.empty() && std::filesystem::is_regular_file(immagine))
      CaricaImmagineSuDB(dm_, rec_.codice, immagine);
    std::string errore;
    InsInfComp(dm_, rec_.codice, rec_.modello, rec_.azioni, rec_.connessioni, errore);
  }

  // The only failure that ends the whole import: Esegui catches it, removes the current item and
  // rethrows it.
  static int Intero(const std::string& chiave, std::string_view testo) {
    int n = 0;
    if (!TryParseInt(testo, n))
      throw std::runtime_error(chiave + ": '" + std::string(testo) + "' is not a valid integer value");
    return n;
  }

  // "1|1" gives characteristic 1 and value 1; with no second part the empty text is not a number
  // and the import ends.
  void Legame(const std::string& valore) {
    const std::vector<std::string_view> parti = bulk::Dividi(valore, '|');
    const int caratt = Intero("Legame=" + valore, parti[0]);
    const int codValore = Intero("Legame=" + valore, parti.size() > 1 ? parti[1] : std::string_view());
    AddLegame(dm_, rec_.codice, caratt, codValore);
  }

  // Characteristic and value are looked up by name; when either is unknown the link is passed over
  // without a message.
  void LegameTesto(const std::string& valore) {
    const std::vector<std::string_view> parti = bulk::Dividi(valore, '|');
    int caratt = 0, codValore = 0;
    if (CercaCarattValore(dm_, Parte(parti, 0), Parte(parti, 1), codValore, caratt))
      AddLegame(dm_, rec_.codice, caratt, codValore);
  }

  // Each "|" entry is "pri#sec#pos#extra…": "3#7#12#5" gives ValPri 3, ValSec 7, Ordine 12 and the
  // first extra value 5, the other extras 0. Entries without a numeric sec and pos are skipped; a
  // non-numeric pri becomes 0.
  void Ordine(const std::string& valore) {
    for (std::string_view voce : bulk::Dividi(valore, '|')) {
      const std::vector<std::string_view> f = bulk::Dividi(voce, '#');
      const std::string sec = Parte(f, 1), pos = Parte(f, 2);
      int valSec = 0, ordine = 0;
      if (sec.empty() || pos.empty() || !TryParseInt(sec, valSec) || !TryParseInt(pos, ordine)) continue;
      TOrdinamentiExtra altri{};
      for (size_t k = 0; k < altri.size(); ++k) {
        int n = 0;
        altri[k] = TryParseInt(Parte(f, 3 + k), n) ? n : 0;
      }
      int valPri = 0;
      if (!TryParseInt(Parte(f, 0), valPri)) valPri = 0;
      if (!qrOrdine_) qrOrdine_ = QueryDelModulo(dm_);
      InserisciOrdinamento(*qrOrdine_, dm_, rec_.codice, valPri, valSec, ordine, altri);
    }
  }

  // Each entry names "priCar#priVal#secCar#secVal#ordine", then, with the extended ordering, up to
  // eight car#val pairs for Val2 to Val9. An empty pair ends the extras, while an unknown pair is
  // skipped without taking a column number. Each entry builds its own statement because its column
  // list varies.
  void OrdineTesto(const std::string& valore) {
    const bool esteso = schema::IsNuovoOrdinamento(dm_.GetVersioneTabelle());
    for (std::string_view voce : bulk::Dividi(valore, '|')) {
      const std::vector<std::string_view> f = bulk::Dividi(voce, '#');
      int valPri = 0, valSec = 0, caratt = 0, ordine = 0;
      if (Parte(f, 1).empty() || Parte(f, 3).empty() || Parte(f, 4).empty()) continue;
      if (!CercaCarattValore(dm_, Parte(f, 0), Parte(f, 1), valPri, caratt) ||
          !CercaCarattValore(dm_, Parte(f, 2), Parte(f, 3), valSec, caratt) || !TryParseInt(Parte(f, 4), ordine))
        continue;
      std::string colonne, parametri;
      std::vector<int> altri;
      for (size_t j = 5; esteso && j + 1 < f.size() && altri.size() < 8; j += 2) {
        if (Parte(f, j).empty() || Parte(f, j + 1).empty()) break;
        int codice = 0;
        if (!CercaCarattValore(dm_, Parte(f, j), Parte(f, j + 1), codice, caratt)) continue;
        altri.push_back(codice);
        const std::string k = std::to_string(altri.size() + 1);
        colonne += ", Val" + k;
        parametri += ", :Val" + k;
      }
      std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm_);
      q->SQL().SetText("INSERT INTO OrdineCodici (ValPri, ValSec, Codice, Ordine" + colonne +
                       ") VALUES (:ValPri, :ValSec, :Codice, :Ordine" + parametri + ")");
      q->SetParamByName("ValPri", valPri, ftInteger);
      q->SetParamByName("ValSec", valSec, ftInteger);
      q->SetParamByName("Codice", rec_.codice, ftString);
      q->SetParamByName("Ordine", ordine, ftInteger);
      for (size_t i = 0; i < altri.size(); ++i) q->SetParamByName("Val" + std::to_string(i + 2), altri[i], ftInteger);
      q->EseguiSQL(true);
    }
  }

  // Written at once, even for a skipped record; the object's name is what follows the last "_" of
  // the file name, and a missing file is passed over.
  void Oggetto(const std::string& valore) {
    const std::string file = bulk::FileInCartella(dir_ + "/" + bulk::kCartellaOggetti, valore);
    if (!std::filesystem::is_regular_file(file)) return;
    std::string errore;
    ImportaOggettoDaFile(dm_, rec_.codice, NomeDaFile(file), errore, file);
  }

  void Versione(const std::string& valore) {
    const std::string file = bulk::FileInCartella(dir_ + "/" + bulk::kCartellaImmVersione, valore);
    if (!std::filesystem::is_regular_file(file)) return;
    std::string errore;
    ImportaImmagineDaFile(dm_, rec_.codice, NomeDaFile(file), errore, file);
  }

  // Replaces the entry with the same column pointer, which ColonnaAus returns for a key, so a key
  // repeated in a record keeps its last value.
  void ImpostaAus(const char* colonna, FieldValue valore) {
    for (auto& [c, v] : rec_.aus)
      if (c == colonna) {
        v = std::move(valore);
        return;
      }
    rec_.aus.emplace_back(colonna, std::move(valore));
  }

  // A file of a folder beside the text file as bytes, with its kind; false when it cannot be read.
  bool DaFile(const char* cartella, const std::string& nome, const char* colonna, const char* colonnaTipo) {
    const std::string file = bulk::FileInCartella(dir_ + "/" + cartella, nome);
    if (!std::filesystem::is_regular_file(file)) return false;
    std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) return false;
    ImpostaAus(colonna, Blob{std::move(*bytes)});
    ImpostaAus(colonnaTipo, EstensioneSenzaPunto(file));
    return true;
  }

  // A sheet beginning "lnk:" is stored as the link text with kind "lnk" instead of being read from
  // the schede folder.
  void Aus(const char* colonna, const std::string& valore) {
    const std::string_view c = colonna;
    if (c == "SchedaTecnica") {
      if (valore.rfind("lnk:", 0) == 0) {
        ImpostaAus("SchedaTecnica", Blob{valore.substr(4)});
        ImpostaAus("TipoSchedaTecnica", std::string("lnk"));
      } else {
        DaFile(bulk::kCartellaSchede, valore, "SchedaTecnica", "TipoSchedaTecnica");
      }
    } else if (c == "Foto") {
      DaFile(bulk::kCartellaFoto, valore, "Foto", "TipoFoto");
    } else if (std::find_if(std::begin(kNumeriAus), std::end(kNumeriAus), [&](const char* n) { return c == n; }) !=
               std::end(kNumeriAus)) {
      ImpostaAus(colonna, bulk::LeggiNumero(valore).value_or(0.0));
    } else {
      ImpostaAus(colonna, valore);
    }
  }

  // A statement kept for the import, by its text: the same few texts come item after item.
  TQorQuery2& Tenuta(const std::string& sql) {
    // One statement per distinct SQL text, created on first use; Close lets it take new
    // parameters.
    std::unique_ptr<TQorQuery2>& q = tenute_[sql];
    if (!q) {
      q = QueryDelModulo(dm_);
      q->SQL().SetText(sql);
    }
    q->Close();
    return *q;
  }

  // The auxiliary data of the record in one statement: the row with them when it is missing, else an
  // update. The row of an item this record wrote is missing but for rows left by an item deleted without
  // them: the insert is tried first, without a look-up.
  void ScriviAus() {
    std::string colonne, parametri, assegna;
    for (const auto& [colonna, valore] : rec_.aus) {
      colonne += std::string(", ") + colonna;
      parametri += std::string(", :") + colonna;
      assegna += (assegna.empty() ? "" : ", ") + std::string(colonna) + "= :" + colonna;
    }
    // For an item this record did not write, whether the row exists is looked up first.
    bool manca = rec_.scritto;
    if (!manca) {
      TQorQuery2& esiste = Tenuta("select Codice from infaus where Codice=:Codice");
      esiste.SetParamByName("Codice", rec_.codice, ftString);
      esiste.Open();
      manca = esiste.isEmpty();
      esiste.Close();
    }
    auto esegui = [&](const std::string& sql, bool conMessaggio) {
      TQorQuery2& q = Tenuta(sql);
      for (const auto& [colonna, valore] : rec_.aus) q.SetParamByName(colonna, valore);
      q.SetParamByName("Codice", rec_.codice, ftString);
      return q.EseguiSQL(conMessaggio);
    };
    // Every row is inserted with Modello '_'. For a written record a failing insert shows no
    // message and falls through to the update, so a row left behind by a deleted item is updated
    // instead.
    if (manca && esegui("insert into infaus (Codice, Modello" + colonne + ") values (:Codice,'_'" + parametri + ")",
                        !rec_.scritto))
      return;
    esegui("update infaus set " + assegna + " where Codice= :Codice", true);
  }

  TDMMain& dm_;
  std::string file_, dir_;
  int idLingua_;
  bool desDaDB_, soloNuovi_;
  int totale_ = 0;              // "Progr=" lines: the items expected
  int inseriti_ = 0;            // "+Cod" records so far
  uint64_t scala_ = 1;          // bytes per step of the bar (files beyond an int)
  // Time the first "+Cod" record opened, the base of the average time per record.
  std::chrono::steady_clock::time_point inizio_;
  Record rec_;
  // Prepared on first use and reused for every record of this import.
  std::unique_ptr<TQorQuery2> qrEsiste_, qrInserisci_, qrOrdine_;
  std::map<std::string, std::unique_ptr<TQorQuery2>> tenute_;
};

}  // namespace

// When the file is not a regular file, nothing is read and dm, TotaleImportati included, is left
// untouched.
int ImportaTuttoUTF8(TDMMain& dm, const std::string& nomeFile, int idLingua, bool desDaDB, bool soloNuovi) {
  if (!std::filesystem::is_regular_file(nomeFile)) return 0;
  return Importazione(dm, nomeFile, idLingua, desDaDB, soloNuovi).Esegui();
}

}  // namespace rovan
