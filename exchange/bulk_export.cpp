/*
 * Exports the items of the composti table, with their side rows and binary contents, to one UTF-8
 * text file and a set of subfolders, and returns how many items were written. Esportazione::Esegui
 * creates the folders and opens the progress window. It writes the classification section (groups,
 * characteristics, values, attributes) unless the export is descriptive, then streams the items.
 * Each item's objects, orderings, links and version images come from separate forward-only queries
 * that advance in step with the main item query through RighePerCodice. For that to work, every
 * one of these queries must be sorted by code in the same order and limited to the same exported
 * items.
 */
#include "exchange/bulk_export.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "exchange/bulk_text_format.h"
#include "hostlink/gestionale.h"
#include "hostlink/reporting.h"
#include "platform/atomic_file.h"
#include "platform/progress_window.h"
#include "platform/text_utils.h"
#include "storage/database_error.h"
#include "storage/dm_statements.h"
#include "storage/schema.h"
#include "storage/sql_lines.h"
#include "storage/sql_quote.h"
#include "storage/traduci_mdb.h"

namespace rovan {
namespace {

using bulk::kSeparatore;

// The infaus columns written after the "*" line, each only when not blank; every name must also be
// selected in QueryComposti, since they are read by name.
constexpr const char* kCampiInfaus[] = {"CodProduttore", "XReale", "YReale", "ZReale", "Prezzo", "CodLavorazione",
                                        "XLav", "YLav", "ZLav", "FileSat", "Nota", "User1", "User2", "User3", "User4",
                                        "User5", "Descr1", "Descr2", "Descr3", "Descr4", "Descr5", "Descr6", "Descr7",
                                        "Descr8", "Descr9", "Descr10"};
// The bit columns of attributi, written "True"/"False" whatever the engine reads them as.
constexpr const char* kColonneBit[] = {"FontBold", "FontItalic", "FontUnderline", "FontStrike"};

// Deleter for the FILE handle, so the file is also closed when FileTesto is destroyed without
// Chiudi, for example while an exception unwinds.
struct ChiudiFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The text file: lines gathered per record and written in one piece.
class FileTesto {
 public:
  // The file is opened in binary mode so the "\r\n" endings go out unchanged, and the byte-order
  // mark is written first.
  explicit FileTesto(const std::string& nome) : nome_(nome), f_(std::fopen(nome.c_str(), "wb")) {
    if (!f_) throw std::runtime_error("Impossibile scrivere il file " + nome);
    Scrivi(bulk::kBom);
  }
  // Only appends "key=value" to the buffer; nothing reaches the file until Svuota or Chiudi.
  void Riga(std::string_view chiave, std::string_view valore) {
    buffer_.append(chiave).append("=").append(valore).append("\r\n");
  }
  void Riga(std::string_view testo) { buffer_.append(testo).append("\r\n"); }
  // Write errors do not throw here; they are remembered in errore_ and reported by Chiudi.
  void Svuota() {
    Scrivi(buffer_);
    buffer_.clear();
  }
  // The handle is released before fclose so the deleter does not close it a second time. Chiudi
  // throws when the close fails or when any earlier write failed.
  void Chiudi() {
    Svuota();
    std::FILE* f = f_.release();
    if (std::fclose(f) != 0 || errore_) throw std::runtime_error("Impossibile scrivere il file " + nome_);
  }

