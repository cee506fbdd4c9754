/*
 * Builds a sample price list in a new SQLite file. An empty schema is created first; then one
 * transaction writes a fixed classification (ten lines with types, widths, finishes, handles,
 * openings, appliances and classes), the requested number of items with their auxiliary data,
 * links and tab positions, and twenty generic appliance items. Random choices come from a seeded
 * splitmix64 sequence and the rest from the item number, so the same options give the same file.
 * The wide option adds 200 characteristics and 100 primary values that spread the items over more
 * tabs. Inserts are prepared once in Inserimento objects, and any failure deletes the file.
 */
#include "storage/listino_campione.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "storage/crea_listino.h"
#include "storage/database_error.h"
#include "storage/sample_pictures.h"
#include "storage/schema.h"
#include "storage/sqlite_handles.h"

namespace rovan {
namespace {

// splitmix64: the same sequence on every platform and library, unlike the standard distributions.
class Casuale {
 public:
  explicit Casuale(uint64_t seme) : s_(seme) {}
  // Each call advances the state by a fixed step and mixes it, so the nth value depends only on
  // the seed and n.
  uint64_t Prossimo() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // n must be positive; the modulo gives 0 to n-1, for example Fino(6) picks a width or finish
  // index. Every call consumes one value, so adding or moving a call shifts all later choices for
  // the same seed.
  int Fino(int n) { return static_cast<int>(Prossimo() % static_cast<uint64_t>(n)); }

