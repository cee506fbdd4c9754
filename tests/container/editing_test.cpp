// The container's editing operations as a host calls them, on a sample price list: items, folders,
// labels and objects, with the error text the host reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/cod_mdl.h"
#include "engine/gestore.h"
#include "hostlink/ItfRovan.h"
#include "plugin/rovan_container.h"
#include "storage/listino_campione.h"
#include "tests/storage/listino_fixture.h"

namespace rovan::test {
namespace {

// A container on a sample price list of 300 items named by the host's alias, its engine built.
class EditingTest : public ListinoTest {
 protected:
  // Order matters: the sample file must exist and the alias must point to it before the container
  // is created, and GetRovanTree must build the engine before any editing call or any Tab lookup,
  // since editing calls on a container without its engine answer 0 (see the last test).
  void SetUp() override {
    ListinoTest::SetUp();
    OpzioniCampione o;
    o.articoli = 300;
    ScriviListinoCampione(file_, o);
    host_.SetText("AliasListino", "provider=sqlite;Database=" + file_);
    void* obj = nullptr;
    RovanGetInstanceByName("IRovanContainer.7", &obj);
    c_ = static_cast<IRovanContainer*>(obj);
    c_->GetRovanTree();
  }
  // The container is released before the base fixture tears down, so it lets go of the engine and
  // the database first.
  void TearDown() override {
    c_->Release();
    ListinoTest::TearDown();
  }

  // Reaches the engine by casting the interface pointer to the concrete container type, so tests
  // can query tabs and in-memory items directly.
  TGestore& Motore() { return *static_cast<TRovanContainer*>(c_)->gestore(); }
  // The tab id of a path of value keys.
  int32_t Tab(const std::string& path) { return Motore().getIdLinguettaPerKalvor(path); }
  // The buffer starts empty, so a container with no stored error reads back as "". The call itself
  // must answer 1 even when there is no error.
  std::string Errore() {
    char testo[512] = "";
    EXPECT_EQ(c_->Mod_LeggiErrore(testo), 1);
    return testo;
  }
  // Runs the query on this fixture's database file; each row comes back as its columns joined by
  // '|'.
  std::vector<std::string> Righe(const std::string& sql) { return ListinoTest::Righe(file_, sql); }
  // The links of an item as "characteristic|value", in that order.
  std::vector<std::string> Legami(const std::string& codice) {
    // The code is quoted with Doppi, so codes such as "O'K" work inside the SQL literal.
    return Righe("select CodCaratt, CodValori from legami where Codice = '" + Doppi(codice) +
                 "' order by CodCaratt, CodValori");
  }
  // Doubles every single quote for an SQL literal. After inserting at i, the original quote moves
  // to i+1, so the search resumes at i+2. Example: "O'K" finds a quote at 1 and becomes "O''K";
  // the search from 3 finds nothing more.
  static std::string Doppi(std::string s) {
    for (size_t i = s.find('\''); i != std::string::npos; i = s.find('\'', i + 2)) s.insert(i, 1, '\'');
    return s;
  }
  // The temporary stream flushes and closes at the end of the statement, so the file is complete
  // when its path is returned. Binary mode keeps bytes such as "\x89" and "\n" unchanged.
  std::string Scrivi(const std::string& nome, const std::string& contenuto) {
    const std::string file = folder_.File(nome);
    std::ofstream(file, std::ios::binary) << contenuto;
    return file;
  }