 private:
  // Empty text is skipped; a short write only sets errore_.
  void Scrivi(std::string_view testo) {
    if (!testo.empty() && std::fwrite(testo.data(), 1, testo.size(), f_.get()) != testo.size()) errore_ = true;
  }
  std::string nome_;
  std::unique_ptr<std::FILE, ChiudiFile> f_;
  std::string buffer_;
  bool errore_ = false;
};

// A query that returns the rows of many items ordered by code, read alongside the items (one statement
// for all of them, instead of one per item). Its first column is the code, and it holds only codes of the
// exported items, so the rows of an item are the ones at the cursor while their code is the item's.
class RighePerCodice {
 public:
  // The cursor opens at construction, so all the side queries are open together while the main
  // item query runs.
  RighePerCodice(TDMMain& dm, const std::string& sql) : q_(QueryDelModulo(dm)) {
    q_->SQL().SetText(sql);
    q_->OpenForwardOnly();
  }
  // Calls f for each row at the cursor whose first column equals codice, and leaves the cursor on
  // the first row with another code. Example: with rows "A1","A1","B2", Per("A1") calls f twice
  // and stops on "B2"; Per("A2") then calls nothing.
  template <typename F>
  void Per(const std::string& codice, F f) {
    while (!q_->Eof() && q_->Fields(0).AsString() == codice) {
      f(*q_);
      q_->Next();
    }
  }

 private:
  std::unique_ptr<TQorQuery2> q_;
};

std::string Testo(TQorQuery2& q, const char* campo) { return q.FieldByName(campo).AsString(); }

// The ten translation columns, numbered 1 to 10, in that order.
std::vector<std::string> Traduzioni(TQorQuery2& q) {
  std::vector<std::string> t;
  for (int i = 1; i <= 10; ++i) t.push_back(Testo(q, schema::ColonnaTraduzione(i).c_str()));
  return t;
}

// The kind of a file without a leading dot: kinds of pictures by version are stored with their dot.
std::string_view SenzaPunto(std::string_view tipo) {
  // For example ".png" becomes "png", and "png" stays as it is.
  if (!tipo.empty() && tipo.front() == '.') tipo.remove_prefix(1);
  return tipo;
}

class Esportazione {
 public:
  // A null or empty code list exports every item. Otherwise each code is quoted with QuoteLiteral
  // and the codes are joined by commas into one "in" filter. The table version is read once and
  // decides every optional column below.
  Esportazione(TDMMain& dm, std::string dir, TTipoScrittura tipo, bool senzaImmagini, bool descrittivo,
               bool nomiDaCodici, const std::vector<std::string>* codici)
      : dm_(dm), dir_(std::move(dir)), desDaDB_(tipo == tsDESDADB), senzaImmagini_(senzaImmagini),
        descrittivo_(descrittivo), nomiDaCodici_(nomiDaCodici), versione_(dm.GetVersioneTabelle()) {
    if (codici != nullptr && !codici->empty()) {
      std::string elenco;
      for (const std::string& c : *codici) elenco += (elenco.empty() ? "" : ",") + QuoteLiteral(c);
      filtro_ = " where composti.Codice in (" + elenco + ")";
    }
  }

  int Esegui() {
    std::error_code ec;
    // The error from create_directories is ignored; the is_directory check that follows covers
    // both a new folder and one that already exists.
    std::filesystem::create_directories(dir_, ec);
    if (!std::filesystem::is_directory(dir_)) throw std::runtime_error("Impossibile creare la cartella " + dir_);
    std::vector<const char*> cartelle = {bulk::kCartellaOggetti, bulk::kCartellaImmVersione};
    // The object and version-image folders are always created; the bitmap, sheet and photo folders
    // only when images are exported.
    if (!senzaImmagini_) cartelle.insert(cartelle.end(), {bulk::kCartellaBmp, bulk::kCartellaSchede, bulk::kCartellaFoto});
    for (const char* c : cartelle) {
      std::filesystem::create_directories(dir_ + "/" + c, ec);
      if (ec) throw std::runtime_error("Impossibile creare la cartella " + dir_ + "/" + c + ": " + ec.message());
    }
    // The progress total is the number of items matched by the same filter. The Chiudi guard
    // closes the window on every exit, exceptions included.
    ApriSplash(0, Conta(), TraduciTesto("MSG", "Salvataggio file composti"));
    struct Chiudi {
      ~Chiudi() { ChiudiSplash(); }
    } chiudi;
    FileTesto file(dir_ + "/" + (descrittivo_ ? bulk::kFileSoloComp : bulk::kFileTutto));
    // A descriptive file starts with just the separator; a full one begins with the classification
    // section.
    if (descrittivo_)
      file.Riga(kSeparatore);
    else
      Classificazione(file);
    // The header is flushed before the items so the buffer later holds one item at a time.
    file.Svuota();
    const int scritti = Composti(file);
    file.Chiudi();
    return scritti;
  }