 private:
  uint64_t s_;
};

struct Linea {
  const char* prefisso;
  const char* it;
  const char* en;
  const char* de;
  const char* fr;
};
// Index l-1 holds line l, whose value code is l; prefisso opens the codes of its items.
constexpr std::array<Linea, 10> kLinee = {{
    {"CU", "Cucine", "Kitchens", "Küchen", "Cuisines"},
    {"SO", "Soggiorni", "Living rooms", "Wohnzimmer", "Séjours"},
    {"CA", "Camere", "Bedrooms", "Schlafzimmer", "Chambres"},
    {"BA", "Bagni", "Bathrooms", "Bäder", "Salles de bain"},
    {"UF", "Uffici", "Offices", "Büros", "Bureaux"},
    {"IN", "Ingressi", "Entrances", "Eingänge", "Entrées"},
    {"CM", "Camerette", "Kids' rooms", "Kinderzimmer", "Chambres d'enfant"},
    {"GI", "Giardino", "Garden", "Garten", "Jardin"},
    {"TA", "Tavoli", "Tables", "Tische", "Tables"},
    {"SE", "Sedute", "Seating", "Sitzmöbel", "Sièges"},
}};

struct Voce {
  const char* sigla;
  const char* it;
  const char* en;
  const char* de;
  const char* fr;
};
// Index t-1 is type t. Only types 1 to 3 take a width, and the item height depends on the type.
constexpr std::array<Voce, 5> kTipologie = {{
    {"BAS", "Basi", "Base units", "Unterschränke", "Éléments bas"},
    {"PEN", "Pensili", "Wall units", "Hängeschränke", "Éléments hauts"},
    {"COL", "Colonne", "Tall units", "Hochschränke", "Colonnes"},
    {"COM", "Complementi", "Complements", "Ergänzungen", "Compléments"},
    {"ACC", "Accessori", "Accessories", "Zubehör", "Accessoires"},
}};
// Index w is width value 301 + w, so 30 cm is 301 and 180 cm is 306.
constexpr std::array<int, 6> kLarghezze = {30, 45, 60, 90, 120, 180};
constexpr std::array<Voce, 6> kFiniture = {{
    {"ROV", "Rovere", "Oak", "Eiche", "Chêne"},
    {"NOC", "Noce", "Walnut", "Nussbaum", "Noyer"},
    {"BIA", "Bianco", "White", "Weiß", "Blanc"},
    {"GRA", "Grafite", "Graphite", "Graphit", "Graphite"},
    {"LAC", "Laccato", "Lacquered", "Lackiert", "Laqué"},
    {"FRA", "Frassino", "Ash", "Esche", "Frêne"},
}};
constexpr std::array<Voce, 3> kManiglie = {{
    {"GOL", "Gola", "Groove", "Griffmulde", "Gorge"},
    {"BAR", "Barra", "Bar", "Stange", "Barre"},
    {"POM", "Pomolo", "Knob", "Knauf", "Bouton"},
}};
constexpr std::array<Voce, 2> kAperture = {{
    {"SX", "Sinistra", "Left", "Links", "Gauche"},
    {"DX", "Destra", "Right", "Rechts", "Droite"},
}};
constexpr std::array<Voce, 4> kElettrodomestici = {{
    {"FOR", "Forno", "Oven", "Backofen", "Four"},
    {"LAV", "Lavastoviglie", "Dishwasher", "Geschirrspüler", "Lave-vaisselle"},
    {"FRI", "Frigorifero", "Fridge", "Kühlschrank", "Réfrigérateur"},
    {"PIA", "Piano cottura", "Hob", "Kochfeld", "Plaque de cuisson"},
}};
constexpr std::array<Voce, 3> kClassi = {{
    {"A", "Classe A", "Class A", "Klasse A", "Classe A"},
    {"B", "Classe B", "Class B", "Klasse B", "Classe B"},
    {"C", "Classe C", "Class C", "Klasse C", "Classe C"},
}};

// The code ranges keep the families apart: kValoreTipologia(3, 2) = 100 + 30 + 2 = 132, widths are
// 301 to 306, finishes 401 to 406, openings 501 and 502, and each further family has its own
// hundred.
constexpr int kCarattTipologia(int linea) { return 10 + linea; }                  // linea 1..10
constexpr int kValoreTipologia(int linea, int t) { return 100 + 10 * linea + t; }  // t 1..5
constexpr int kValoreLarghezza(int w) { return 301 + w; }                          // w 0..5
constexpr int kValoreFinitura(int f) { return 401 + f; }
constexpr int kValoreApertura(int a) { return 501 + a; }
constexpr int kValoreManiglia(int m) { return 601 + m; }
constexpr int kValoreElettrodomestico(int e) { return 701 + e; }
constexpr int kValoreClasse(int c) { return 801 + c; }

// The wide classification of a number of items.
struct Ampia {
  // valori is the item count divided by 100 and by the 200 characteristics, kept within 2 to 999:
  // 1,000,000 items give 50 and 10,000 give 2. The cap below 1000 keeps Valore(k, v) of one
  // characteristic below the values of the next.
  static constexpr int kCaratteristiche = 200;
  explicit Ampia(int64_t articoli)
      : primarie(100),
        valori(static_cast<int>(std::clamp<int64_t>(articoli / 100 / kCaratteristiche, 2, 999))) {}
  static constexpr int Primaria(int n) { return 10000 + n; }  // n 0..primarie-1
  static constexpr int Caratt(int k) { return 1000 + k % kCaratteristiche; }
  // For example Valore(7, 3) = 100000 + 7000 + 3 = 107003, a value of characteristic Caratt(7) =
  // 1007.
  static constexpr int Valore(int k, int v) { return 100000 + 1000 * (k % kCaratteristiche) + v; }
  // Whether value v of characteristic k has a further level (characteristic k + 1).
  static constexpr bool Ulteriore(int k, int v) { return k % 2 == 0 && v < 2; }
  // Beyond the ten lines; as many at any size, so that the tabs grow with the items (the values do), not
  // with their square.
  int primarie;
  int valori;    // per characteristic
};

// A prepared insert that binds its values in order and runs once per row.
class Inserimento {
 public:
  // i_ is the last bound parameter index. Each binder increments it first, so binds take
  // parameters 1, 2, 3 in call order and must match the placeholders of sql. SQLITE_TRANSIENT
  // makes SQLite copy texts and blobs, so temporaries may be passed.
  Inserimento(sqlite3* db, const std::string& sql) : db_(db), stmt_(PrepareSqlite(db, sql)) {}
  Inserimento& Testo(const std::string& s) {
    sqlite3_bind_text(stmt_.get(), ++i_, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Inserimento& Intero(int64_t v) {
    sqlite3_bind_int64(stmt_.get(), ++i_, v);
    return *this;
  }
  Inserimento& Reale(double v) {
    sqlite3_bind_double(stmt_.get(), ++i_, v);
    return *this;
  }
  Inserimento& Dati(const std::string& bytes) {
    sqlite3_bind_blob(stmt_.get(), ++i_, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Inserimento& Nullo() {
    sqlite3_bind_null(stmt_.get(), ++i_);
    return *this;
  }
  // Text, or NULL when empty.
  Inserimento& TestoONullo(const std::string& s) { return s.empty() ? Nullo() : Testo(s); }
  // After the step the statement is reset and its bindings cleared, so the next row starts again
  // at parameter 1 with no value left over from the previous row.
  void Esegui() {
    CheckSqlite(sqlite3_step(stmt_.get()), db_);
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
    i_ = 0;
  }

 private:
  sqlite3* db_;
  SqliteStmt stmt_;
  int i_ = 0;
};

// Runs one or more statements separated by semicolons. The message is copied before sqlite3_free
// releases it, and a failure throws DatabaseError carrying that message.
void Esegui(sqlite3* db, const std::string& sql) {
  char* errore = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore);
  std::string testo = errore != nullptr ? errore : "";
  sqlite3_free(errore);
  if (rc != SQLITE_OK) throw DatabaseError(testo);
}

// The classification: groups, characteristics, values, relations, languages and attributes.
void ScriviClassificazione(sqlite3* db, const Ampia* ampia) {
  // The three languages take positions 1 to 3, matching the columns Descr1 to Descr3 that are
  // filled below in English, German and French.
  Esegui(db,
         "insert into opzioni (IdxPrimaria, PathRec) values (1, '" + std::to_string(schema::kVersioneCorrente) +
             "');"
             "insert into gruppi (Codice, Descrizione) values (1, 'Primario'), (2, 'Struttura'), (3, 'Filtri'),"
             " (9, 'GENERICI');"
             "insert into lingue_lis (cod_lingua, desc_lingua, pos_lingua, cod_gest) values"
             " ('EN', 'English', 1, 'ENG'), ('DE', 'Deutsch', 2, 'DEU'), ('FR', 'Français', 3, 'FRA');");
  Inserimento caratt(db, "insert into caratt (Codice, Descrizione, Gruppo, Vis, Descr1, Descr2, Descr3) "
                         "values (?, ?, ?, 1, ?, ?, ?)");
  const Voce carattVoci[] = {{"", "Linea", "Line", "Linie", "Ligne"},
                             {"", "Larghezza", "Width", "Breite", "Largeur"},
                             {"", "Finitura", "Finish", "Oberfläche", "Finition"},
                             {"", "Apertura", "Opening", "Öffnung", "Ouverture"},
                             {"", "Maniglia", "Handle", "Griff", "Poignée"},
                             {"", "Elettrodomestico", "Appliance", "Gerät", "Appareil"},
                             {"", "Classe", "Class", "Klasse", "Classe"}};
  const int codici[] = {1, 3, 4, 5, 6, 7, 8};
  const int gruppi[] = {1, 2, 3, 2, 3, 9, 9};
  for (int c = 0; c < 7; ++c) {
    const Voce& v = carattVoci[c];
    caratt.Intero(codici[c]).Testo(v.it).Intero(gruppi[c]).Testo(v.en).Testo(v.de).Testo(v.fr).Esegui();
  }
  // Every line has a type characteristic of its own, so each line shows only its own types.
  for (int l = 1; l <= 10; ++l) {
    const Linea& L = kLinee[static_cast<size_t>(l - 1)];
    caratt.Intero(kCarattTipologia(l)).Testo(std::string("Tipologia ") + L.it).Intero(2);
    caratt.Testo(std::string("Type ") + L.en).Testo(std::string("Typ ") + L.de).Testo(std::string("Type ") + L.fr).Esegui();
  }

  Inserimento valore(db, "insert into valori (Codice, Descrizione, Caratt, Ordine, Descr1, Descr2, Descr3) "
                         "values (?, ?, ?, ?, ?, ?, ?)");
  // chiave turns the 0-based position into the value code, and Ordine is stored 1-based: the
  // second entry of kFiniture becomes value 402 with order 2.
  auto valori = [&](int caratt, auto& voci, auto chiave) {
    int ordine = 0;
    for (const auto& v : voci) {
      valore.Intero(chiave(ordine)).Testo(v.it).Intero(caratt).Intero(ordine + 1);
      valore.Testo(v.en).Testo(v.de).Testo(v.fr).Esegui();
      ++ordine;
    }
  };
  valori(1, kLinee, [](int i) { return i + 1; });
  for (int l = 1; l <= 10; ++l) valori(kCarattTipologia(l), kTipologie, [l](int t) { return kValoreTipologia(l, t + 1); });
  for (int w = 0; w < 6; ++w) {
    const std::string cm = std::to_string(kLarghezze[static_cast<size_t>(w)]) + " cm";
    // Width values carry the same text in every language, for example "90 cm" for w = 3.
    valore.Intero(kValoreLarghezza(w)).Testo(cm).Intero(3).Intero(w + 1).Testo(cm).Testo(cm).Testo(cm).Esegui();
  }
  valori(4, kFiniture, kValoreFinitura);
  valori(5, kAperture, kValoreApertura);
  valori(6, kManiglie, kValoreManiglia);
  valori(7, kElettrodomestici, kValoreElettrodomestico);
  valori(8, kClassi, kValoreClasse);

  Inserimento ragni(db, "insert into ragni (CodValore, CodCaratt) values (?, ?)");
  Inserimento ragni2(db, "insert into ragni2 (CodValore, CodCaratt) values (?, ?)");
  // Finish and handle filter every tab: the lines, the types, the widths and the openings.
  auto filtrabile = [&](int valore) {
    ragni.Intero(valore).Intero(4).Esegui();
    ragni.Intero(valore).Intero(6).Esegui();
  };
  for (int l = 1; l <= 10; ++l) {
    ragni2.Intero(l).Intero(kCarattTipologia(l)).Esegui();
    filtrabile(l);
    for (int t = 1; t <= 5; ++t) filtrabile(kValoreTipologia(l, t));
    // Only base, wall and tall units (t 1 to 3) lead on to the width characteristic, as only they
    // get a width link.
    for (int t = 1; t <= 3; ++t) ragni2.Intero(kValoreTipologia(l, t)).Intero(3).Esegui();
  }
  for (int w = 0; w < 6; ++w) filtrabile(kValoreLarghezza(w));
  for (int a = 0; a < 2; ++a) filtrabile(kValoreApertura(a));
  // Widths at index 1 and 2 (45 and 60 cm) lead on to opening characteristic 5, matching the items
  // that get an opening link.
  ragni2.Intero(kValoreLarghezza(1)).Intero(5).Esegui();
  ragni2.Intero(kValoreLarghezza(2)).Intero(5).Esegui();

  Inserimento attributo(db,
                        "insert into attributi (Codice, Descrizione, Descr1, Descr2, Descr3, FontName, FontSize, "
                        "FontColor, FontBold, FontItalic, FontUnderline, FontStrike, BackgroundColor) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // NEW, PROMO and OUT are the codes that the items' Attributo texts name.
  attributo.Testo("NEW").Testo("Novità").Testo("New").Testo("Neu").Testo("Nouveau").Testo("Arial").Intero(9)
      .Intero(0x0000FF).Intero(1).Intero(0).Intero(0).Intero(0).Intero(0xFFFFFF).Esegui();
  attributo.Testo("PROMO").Testo("Promozione").Testo("Offer").Testo("Angebot").Testo("Promotion").Testo("Arial")
      .Intero(9).Intero(0x008000).Intero(1).Intero(1).Intero(0).Intero(0).Intero(0xE0FFE0).Esegui();
  attributo.Testo("OUT").Testo("Fuori produzione").Testo("Discontinued").Testo("Ausgelaufen").Testo("Arrêté")
      .Testo("Arial").Intero(8).Intero(0x808080).Intero(0).Intero(0).Intero(0).Intero(1).Nullo().Esegui();

  // Without the wide option the classification ends here.
  if (ampia == nullptr) return;
  // Each wide characteristic gets ampia->valori values. For even k, values 0 and 1 lead on to
  // characteristic k + 1.
  for (int k = 0; k < Ampia::kCaratteristiche; ++k) {
    const std::string n = std::to_string(k);
    caratt.Intero(Ampia::Caratt(k)).Testo("Caratteristica " + n).Intero(2);
    caratt.Testo("Characteristic " + n).Testo("Merkmal " + n).Testo("Caractéristique " + n).Esegui();
    for (int v = 0; v < ampia->valori; ++v) {
      const std::string nv = n + "." + std::to_string(v);
      valore.Intero(Ampia::Valore(k, v)).Testo("Valore " + nv).Intero(Ampia::Caratt(k)).Intero(v + 1);
      valore.Testo("Value " + nv).Testo("Wert " + nv).Testo("Valeur " + nv).Esegui();
      if (Ampia::Ulteriore(k, v)) ragni2.Intero(Ampia::Valore(k, v)).Intero(Ampia::Caratt(k + 1)).Esegui();
    }
  }
  // Wide primary values follow the ten lines in order (Ordine 11 + p) and reuse their names with a
  // number: p = 0 gives "Cucine 2" and p = 13 gives "Soggiorni 3".
  for (int p = 0; p < ampia->primarie; ++p) {
    const Linea& L = kLinee[static_cast<size_t>(p % 10)];
    const std::string n = " " + std::to_string(p / 10 + 2);
    valore.Intero(Ampia::Primaria(p)).Testo(L.it + n).Intero(1).Intero(11 + p);
    valore.Testo(L.en + n).Testo(L.de + n).Testo(L.fr + n).Esegui();
    filtrabile(Ampia::Primaria(p));
    // A primary value whose p ends in 9 has no characteristic beneath it.
    if (p % 10 != 9) ragni2.Intero(Ampia::Primaria(p)).Intero(Ampia::Caratt(p)).Esegui();
  }
}

// Builds the host script of an item, with lines ended by CR LF. X is ten times the width and Y the
// height: width 60 and height 850 give X=600 and Y=850.
std::string Definizione(const std::string& codice, int larghezza, int altezza) {
  return "// creazione da Listino\r\nPATH 1\r\nPUSH\r\nCOMPONENDO 1\r\nELEMENTO Mobile\r\nSTRUTTURA\r\n"
         "VAR_SET X=" + std::to_string(larghezza * 10) + "\r\nVAR_SET Y=" + std::to_string(altezza) +
         "\r\nSET_NAME '" + codice + "'\r\nCOMPONENDO 0\r\nPOP\r\n";
}

// Statements that write one item; prepared once.
class ScrittoreArticoli {
 public:
  // Prepares all seven inserts once for the whole run. Every row gets model '_', and composti rows
  // are visible (Vis 1).
  explicit ScrittoreArticoli(sqlite3* db)
      : composto_(db,
                  "insert into composti (Codice, Modello, BitMap, CmpBlob, Vis, DescrRidotta, DescrEstesa, Filtro, "
                  "FiltroK4, FiltroModalita, FiltroEsteso, Attributo, Azioni, DataCreazione, TipoBitMap, Generico) "
                  "values (?, '_', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        infaus_(db,
                "insert into infaus (Codice, Modello, CodProduttore, XReale, YReale, ZReale, Prezzo, CodLavorazione, "
                "XLav, YLav, ZLav, FileSat, Nota, SchedaTecnica, TipoSchedaTecnica, Foto, TipoFoto, User1, User2, "
                "User3, User4, User5, Descr1, Descr2, Descr3) "
                "values (?, '_', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        infcomp_(db, "insert into infcomp (Codice, Modello, Azioni, Connessioni) values (?, '_', ?, ?)"),
        legame_(db, "insert into legami (Codice, Modello, CodCaratt, CodValori) values (?, '_', ?, ?)"),
        ordine_(db, "insert into OrdineCodici (ValPri, ValSec, Codice, Ordine) values (?, ?, ?, ?)"),
        immagine_(db, "insert into immagini (Codice, Versione, TipoImmagine, Immagine) values (?, ?, ?, ?)"),
        oggetto_(db, "insert into oggetti (Codice, Modello, NomeOggetto, TipoOggetto, Oggetto) "
                     "values (?, '_', ?, ?, ?)") {}

  // Each statement's binds must follow its column list. composti takes 14 values, from Codice to
  // Generico, because Modello and Vis are fixed in the text.
  Inserimento composto_, infaus_, infcomp_, legame_, ordine_, immagine_, oggetto_;
};

}  // namespace

void ScriviListinoCampione(const std::string& percorso, const OpzioniCampione& opzioni) {
  std::error_code ec;
  // An existing file stops the run before the try, so the cleanup below never removes a file this
  // call did not create.
  if (std::filesystem::exists(percorso, ec)) throw std::runtime_error(percorso + " file già presente");
  if (!CreaListinoSQLite(percorso, true) || !std::filesystem::exists(percorso, ec))
    throw std::runtime_error("cannot create " + percorso);
  try {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(percorso.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteDb db(raw);
    CheckSqlite(rc, db.get());
    // A sample is rebuilt rather than recovered: no journal, no syncs.
    Esegui(db.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-200000; BEGIN;");
    const std::optional<Ampia> ampia = opzioni.ampia ? std::optional<Ampia>(opzioni.articoli) : std::nullopt;
    ScriviClassificazione(db.get(), ampia ? &*ampia : nullptr);
    // The items go to the ten lines and to the wide primary values in turn.
    const int64_t giro = 10 + (ampia ? ampia->primarie : 0);
    std::vector<int> ordinePerAmpia(ampia ? static_cast<size_t>(ampia->primarie) : 0, 0);

    Casuale caso(opzioni.seme);
    ScrittoreArticoli out(db.get());
    const std::array<std::string, 6> tipiImmagine = {"bmp", "jpg", "png", "wmf", "emf", "dis"};
    // Position counters per tab: ordinePerLinea is indexed by line (index 0 unused),
    // ordinePerTipologia by type value minus 100 (111..205 map to 11..105). Each placed item takes
    // the next number.
    std::array<int, 11> ordinePerLinea{};
    std::vector<int> ordinePerTipologia(200, 0);
    const int64_t totale = opzioni.articoli;
    for (int64_t i = 0; i < totale; ++i) {
      const int posto = static_cast<int>(i % giro);  // below 10 a line, then a wide primary value
      const int linea = posto % 10 + 1;
      const Linea& L = kLinee[static_cast<size_t>(linea - 1)];
      // The five draws happen for every item and in this order, wide items included; those use the
      // line only for their code and texts.
      const int t = caso.Fino(5) + 1;
      const Voce& T = kTipologie[static_cast<size_t>(t - 1)];
      const int iw = caso.Fino(6);
      const int larghezza = kLarghezze[static_cast<size_t>(iw)];
      const int f = caso.Fino(6);
      const Voce& F = kFiniture[static_cast<size_t>(f)];
      const int m = caso.Fino(3);
      const int a = caso.Fino(2);
      char numero[32];
      // Item 7 without the wide option, a base unit of width 60, gets "GI-BAS-060-000007". The
      // six-digit item number keeps codes distinct.
      std::snprintf(numero, sizeof numero, "%s-%s-%03d-%06lld", L.prefisso, T.sigla, larghezza,
                    static_cast<long long>(i));
      std::string codice = numero;
      // Every fiftieth item (i = 49, 99, ...) also carries "#" and its finish code, for example
      // "#ROV".
      if (i % 50 == 49) codice += std::string("#") + F.sigla;
      // Every 997th item (i = 996, 1993, ...) is left out of its line or primary link and out of
      // every tab, but keeps its other links.
      const bool invisibile = i % 997 == 996;
      const std::string descrizione = std::string(T.it) + " " + L.it + " " + std::to_string(larghezza) + " cm " + F.it;
      // Wall units are 720 high, tall units 2160, and all others 850.
      const int altezza = t == 2 ? 720 : t == 3 ? 2160 : 850;

      std::string immagine, tipoImmagine;
      // Every hundredth item gets a picture, with the kinds taken in turn: i = 0 gives bmp, i =
      // 100 jpg, and i = 600 bmp again.
      if (i % 100 == 0) {
        tipoImmagine = tipiImmagine[static_cast<size_t>((i / 100) % 6)];
        immagine = ImmagineCampione(tipoImmagine, static_cast<int>(i / 100));
      }
      const std::string attributo = i % 40 == 0 ? "#3:NEW" : i % 40 == 20 ? "#5:PROMO3:OUT" : "";
      // Bound in column order: code, picture, script, short description, description, the four
      // filters, attribute, actions, creation time, picture kind, and Generico 0.
      out.composto_.Testo(codice);
      if (immagine.empty()) out.composto_.Nullo();
      else out.composto_.Dati(immagine);
      out.composto_.Testo(Definizione(codice, larghezza, altezza));
      out.composto_.Testo(std::string(T.sigla) + " " + std::to_string(larghezza));
      out.composto_.Testo(descrizione);
      out.composto_.Testo(std::string("FIN=") + F.sigla + ";MAN=" + kManiglie[static_cast<size_t>(m)].sigla);
      // The three optional filters stay NULL unless the item number divides by 7, 11 or 13
      // respectively.
      out.composto_.TestoONullo(i % 7 == 0 ? std::string("K4=") + L.prefisso : "");
      out.composto_.TestoONullo(i % 11 == 0 ? "STD" : "");
      out.composto_.TestoONullo(i % 13 == 0 ? "EXT" : "");
      out.composto_.TestoONullo(attributo);
      out.composto_.Testo(i % 3 == 0 ? "AB" : "A");
      // The creation month cycles with i over nine months.
      out.composto_.Testo("2024-0" + std::to_string(1 + i % 9) + "-15 10:30:00");
      out.composto_.TestoONullo(tipoImmagine).Intero(0).Esegui();

      // Width 60 with finish index 2 costs 80 + 60 × 5 = 380, plus 0 to 99.99 from the draw.
      const double prezzo = 80.0 + larghezza * (3 + f) + caso.Fino(10000) / 100.0;
      // The producer code joins "P", the line prefix and 1000 + 10t + iw: a wall unit (t = 2) of
      // width index 3 in line CU gives "PCU1023".
      out.infaus_.Testo(codice).Testo(std::string("P") + L.prefisso + std::to_string(1000 + t * 10 + iw));
      out.infaus_.Reale(larghezza * 10.0).Reale(altezza).Reale(t == 2 ? 350.0 : 580.0).Reale(prezzo);
      out.infaus_.Testo(std::string("LAV-") + T.sigla).Reale(larghezza * 10.0 - 2).Reale(altezza - 2).Reale(560.0);
      out.infaus_.TestoONullo(i % 17 == 0 ? "sat" + std::to_string(i % 100) + ".sat" : "");
      out.infaus_.TestoONullo(i % 19 == 0 ? "Montaggio incluso" : "");
      // The technical sheet and its kind are sample document bytes when i ends in 50, a link text
      // at 75, and otherwise two NULLs. The photo and its kind follow, set only when i ends in 25.
      if (i % 100 == 50) out.infaus_.Dati("%PDF-1.4 sample sheet of " + codice).Testo("pdf");
      else if (i % 100 == 75) out.infaus_.Dati("http://example.invalid/schede/" + codice).Testo("lnk");
      else out.infaus_.Nullo().Nullo();
      if (i % 100 == 25) out.infaus_.Dati(ImmagineCampione("jpg", static_cast<int>(i))).Testo("jpg");
      else out.infaus_.Nullo().Nullo();
      out.infaus_.Testo(F.it).Testo(kManiglie[static_cast<size_t>(m)].it).TestoONullo(i % 5 == 0 ? "Promo" : "");
      out.infaus_.TestoONullo(i % 9 == 0 ? "Su ordinazione" : "").TestoONullo("");
      out.infaus_.Testo(std::string(T.en) + " " + L.en + " " + std::to_string(larghezza) + " cm " + F.en);
      out.infaus_.Testo(std::string(T.de) + " " + L.de + " " + std::to_string(larghezza) + " cm " + F.de);
      out.infaus_.Testo(std::string(T.fr) + " " + L.fr + " " + std::to_string(larghezza) + " cm " + F.fr);
      out.infaus_.Esegui();

      // The complementary data repeat the actions of the composti row, and every fourth item also
      // gets connections.
      out.infcomp_.Testo(codice).Testo(i % 3 == 0 ? "AB" : "A").TestoONullo(i % 4 == 0 ? "C1;C2" : "").Esegui();

      // posto reaches 10 only with the wide option, since giro is 10 otherwise, so ampia is
      // present in this branch.
      if (posto >= 10) {
        const int p = posto - 10, v = caso.Fino(ampia->valori);
        if (!invisibile) out.legame_.Testo(codice).Intero(1).Intero(Ampia::Primaria(p)).Esegui();
        out.legame_.Testo(codice).Intero(Ampia::Caratt(p)).Intero(Ampia::Valore(p, v)).Esegui();
        if (Ampia::Ulteriore(p, v))
          out.legame_.Testo(codice).Intero(Ampia::Caratt(p + 1)).Intero(Ampia::Valore(p + 1, caso.Fino(ampia->valori))).Esegui();
        // One wide item in six (i % 6 == 5) is linked but not placed in its tab.
        if (!invisibile && i % 6 != 5)
          out.ordine_.Intero(Ampia::Primaria(p)).Intero(0).Testo(codice).Intero(++ordinePerAmpia[static_cast<size_t>(p)]).Esegui();
      } else {
        const int tipologia = kValoreTipologia(linea, t);
        if (!invisibile) out.legame_.Testo(codice).Intero(1).Intero(linea).Esegui();
        out.legame_.Testo(codice).Intero(kCarattTipologia(linea)).Intero(tipologia).Esegui();
        // These width and opening links follow the ragni2 rows that ScriviClassificazione wrote.
        if (t <= 3) out.legame_.Testo(codice).Intero(3).Intero(kValoreLarghezza(iw)).Esegui();
        if (t <= 3 && (iw == 1 || iw == 2)) out.legame_.Testo(codice).Intero(5).Intero(kValoreApertura(a)).Esegui();
        // Kitchen base and tall units house an appliance: they are the specific items of the generic families,
        // one appliance and class in turn (from the item's number, so the random sequence stays as it was).
        if (linea == 1 && (t == 1 || t == 3)) {
          const int64_t n = i / 10;
          out.legame_.Testo(codice).Intero(7).Intero(kValoreElettrodomestico(static_cast<int>(n % 4))).Esegui();
          out.legame_.Testo(codice).Intero(8).Intero(kValoreClasse(static_cast<int>(n / 4 % 3))).Esegui();
        }
        out.legame_.Testo(codice).Intero(4).Intero(kValoreFinitura(f)).Esegui();
        out.legame_.Testo(codice).Intero(6).Intero(kValoreManiglia(m)).Esegui();

        if (!invisibile) {
          // Visible items are placed twice: in the line tab (secondary value 0) and in the tab of
          // their type within that line.
          out.ordine_.Intero(linea).Intero(0).Testo(codice).Intero(++ordinePerLinea[static_cast<size_t>(linea)]).Esegui();
          out.ordine_.Intero(linea).Intero(tipologia).Testo(codice)
              .Intero(++ordinePerTipologia[static_cast<size_t>(tipologia - 100)]).Esegui();
        }
      }
      // Every 500th item also gets a versioned picture and an attached text object.
      if (i % 500 == 0) {
        out.immagine_.Testo(codice).Testo("2024").Testo("png").Dati(ImmagineCampione("png", static_cast<int>(i) + 1)).Esegui();
        out.oggetto_.Testo(codice).Testo("istruzioni").Testo("txt").Dati("Istruzioni di montaggio " + codice).Esegui();
      }
      // Progress is reported every 10,000 items, and once more after the commit.
      if (opzioni.avanzamento && (i + 1) % 10000 == 0) opzioni.avanzamento(i + 1, totale);
    }

    // Generic items: appliances that a designer places as placeholders, priced by the generic-price library.
    for (int g = 0; g < 20; ++g) {
      const Voce& E = kElettrodomestici[static_cast<size_t>(g % 4)];
      const Voce& C = kClassi[static_cast<size_t>(g % 3)];
      const std::string codice = std::string("GEN-") + E.sigla + "-" + C.sigla + std::to_string(g);
      out.composto_.Testo(codice).Nullo().Testo(Definizione(codice, 60, 850)).Testo(std::string("GEN ") + E.sigla);
      out.composto_.Testo(std::string(E.it) + " " + C.it).Nullo().Nullo().Nullo().Nullo().Nullo().Testo("A");
      out.composto_.Testo("2024-01-01 08:00:00").Nullo().Intero(1).Esegui();
      out.legame_.Testo(codice).Intero(1).Intero(1).Esegui();
      out.legame_.Testo(codice).Intero(7).Intero(kValoreElettrodomestico(g % 4)).Esegui();
      out.legame_.Testo(codice).Intero(8).Intero(kValoreClasse(g % 3)).Esegui();
      out.ordine_.Intero(1).Intero(0).Testo(codice).Intero(++ordinePerLinea[1]).Esegui();
    }
    // The optional index is built inside the transaction, after all links are written.
    if (opzioni.indiceValori) Esegui(db.get(), "CREATE INDEX IX_legami_valori ON legami (CodValori, Codice);");
    Esegui(db.get(), "COMMIT;");
    if (opzioni.avanzamento) opzioni.avanzamento(totale, totale);
  } catch (...) {
    // db is declared inside the try, so it has left scope before this handler removes the file;
    // the exception then passes on to the caller.
    std::filesystem::remove(percorso, ec);
    throw;
  }
}

}  // namespace rovan