  kalvor::Host& host_ = kalvor::Host::Instance();
  // folder_ belongs to the base fixture, which is built before this member, so the path is valid
  // here.
  const std::string file_ = folder_.File("c.sqlite");
  IRovanContainer* c_ = nullptr;
};

// Tab 1\111\301: line 1, type 111 (characteristic 11), width 301 (characteristic 3).
const std::vector<std::string> kAntenati = {"1|1", "3|301", "11|111"};

// Quotes in the code, description and actions check that every value reaches SQL with escaping.
TEST_F(EditingTest, AnItemIsCreatedWithItsTabAndAncestors) {
  const int32_t tab = Tab("1\\111\\301");
  ASSERT_GE(tab, 0);
  // The picture's content is 10 bytes: the 0x89 byte, "PNG", a space and "bytes". That gives
  // length(BitMap) 10, and its type "png" comes from the extension.
  const std::string cmp = Scrivi("def.cmp", "SET_NAME \"x\"\n"), png = Scrivi("foto.png", "\x89PNG bytes");
  char codice[] = "O'K", descr[] = "Base 'è'", filtri[] = "  f1 ", azioni[] = "az'1";
  EXPECT_EQ(c_->Mod_CreaComposto(codice, descr, filtri, azioni, const_cast<char*>(cmp.c_str()),
                                 const_cast<char*>(png.c_str()), 0, tab),
            1);
  // The expected row shows the model set to "_", the filter trimmed from "  f1 " to "f1", the .cmp
  // file's text stored as CmpBlob, and a creation date filled in.
  EXPECT_EQ(Righe("select Modello, DescrEstesa, Filtro, CmpBlob, TipoBitMap, length(BitMap), "
                  "DataCreazione is not null from composti where Codice = 'O''K'"),
            std::vector<std::string>{"_|Base 'è'|f1|SET_NAME \"x\"\n|png|10|1"});
  EXPECT_EQ(Legami("O'K"), kAntenati);
  EXPECT_EQ(Righe("select Modello, Connessioni, Azioni from infcomp where Codice = 'O''K'"),
            std::vector<std::string>{"_||az'1"});

  // The engine shows the item in its tab once the host reloads it.
  char r[] = "r";
  // apriListino answers 0 here on success. Only after the reload and a fresh tree does the engine
  // list the new item under its tab.
  EXPECT_EQ(c_->apriListino(r), 0);
  c_->GetRovanTree();
  auto* lista = static_cast<IRovanCodici*>(c_->GetRovanCodici(Tab("1\\111"), Tab("1\\111\\301")));
  ASSERT_NE(lista, nullptr);
  bool trovato = false;
  // Scans every code of the width tab, since the new item's position among the 300 sample items is
  // not fixed.
  for (int32_t i = 0; i < lista->Count(); ++i) trovato = trovato || std::string(lista->Codice(i)) == "O'K";
  EXPECT_TRUE(trovato);
  lista->Release();
}

// Failures leave their text; a later success keeps it; each failure replaces it.
TEST_F(EditingTest, FailuresLeaveTheirTextUntilTheNextFailure) {
  char codice[] = "NUOVO", vuoto[] = "";
  // A tab of -1 creates the item with no links, as the next count shows, and it leaves no error
  // text.
  ASSERT_EQ(c_->Mod_CreaComposto(codice, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 1);
  EXPECT_EQ(Errore(), "");
  EXPECT_EQ(Righe("select count(*) from legami where Codice = 'NUOVO'"), std::vector<std::string>{"0"});
  // The same code a second time is refused, and the error text is set.
  EXPECT_EQ(c_->Mod_CreaComposto(codice, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 0);
  EXPECT_EQ(Errore(), "Codice gia presente");
  // By code: one link to the value, characteristic 0.
  EXPECT_EQ(c_->Mod_CreaComposto_bycod("ALTRO", "", "", "", "", "", 301), 1);
  EXPECT_EQ(Legami("ALTRO"), std::vector<std::string>{"0|301"});
  EXPECT_EQ(Errore(), "Codice gia presente");
  char terzo[] = "TERZO";
  // An unknown tab fails before anything is written, so no composti row appears.
  EXPECT_EQ(c_->Mod_CreaComposto(terzo, vuoto, vuoto, vuoto, vuoto, vuoto, 99999, -1), 0);
  EXPECT_EQ(Errore(), "Linguetta non trovata");
  EXPECT_TRUE(Righe("select Codice from composti where Codice = 'TERZO'").empty());

  // A creation price list the engine does not have.
  host_.SetNumber("CMP_CREA_IDLISTINO", 3);
  EXPECT_EQ(c_->Mod_CreaComposto(terzo, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 0);
  EXPECT_EQ(Errore(), "Listino Ausiliario non presente");
  char oggetto[] = "ogg";
  EXPECT_EQ(c_->Mod_EliminaOggetto(codice, oggetto), 0);
  EXPECT_EQ(Errore(), "Listino Ausiliario non presente");
  host_.SetNumber("CMP_CREA_IDLISTINO", 0.9f);  // truncated: price list 0
  // With the id truncated to 0, the same code "TERZO" that failed twice now creates normally.
  EXPECT_EQ(c_->Mod_CreaComposto(terzo, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 1);
}

TEST_F(EditingTest, ModifyingChangesWhatIsGiven) {
  char codice[] = "M'1", vuoto[] = "";
  ASSERT_EQ(c_->Mod_CreaComposto(codice, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 1);
  const std::string prima = "select DescrEstesa, Filtro, CmpBlob, BitMap is null from composti where Codice = 'M''1'";
  const std::vector<std::string> iniziale = Righe(prima);
  // All-empty arguments change nothing, as the unchanged row shows. Note that
  // Mod_ModificaComposto2 takes the picture before the .cmp file, the reverse order of creation.
  EXPECT_EQ(c_->Mod_ModificaComposto2(codice, vuoto, vuoto, vuoto, vuoto, vuoto), 1);  // only checks the item
  EXPECT_EQ(Righe(prima), iniziale);

  const std::string cmp = Scrivi("nuovo.cmp", "definizione"), png = Scrivi("n.png", "12345");
  char descr[] = "Nuova 'd'", filtri[] = "f'2", azioni[] = "a'2";
  EXPECT_EQ(c_->Mod_ModificaComposto2(codice, descr, filtri, azioni, const_cast<char*>(png.c_str()),
                                      const_cast<char*>(cmp.c_str())),
            1);
  // The last column is 0 because BitMap now holds the 5-byte picture.
  EXPECT_EQ(Righe(prima), std::vector<std::string>{"Nuova 'd'|f'2|definizione|0"});
  EXPECT_EQ(Righe("select Azioni from infcomp where Codice = 'M''1'"), std::vector<std::string>{"a'2"});

  // Actions of an item without complementary data create them.
  Esegui(file_, {"delete from infcomp where Codice = 'M''1'"});
  char altre[] = "a3";
  // With its infcomp row deleted, giving actions recreates that row with model "_".
  EXPECT_EQ(c_->Mod_ModificaComposto(codice, vuoto, vuoto, altre, vuoto), 1);
  EXPECT_EQ(Righe("select Modello, Azioni from infcomp where Codice = 'M''1'"), std::vector<std::string>{"_|a3"});

  char ignoto[] = "IGN'OTO";
  // Unlike the duplicate-code message, this error text includes the unknown code itself.
  EXPECT_EQ(c_->Mod_ModificaComposto(ignoto, descr, vuoto, vuoto, vuoto), 0);
  EXPECT_EQ(Errore(), "Codice IGN'OTO non trovato");
}

TEST_F(EditingTest, DeletingAnItemTakesWhatBelongsToIt) {
  char codice[] = "E'1", vuoto[] = "", azioni[] = "a";
  ASSERT_EQ(c_->Mod_CreaComposto(codice, vuoto, vuoto, azioni, vuoto, vuoto, -1, Tab("1\\111")), 1);
  // Deletion clears the item's rows from composti, legami and infcomp alike.
  EXPECT_EQ(c_->Mod_EliminaComposto(codice), 1);
  for (const char* tabella : {"composti", "legami", "infcomp"})
    EXPECT_EQ(Righe(std::string("select count(*) from ") + tabella + " where Codice = 'E''1'"),
              std::vector<std::string>{"0"})
        << tabella;
  // A second deletion finds nothing and reports the code.
  EXPECT_EQ(c_->Mod_EliminaComposto(codice), 0);
  EXPECT_EQ(Errore(), "Codice E'1 non trovato");
}

TEST_F(EditingTest, FolderDescriptions) {
  const int32_t linea = Tab("1");
  // Taken as the baseline: valori should grow by exactly one row per accepted description.
  const int32_t valori = std::stoi(Righe("select count(*) from valori")[0]);
  std::string accentate;  // 30 characters, 60 bytes
  for (int i = 0; i < 30; ++i) accentate += "è";
  struct Caso {
    std::string descrizione;
    bool creata;
  };
  // The limit is 30 characters, not bytes. Thirty "è" (60 bytes) pass and a 31st fails, the same
  // as with plain 'a'.
  const std::vector<Caso> casi = {{std::string(30, 'a'), true},
                                  {std::string(31, 'a'), false},
                                  {accentate, true},
                                  {accentate + "è", false},
                                  {"Ante 'x'", true}};
  std::vector<std::string> descrizioni;
  for (const Caso& caso : casi) {
    const int32_t chiave = c_->Mod_CreaCartella_bycod(linea, caso.descrizione.c_str());
    if (!caso.creata) {
      EXPECT_EQ(chiave, 0) << caso.descrizione;
      EXPECT_EQ(Errore(), "Descrizione troppo lunga");
      continue;
    }
    ASSERT_GT(chiave, 0) << caso.descrizione;
    descrizioni.push_back(caso.descrizione);
    // Under the line's types (characteristic 11), the next key, the next position.
    EXPECT_EQ(Righe("select Caratt, Descrizione from valori where Codice = " + std::to_string(chiave)),
              std::vector<std::string>{"11|" + caso.descrizione});
    // The same description again is that folder.
    EXPECT_EQ(c_->Mod_CreaCartella_bycod(linea, caso.descrizione.c_str()), chiave);
  }
  // Three descriptions were accepted, and the repeated calls added no rows.
  EXPECT_EQ(std::stoi(Righe("select count(*) from valori")[0]), valori + static_cast<int>(descrizioni.size()));
  char esistente[] = "Cucine";
  // Parent -1 means a new line. An existing line name answers 1 without inserting, so the count
  // stays the same.
  EXPECT_EQ(c_->Mod_CreaCartella(-1, esistente), 1);  // a line of that name exists: 1, nothing inserted
  EXPECT_EQ(std::stoi(Righe("select count(*) from valori")[0]), valori + static_cast<int>(descrizioni.size()));
  char nuova[] = "Linea nuova";
  EXPECT_EQ(c_->Mod_CreaCartella(-1, nuova), 1);
  // The new line's value lands under characteristic 1.
  EXPECT_EQ(Righe("select Caratt from valori where Descrizione = 'Linea nuova'"), std::vector<std::string>{"1"});
  // An unknown parent tab fails with its own text.
  EXPECT_EQ(c_->Mod_CreaCartella(99999, nuova), 0);
  EXPECT_EQ(Errore(), "Linguetta padre non trovata");
}

// Under a value without folders below it, the first folder creates characteristic "Sec" + the value's key;
// the next one uses it.
TEST_F(EditingTest, TheFirstFolderUnderAValueCreatesItsCharacteristic) {
  const int32_t tab = Tab("1\\111\\301");  // width 301 has no opening below it
  ASSERT_GE(tab, 0);
  // Precondition: value 301 has no characteristic opening below it yet, so the next call must
  // create one.
  ASSERT_TRUE(Righe("select CodCaratt from ragni2 where CodValore = 301").empty());
  // The created characteristic is expected to take the next code after the current maximum.
  const int32_t nuovo = std::stoi(Righe("select max(Codice) + 1 from caratt")[0]);
  const int32_t prima = c_->Mod_CreaCartella_bycod(tab, "Prima");
  ASSERT_GT(prima, 0);
  // The characteristic "Sec301" joins the group of the first gruppi row. ragni2 then links value
  // 301 to it.
  EXPECT_EQ(Righe("select Codice, Gruppo from caratt where Descrizione = 'Sec301'"),
            std::vector<std::string>{std::to_string(nuovo) + "|" + Righe("select Codice from gruppi")[0]});
  EXPECT_EQ(Righe("select CodCaratt from ragni2 where CodValore = 301"),
            std::vector<std::string>{std::to_string(nuovo)});
  const int32_t seconda = c_->Mod_CreaCartella_bycod(tab, "Seconda");
  ASSERT_GT(seconda, 0);
  // Both folders share the new characteristic, ordered 0 and 1 in creation order.
  EXPECT_EQ(Righe("select Caratt, Ordine from valori where Codice in (" + std::to_string(prima) + ", " +
                  std::to_string(seconda) + ") order by Codice"),
            (std::vector<std::string>{std::to_string(nuovo) + "|0", std::to_string(nuovo) + "|1"}));
  // Only one "Sec" characteristic exists after two folders, so the second folder reused it.
  EXPECT_EQ(Righe("select count(*) from caratt where Descrizione like 'Sec%'"), std::vector<std::string>{"1"});
}

TEST_F(EditingTest, DeletingAFolder) {
  const int32_t tipo = Tab("1\\111"), larghezza = Tab("1\\111\\301");
  // The width folder still holds sample items, so deletion is refused and value 301 stays.
  EXPECT_EQ(c_->Mod_EliminaCartella(tipo, larghezza), 0);
  EXPECT_EQ(Errore(), "Codici presenti, impossibile cancellare");
  EXPECT_EQ(Righe("select count(*) from valori where Codice = 301"), std::vector<std::string>{"1"});

  // A folder without codes goes, with the characteristic it leaves empty.
  const int32_t chiave = c_->Mod_CreaCartella_bycod(Tab("1\\111\\301"), "Vuota");
  ASSERT_GT(chiave, 0);
  char r[] = "r";
  // The reload and new tree give the new folder a tab, whose path ends in the folder's value key.
  ASSERT_EQ(c_->apriListino(r), 0);
  c_->GetRovanTree();
  const int32_t vuota = Tab("1\\111\\301\\" + std::to_string(chiave));
  ASSERT_GE(vuota, 0);
  EXPECT_EQ(c_->Mod_EliminaCartella(Tab("1\\111\\301"), vuota), 1);
  EXPECT_TRUE(Righe("select Codice from valori where Codice = " + std::to_string(chiave)).empty());
  EXPECT_TRUE(Righe("select Codice from caratt where Descrizione = 'Sec301'").empty());
  // Deleting the empty folder also removed its now-empty characteristic, but left all ten line
  // values.
  EXPECT_EQ(Righe("select count(*) from valori where Caratt = 1"), std::vector<std::string>{"10"});
  // The relation to the deleted characteristic stays; the next first folder replaces it.
  ASSERT_GT(c_->Mod_CreaCartella_bycod(Tab("1\\111\\301"), "Di nuovo"), 0);
  // The next first folder creates a new "Sec301". ragni2 again has exactly one row for 301, now
  // joined to that characteristic.
  EXPECT_EQ(Righe("select count(*) from ragni2 inner join caratt on caratt.Codice = ragni2.CodCaratt "
                  "where CodValore = 301 and Descrizione = 'Sec301'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Righe("select count(*) from ragni2 where CodValore = 301"), std::vector<std::string>{"1"});
  // An unknown folder tab fails.
  EXPECT_EQ(c_->Mod_EliminaCartella(-1, 99999), 0);
}

TEST_F(EditingTest, LabellingAnItem) {
  char codice[] = "L'1", vuoto[] = "";
  ASSERT_EQ(c_->Mod_CreaComposto(codice, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 1);
  const int32_t tab = Tab("1\\111\\301");
  for (int volta = 0; volta < 2; ++volta) {
    // Inserting into the same tab twice leaves each link once, including the links to the tab's
    // ancestors.
    EXPECT_EQ(c_->Mod_InserisciInCartella(codice, -1, tab), 1);
    EXPECT_EQ(Legami("L'1"), kAntenati) << volta;  // each link once
  }
  // Removing from the width folder drops only link 3|301.
  EXPECT_EQ(c_->Mod_EliminaDaCartella(codice, Tab("1\\111"), tab), 1);
  EXPECT_EQ(Legami("L'1"), (std::vector<std::string>{"1|1", "11|111"}));  // the ancestors stay

  char ignoto[] = "IGNOTO";
  // An unknown item and an unknown tab each fail with their own text.
  EXPECT_EQ(c_->Mod_InserisciInCartella(ignoto, -1, tab), 0);
  EXPECT_EQ(Errore(), "Codice non presente");
  EXPECT_EQ(c_->Mod_InserisciInCartella(codice, 99999, -1), 0);
  EXPECT_EQ(Errore(), "Linguetta non trovata");
  // Removing from an unknown tab fails and leaves the links as they were.
  EXPECT_EQ(c_->Mod_EliminaDaCartella(codice, 99999, -1), 0);
  EXPECT_EQ(Legami("L'1"), (std::vector<std::string>{"1|1", "11|111"}));
}

TEST_F(EditingTest, AttachedObjects) {
  char codice[] = "O'1", vuoto[] = "";
  ASSERT_EQ(c_->Mod_CreaComposto(codice, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 1);
  struct Caso {
    std::string nome, file, tipo;
  };
  // The object type comes from the file's extension and is empty without one. The length 9 is the
  // 9 bytes of "contenuto".
  for (const Caso& caso : {Caso{"istr'uzioni", "LEGGIMI", ""}, Caso{"disegno", "d.dxf", ".dxf"}}) {
    const std::string file = Scrivi(caso.file, "contenuto");
    EXPECT_EQ(c_->Mod_AggiungiOggetto(codice, const_cast<char*>(caso.nome.c_str()), const_cast<char*>(file.c_str())),
              1);
    EXPECT_EQ(Righe("select TipoOggetto, length(Oggetto) from oggetti where Codice = 'O''1' and NomeOggetto = '" +
                    Doppi(caso.nome) + "'"),
              std::vector<std::string>{caso.tipo + "|9"})
        << caso.nome;
  }
  char nome[] = "istr'uzioni", mancante[] = "/nessuna/parte";
  // A missing file is refused, and the existing object of that name stays.
  EXPECT_EQ(c_->Mod_AggiungiOggetto(codice, nome, mancante), 0);
  EXPECT_EQ(Errore(), "File non presente");
  // Deletion by name removes only that object.
  EXPECT_EQ(c_->Mod_EliminaOggetto(codice, nome), 1);
  EXPECT_EQ(Righe("select NomeOggetto from oggetti where Codice = 'O''1'"), std::vector<std::string>{"disegno"});
}

TEST_F(EditingTest, TranslationsOfItemsAndFolders) {
  // An item the engine shows gets the translation in memory too.
  auto* lista = static_cast<IRovanCodici*>(c_->GetRovanCodici(Tab("1\\111"), Tab("1\\111\\301")));
  ASSERT_NE(lista, nullptr);
  // Takes the first item the engine lists under the width tab, so it is already loaded in memory.
  std::string codice = lista->Codice(0);
  lista->Release();
  char descr[] = "Zweite 'x'", vuoto[] = "";
  EXPECT_EQ(c_->Mod_TraduzioneComposto(codice.data(), 2, descr), 1);
  EXPECT_EQ(Righe("select Descr2 from infaus where Codice = '" + Doppi(codice) + "'"),
            std::vector<std::string>{"Zweite 'x'"});
  // The engine's copy of the item shows the new language-2 text without a reload.
  EXPECT_EQ(Motore().CercaCodice(codice, true)->Get(TCodMdl::Trad2), "Zweite 'x'");
  // An item without descriptions by language gets its row.
  char nuovo[] = "T'1";
  ASSERT_EQ(c_->Mod_CreaComposto(nuovo, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 1);
  // An item with no infaus row gets one, with model "_". Language 10 is accepted.
  EXPECT_EQ(c_->Mod_TraduzioneComposto(nuovo, 10, descr), 1);
  EXPECT_EQ(Righe("select Modello, Descr10 from infaus where Codice = 'T''1'"),
            std::vector<std::string>{"_|Zweite 'x'"});
  // An empty description and language 11 are both refused. Descr1 staying null shows neither call
  // wrote anything.
  EXPECT_EQ(c_->Mod_TraduzioneComposto(nuovo, 1, vuoto), 0);
  EXPECT_EQ(c_->Mod_TraduzioneComposto(nuovo, 11, descr), 0);
  EXPECT_EQ(Righe("select Descr1 is null from infaus where Codice = 'T''1'"), std::vector<std::string>{"1"});

  // A folder: the database and the node of the tree.
  auto* radice = static_cast<IRovanTree*>(c_->GetRovanTree());
  IRovanTree* linea = nullptr;
  // Finds the line's node among the root's children by matching its tab id.
  for (int32_t i = 0; i < radice->GetNumFigli() && linea == nullptr; ++i)
    if (radice->GetFiglio(i)->GetIdNodo() == Tab("1")) linea = radice->GetFiglio(i);
  ASSERT_NE(linea, nullptr);
  char cucine[] = "Kitchens 'new'", base[] = "Cucine 'nuove'";
  // Language 1 writes Descr1 and language 0 writes the base Descrizione. Both appear in the tree
  // node without a reload.
  EXPECT_EQ(c_->Mod_TraduzioneCartella(Tab("1"), 1, cucine), 1);
  EXPECT_EQ(c_->Mod_TraduzioneCartella(Tab("1"), 0, base), 1);
  EXPECT_EQ(Righe("select Descrizione, Descr1 from valori where Codice = 1"),
            std::vector<std::string>{"Cucine 'nuove'|Kitchens 'new'"});
  EXPECT_STREQ(linea->GetTraduzioneNodo(1), "Kitchens 'new'");
  EXPECT_STREQ(linea->GetTraduzioneNodo(0), "Cucine 'nuove'");
  std::string lunga(31, 'x');
  // Translations keep the same 30-character limit as folder names.
  EXPECT_EQ(c_->Mod_TraduzioneCartella(Tab("1"), 1, lunga.data()), 0);
  EXPECT_EQ(Errore(), "Descrizione troppo lunga");
  EXPECT_EQ(c_->Mod_TraduzioneCartella(99999, 1, cucine), 0);
  EXPECT_EQ(Errore(), "Linguetta padre non trovata");
  // Language 11 is refused, and the node's text is unchanged.
  EXPECT_EQ(c_->Mod_TraduzioneCartella(Tab("1"), 11, cucine), 0);
  EXPECT_STREQ(linea->GetTraduzioneNodo(1), "Kitchens 'new'");
}

// This test uses the base fixture only: no sample list and no GetRovanTree call, so the container
// has no engine.
TEST_F(ListinoTest, EditingBeforeTheEngineAnswersZero) {
  void* obj = nullptr;
  RovanGetInstanceByName("IRovanContainer.7", &obj);
  auto* c = static_cast<IRovanContainer*>(obj);
  char codice[] = "X", vuoto[] = "";
  EXPECT_EQ(c->Mod_CreaComposto(codice, vuoto, vuoto, vuoto, vuoto, vuoto, -1, -1), 0);
  EXPECT_EQ(c->Mod_EliminaOggetto(codice, vuoto), 0);
  EXPECT_EQ(c->Mod_CreaCartella_bycod(-1, "x"), 0);
  // The buffer is seeded with "?" to prove that LeggiErrore overwrites it: the failures before the
  // engine exists leave no error text.
  char testo[64] = "?";
  EXPECT_EQ(c->Mod_LeggiErrore(testo), 1);
  EXPECT_STREQ(testo, "");
  c->Release();
}

}  // namespace
}  // namespace rovan::test