 private:
  int Conta() {
    std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm_);
    q->SQL().SetText("select count(*) from composti" + filtro_);
    q->Open();
    return static_cast<int>(q->Fields(0).AsInteger());
  }

  std::unique_ptr<TQorQuery2> Apri(const std::string& sql) {
    std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm_);
    q->SQL().SetText(sql);
    q->OpenForwardOnly();
    return q;
  }

  // The rows of another table that belong to exported items. A look-up by key for each row: a list of
  // every code would grow with the price list.
  std::string DegliEsportati(const std::string& colonna) const {
    // filtro_.substr(7) drops the leading " where " (seven characters), so " where composti.Codice
    // in ('A')" becomes "composti.Codice in ('A')" and joins the exists clause with "and".
    return " where exists (select composti.Codice from composti where composti.Codice = " + colonna +
           (filtro_.empty() ? "" : " and " + filtro_.substr(7)) + ") ";
  }

  // Writes the Grp, Car, Val and, when the tables have them, Attributo lines, each table sorted by
  // code, and ends the section with the separator.
  void Classificazione(FileTesto& file) {
    for (auto q = Apri("select Codice, Descrizione from gruppi order by Codice"); !q->Eof(); q->Next())
      file.Riga("Grp", Testo(*q, "Codice") + "|" + Testo(*q, "Descrizione"));

    // For example, ragni2 rows (5,10) and (5,11) give ";S10S11" for characteristic 5.
    std::map<int, std::string> secondarie;  // characteristic -> ";S" + its ragni2 values
    for (auto q = Apri("select CodCaratt, CodValore from ragni2 order by CodCaratt, CodValore"); !q->Eof(); q->Next()) {
      std::string& s = secondarie[static_cast<int>(q->Fields(0).AsInteger())];
      s += (s.empty() ? ";S" : "S") + q->Fields(1).AsString();
    }
    for (auto q = Apri("select * from caratt order by Codice"); !q->Eof(); q->Next()) {
      const int codice = static_cast<int>(q->FieldByName("Codice").AsInteger());
      // The primary characteristic gets ";P" instead of its ragni2 values. A characteristic with
      // no ragni2 rows gets an empty string, because operator[] inserts one.
      const std::string relazione = codice == dm_.GetIdxPrimaria() ? ";P" : secondarie[codice];
      file.Riga("Car", std::to_string(codice) + "|" + Testo(*q, "Gruppo") + relazione + "|" +
                           Testo(*q, "Descrizione") + "|" + bulk::UnisciTraduzioni(Traduzioni(*q)));
    }

    // For example, ragni rows (40,3) and (40,7) give ";3;7" for value 40.
    std::map<int, std::string> filtri;  // value -> ";" + each ragni characteristic
    for (auto q = Apri("select CodValore, CodCaratt from ragni order by CodValore, CodCaratt"); !q->Eof(); q->Next())
      filtri[static_cast<int>(q->Fields(0).AsInteger())] += ";" + q->Fields(1).AsString();
    for (auto q = Apri("select * from valori order by Caratt, Ordine, Codice"); !q->Eof(); q->Next()) {
      const int codice = static_cast<int>(q->FieldByName("Codice").AsInteger());
      file.Riga("Val", std::to_string(codice) + "|" + Testo(*q, "Caratt") + filtri[codice] + "|" +
                           Testo(*q, "Descrizione") + "|" + bulk::UnisciTraduzioni(Traduzioni(*q)));
    }

    if (schema::HaAttributi(versione_)) {
      for (auto q = Apri("select * from attributi order by Codice"); !q->Eof(); q->Next()) {
        std::string riga;
        // Every non-null column is written as "name;value|". Null columns are left out, so the
        // line lists only the columns that hold a value.
        for (int i = 0; i < q->FieldCount(); ++i) {
          const TQorField f = q->Fields(i);
          if (f.IsNull()) continue;
          bool bit = false;
          // Column names are matched without regard to case.
          for (const char* b : kColonneBit) bit = bit || EqualsNoCase(f.FieldName(), b);
          riga += f.FieldName() + ";" + (bit ? (f.AsBoolean() ? "True" : "False") : f.AsString()) + "|";
        }
        file.Riga("Attributo", riga);
      }
    }
    file.Riga(kSeparatore);
  }

  // The optional columns depend on the table version. Generico becomes a constant 0 when
  // unsupported, so reading it by name always succeeds. The sort by composti.Codice is the order
  // the side cursors rely on.
  std::string QueryComposti() const {
    SqlLines s;
    s.Add("SELECT composti.Codice ,composti.DescrEstesa, composti.Filtro,composti.FiltroK4, composti.FiltroModalita, "
          "composti.FiltroEsteso, composti.CmpBlob");
    if (schema::HaAttributi(versione_)) s.Add(", composti.Attributo");
    s.Add(",infcomp.Azioni");
    s.Add(", infaus.CodProduttore,infaus.XReale,infaus.YReale,infaus.ZReale,infaus.Prezzo,infaus.CodLavorazione,"
          "infaus.XLav,infaus.YLav,infaus.ZLav");
    s.Add(",infaus.FileSat,infaus.Nota,infaus.User1,infaus.User2,infaus.User3,infaus.User4,infaus.User5");
    s.Add(",infaus.Descr1,infaus.Descr2,infaus.Descr3,infaus.Descr4,infaus.Descr5");
    s.Add(",infaus.Descr6,infaus.Descr7,infaus.Descr8,infaus.Descr9,infaus.Descr10");
    s.Add(", composti.BitMap, infaus.TipoSchedaTecnica, infaus.SchedaTecnica, infaus.TipoFoto, infaus.Foto ");
    if (schema::HaDataCreazione(versione_)) s.Add(", composti.DataCreazione ");
    if (schema::HaTipoBitMap(versione_)) s.Add(", composti.TipoBitMap ");
    s.Add(schema::IsGenericiEnabled(versione_) ? ", composti.Generico " : ", 0 as Generico ");
    s.Add("FROM (composti");
    s.Add("left join infaus on infaus.Codice=composti.Codice)");
    s.Add("left join infcomp on infcomp.Codice=composti.Codice");
    if (!filtro_.empty()) s.Add(filtro_);
    s.Add("order by composti.Codice ");
    return s.Text();
  }

  // OrdineCodici.Codice is selected first so RighePerCodice finds the code in column 0. The
  // descriptive variant joins the names in with inner joins, so rows whose values have no
  // characteristic or value row are left out.
  std::string QueryOrdinamenti() const {
    std::string ordine = " order by OrdineCodici.Codice, OrdineCodici.ValPri, OrdineCodici.ValSec";
    // The deeper values Val2 to Val9 join the sort only with the new ordering.
    if (schema::IsNuovoOrdinamento(versione_))
      for (int k = 2; k <= 9; ++k) ordine += ", OrdineCodici.Val" + std::to_string(k);
    if (!descrittivo_) return "select OrdineCodici.Codice, OrdineCodici.* from OrdineCodici " +
                              DegliEsportati("OrdineCodici.Codice") + ordine;
    return "select OrdineCodici.Codice, carattPri.Descrizione as DesCarPri, valoriPri.Descrizione as DesValPri , "
           "carattSec.Descrizione as DesCarSec,  valoriSec.Descrizione as DesValSec, OrdineCodici.*  from "
           "(((OrdineCodici       inner join valori as valoriPri on OrdineCodici.ValPri = valoriPri.Codice )       "
           "inner join caratt as carattPri on valoriPri.Caratt = carattPri.Codice )       inner join valori as "
           "valoriSec on OrdineCodici.ValSec = valoriSec.Codice )       inner join caratt as carattSec on "
           "valoriSec.Caratt = carattSec.Codice " +
           DegliEsportati("OrdineCodici.Codice") + ordine;
  }

  // The characteristic and value names of a deeper value of the ordering ("#" twice, empty when unknown).
  const std::string& NomiValore(int codice) {
    // Names are cached per value code, so each value is queried at most once. The returned
    // reference stays valid because std::map keeps its elements in place on later insertions.
    auto trovato = nomiValori_.find(codice);
    if (trovato != nomiValori_.end()) return trovato->second;
    std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm_);
    q->SQL().SetText("select c.Descrizione as DesCar, v.Descrizione as DesVal from valori v inner join caratt c on "
                     "v.Caratt = c.Codice where v.Codice= :Codice");
    q->SetParamByName("Codice", codice, ftInteger);
    q->Open();
    // For example, characteristic "Colore" with value "Rosso" gives "#Colore#Rosso"; an unknown
    // value gives "##".
    std::string nomi = q->isEmpty() ? "##" : "#" + Testo(*q, "DesCar") + "#" + Testo(*q, "DesVal");
    return nomiValori_.emplace(codice, std::move(nomi)).first->second;
  }

  void ScriviFileImmagine(const std::string& cartella, const std::string& nome, const std::string& base,
                          std::string_view bytes) {
    // A failed write only shows a message naming the item; the export goes on.
    if (std::error_code ec = WriteFileAtomically(bulk::FileInCartella(dir_ + "/" + cartella, nome), bytes,
                                                 Durata::Sostituibile))
      MostraMessaggio(TraduciTesto("MSG", "Errore su record") + " " + base + " " + ec.message());
  }

  // "DataCreazione=" with the stored time; nothing when there is none, or when it is no date (a text
  // another program stored), which the import then replaces with the time of the import.
  static void DataCreazione(FileTesto& file, const FieldValue& valore) {
    // CoerceToFieldType throws DatabaseError for text that is no date; catching it leaves the line
    // out.
    if (valore.IsNull()) return;
    try {
      file.Riga("DataCreazione", bulk::DataItaliana(CoerceToFieldType(valore, ftDateTime).dateTime()));
    } catch (const DatabaseError&) {
    }
  }

  void CampoSeNonVuoto(FileTesto& file, TQorQuery2& q, const char* campo) {
    const TQorField f = q.FieldByName(campo);
    // Null fields and fields of blanks only are skipped; a kept value is written untrimmed.
    if (f.IsNull()) return;
    const std::string testo = f.AsString();
    if (!TrimView(testo).empty()) file.Riga(campo, testo);
  }

  int Composti(FileTesto& file) {
    const bool conVersioni = schema::IsImmaginiVersione(versione_);
    // The four side queries are opened before the main one and are consumed item by item in its
    // code order.
    RighePerCodice oggetti(dm_, "select Codice, NomeOggetto, TipoOggetto, Oggetto from oggetti " +
                                    DegliEsportati("Codice") + " order by Codice, Modello, NomeOggetto");
    RighePerCodice ordinamenti(dm_, QueryOrdinamenti());
    RighePerCodice legami(dm_, "select l.Codice, l.CodCaratt, l.CodValori, c.Descrizione as DesCar, v.Descrizione "
                               "as DesVal from legami l, caratt c, valori v where l.CodCaratt = c.Codice and "
                               "l.CodValori = v.Codice and" + DegliEsportati("l.Codice").substr(6) +
                               " order by l.Codice, l.Modello, l.CodCaratt, l.CodValori");
    std::unique_ptr<RighePerCodice> versioni;
    // Version images are read only when the table version has them.
    if (conVersioni)
      versioni = std::make_unique<RighePerCodice>(dm_, "select Codice, Versione, Immagine, TipoImmagine from "
                                                       "immagini " + DegliEsportati("Codice") +
                                                       " order by Codice, Versione");
    int progr = 0;
    for (auto q = Apri(QueryComposti()); !q->Eof(); q->Next()) {
      ++progr;
      const std::string codice = Testo(*q, "Codice");
      // The file base name is either the code without the characters forbidden in file names, or
      // the item's progressive number.
      const std::string base = nomiDaCodici_ ? NomeDaCodice(codice) : std::to_string(progr);
      file.Riga("Progr", std::to_string(progr));
      file.Riga("+Cod", codice);
      file.Riga("DesEstes", Testo(*q, "DescrEstesa") + ";" +
                                (desDaDB_ ? Gestionale::Get().DescrizioneArticolo(codice) : std::string()));
      CampoSeNonVuoto(file, *q, "Azioni");
      std::string tipoBitMap = schema::HaTipoBitMap(versione_) ? Testo(*q, "TipoBitMap") : "";
      // A missing bitmap type falls back to "dis".
      if (tipoBitMap.empty()) tipoBitMap = "dis";
      file.Riga("Immagine", base + "." + tipoBitMap);
      for (const char* campo : {"Filtro", "FiltroK4", "FiltroModalita", "FiltroEsteso"}) CampoSeNonVuoto(file, *q, campo);
      if (schema::HaDataCreazione(versione_)) DataCreazione(file, q->FieldByName("DataCreazione").Value());
      if (schema::HaAttributi(versione_)) CampoSeNonVuoto(file, *q, "Attributo");
      if (q->FieldByName("Generico").AsInteger() != 0) file.Riga("Generico", "1");
      // The "*" line separates the composti fields from the infaus fields that follow.
      file.Riga("*", "*");
      for (const char* campo : kCampiInfaus) CampoSeNonVuoto(file, *q, campo);

      const std::string tipoScheda = Testo(*q, "TipoSchedaTecnica");
      const std::string scheda = Testo(*q, "SchedaTecnica");
      // A "lnk" sheet holds a link, written as "lnk:" plus its text; no file is written for it.
      const bool collegamento = tipoScheda == "lnk";
      if (scheda.size() > 1)
        file.Riga("SchedaTecnica", collegamento ? "lnk:" + scheda : base + "." + tipoScheda);
      const std::string tipoFoto = Testo(*q, "TipoFoto");
      const std::string foto = Testo(*q, "Foto");
      if (foto.size() > 1) file.Riga("Foto", base + "." + tipoFoto);

      oggetti.Per(codice, [&](TQorQuery2& o) {
        const std::string bytes = Testo(o, "Oggetto");
        // Objects of ten bytes or fewer are skipped entirely: they get no line and no file.
        if (bytes.size() <= 10) return;
        std::string tipo = Trim(Testo(o, "TipoOggetto"));
        // A type without a dot gets one. For example, base "12", name "piano" and type "dwg" give
        // "12_piano.dwg".
        if (tipo.find('.') == std::string::npos) tipo = "." + tipo;
        const std::string nome = base + "_" + Trim(Testo(o, "NomeOggetto")) + tipo;
        file.Riga("Oggetto", nome);
        ScriviFileImmagine(bulk::kCartellaOggetti, nome, base, bytes);
      });
      std::string ordine;
      // Every ordering entry is followed by "|", and the line is written only when the item has at
      // least one entry.
      ordinamenti.Per(codice, [&](TQorQuery2& o) { ordine += VoceOrdine(o) + "|"; });
      if (!ordine.empty()) file.Riga(descrittivo_ ? "OrdineTesto" : "Ordine", ordine);
      legami.Per(codice, [&](TQorQuery2& l) {
        if (descrittivo_)
          file.Riga("LegameTesto", Testo(l, "DesCar") + "|" + Testo(l, "DesVal"));
        else
          file.Riga("Legame", Testo(l, "CodCaratt") + "|" + Testo(l, "CodValori"));
      });
      if (versioni) {
        versioni->Per(codice, [&](TQorQuery2& v) {
          if (v.FieldByName("Immagine").IsNull()) return;
          // For example, base "12", version 3 and type ".png" give "12_3.png"; rows with a null
          // image are skipped.
          const std::string nome =
              base + "_" + Testo(v, "Versione") + "." + std::string(SenzaPunto(Testo(v, "TipoImmagine")));
          file.Riga("ImmVersione", nome);
          ScriviFileImmagine(bulk::kCartellaImmVersione, nome, base, Testo(v, "Immagine"));
        });
      }
      file.Riga("Composto", "");
      const std::string script = Testo(*q, "CmpBlob");
      std::vector<std::string> righe;
      // The script is cut at its first NUL character; with none, find returns npos and the whole
      // text is kept.
      SplitLines(std::string_view(script).substr(0, script.find('\0')), righe);
      for (const std::string& r : righe) file.Riga(r);
      file.Riga(kSeparatore);
      // Flushing here writes each item's lines in one piece before its image files are written.
      file.Svuota();

      if (!senzaImmagini_) {
        if (!q->FieldByName("BitMap").IsNull())
          ScriviFileImmagine(bulk::kCartellaBmp, base + "." + tipoBitMap, base, Testo(*q, "BitMap"));
        if (scheda.size() > 1 && !collegamento)
          ScriviFileImmagine(bulk::kCartellaSchede, base + "." + tipoScheda, base, scheda);
        if (foto.size() > 10) ScriviFileImmagine(bulk::kCartellaFoto, base + "." + tipoFoto, base, foto);
      }
      StepSplash(1);
    }
    return progr;
  }

  // For example, ValPri 12, ValSec 40, Ordine 3, Val2 7 and a null Val3 give "12#40#3#7". The
  // descriptive form adds "#characteristic#value" names for each deeper value.
  std::string VoceOrdine(TQorQuery2& o) {
    const bool esteso = schema::IsNuovoOrdinamento(versione_);
    std::string voce = descrittivo_ ? Testo(o, "DesCarPri") + "#" + Testo(o, "DesValPri") + "#" +
                                          Testo(o, "DesCarSec") + "#" + Testo(o, "DesValSec") + "#" + Testo(o, "Ordine")
                                    : Testo(o, "ValPri") + "#" + Testo(o, "ValSec") + "#" + Testo(o, "Ordine");
    for (int k = 2; esteso && k <= 9; ++k) {
      const TQorField f = o.FieldByName("Val" + std::to_string(k));
      // The first null deeper value ends the entry, and later columns are not read.
      if (f.IsNull()) break;
      voce += descrittivo_ ? NomiValore(static_cast<int>(f.AsInteger())) : "#" + f.AsString();
    }
    return voce;
  }

  static std::string NomeDaCodice(const std::string& codice) {
    std::string nome;
    // For example, "A/B?1" becomes "AB1".
    for (char c : codice)
      if (std::string_view("\"*/<>?\\").find(c) == std::string_view::npos) nome += c;
    return nome;
  }

  TDMMain& dm_;
  std::string dir_;
  bool desDaDB_, senzaImmagini_, descrittivo_, nomiDaCodici_;
  int versione_;
  // Also used by Conta and, through DegliEsportati, by every side query, so all of them cover the
  // same items.
  std::string filtro_;  // " where composti.Codice in (...)", or empty for every item
  std::map<int, std::string> nomiValori_;
};

}  // namespace

// Each call runs a fresh export. It throws std::runtime_error when a folder or the text file
// cannot be created or written.
int EsportaTuttoUTF8(TDMMain& dm, const std::string& nomeDir, TTipoScrittura tipoScrittura, bool senza_immagini,
                     bool metti_des_legami, bool conImmNomeCod, const std::vector<std::string>* listaCodici) {
  return Esportazione(dm, nomeDir, tipoScrittura, senza_immagini, metti_des_legami, conImmNomeCod, listaCodici)
      .Esegui();
}

}  // namespace rovan
