// The container's read side as the host uses it: the typical request from the tree to an item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/gestore.h"
#include "engine/json_writer.h"
#include "engine/linguette_temporanee.h"
#include "hostlink/ItfRovan.h"
#include "hostlink/process_state.h"
#include "platform/code_page.h"
#include "platform/text_utils.h"
#include "plugin/interface_ref.h"
#include "plugin/rovan_container.h"
#include "storage/listino_campione.h"
#include "tests/platform/file_size_limit.h"
#include "tests/storage/listino_fixture.h"

namespace rovan::test {
namespace {

class ContenitoreTest : public ListinoTest {
 protected:
  // A sample price list of 300 items, changed by the statements, opened by a container the way a host in
  // container mode does.
  IRovanContainer* Contenitore(const std::vector<std::string>& sql = {}) {
    OpzioniCampione o;
    o.articoli = 300;
    const std::string file = folder_.File("c.sqlite");
    if (!std::filesystem::exists(file)) {
      ScriviListinoCampione(file, o);
      Esegui(file, sql);
    }
    void* obj = nullptr;
    RovanGetInstanceByName("IRovan", &obj);
    rovan_ = static_cast<IRovan*>(obj);
    rovan_->createRovan2();
    RovanGetInstanceByName("IRovanContainer.7", &obj);
    auto* c = static_cast<IRovanContainer*>(obj);
    rovan_->apriListino(("provider=sqlite;Database=" + file).c_str());
    return c;
  }
  // The first leaf below a node, depth first.
  static IRovanTree* Foglia(IRovanTree* n) {
    while (n->GetNumFigli() > 0) n = n->GetFiglio(0);
    return n;
  }
  static std::string Testo(IBlob* b) {
    std::string utf16(static_cast<const char*>(b->Data()), b->Size());
    return Utf16LeToUtf8(utf16);
  }
  IRovan* rovan_ = nullptr;
};

TEST_F(ContenitoreTest, TypicalRequest) {
  IRovanContainer* c = Contenitore();
  auto* radice = static_cast<IRovanTree*>(c->GetRovanTree());
  ASSERT_NE(radice, nullptr);
  EXPECT_EQ(radice->GetIdNodo(), -1);
  EXPECT_EQ(radice->GetNumFigli(), 10);  // the ten product lines
  IRovanTree* cucine = radice->GetFiglio(0);
  EXPECT_STREQ(cucine->GetDescrNodo(), "Cucine");
  EXPECT_STREQ(cucine->GetTraduzioneNodo(1), "Kitchens");
  EXPECT_STREQ(cucine->GetTipoNodo(), "FNDX");  // container mode opens the price list as an object library
  int32_t tot = 0, filtrati = 0;
  EXPECT_EQ(cucine->ContaCodiciNodo(&tot, &filtrati), -1);

  IRovanTree* foglia = Foglia(cucine);
  EXPECT_GT(foglia->ContaCodiciNodo(&tot, &filtrati), 0);
  auto* codici = static_cast<IRovanCodici*>(c->GetRovanCodici(1, foglia->GetIdNodo()));
  ASSERT_NE(codici, nullptr);
  EXPECT_EQ(codici->Count(), tot);
  const std::string codice = codici->Codice(0);

  auto* blob = static_cast<IBlob*>(c->getCompostoDBBlob(codice.c_str()));
  ASSERT_NE(blob, nullptr);
  const std::string definizione = Testo(blob);
  EXPECT_NE(definizione.find("SET_NAME \"" + codice + "\""), std::string::npos);
  EXPECT_EQ(blob->Release(), 0);

  const std::string file = folder_.File("def.cmp");
  EXPECT_EQ(c->getCompostoDB(codice.c_str(), file.c_str()), 1);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(c->getCompostoDB(std::string(31, 'X').c_str(), file.c_str()), 0);
  EXPECT_EQ(codici->Release(), 0);

  auto* json = static_cast<IBlob*>(c->GetRovanTreeJson());
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(Testo(json).rfind("{\r\n\"primaria\":", 0), 0u);
  json->Release();

  auto* trovati = static_cast<IRovanCodici*>(c->FindCodici("*-00001?", 0));
  ASSERT_NE(trovati, nullptr);
  EXPECT_EQ(trovati->Count(), 10);  // 000010 ... 000019
  trovati->Release();
  c->Release();
}

TEST_F(ContenitoreTest, TreeJsonIsTheUtf8DocumentInUtf16) {
  // Texts beyond ASCII, with characters JSON escapes and bytes that are not UTF-8 (a lone byte, a sequence
  // cut short before the closing quotation mark, an encoded surrogate).
  IRovanContainer* c = Contenitore({
      "update composti set DescrEstesa = DescrEstesa || ' è€😀 \"q\" a\\b' || char(9, 1) || cast(x'FF' as text)"
      " where rowid % 3 = 0",
      "update composti set DescrEstesa = 'fine ' || cast(x'E282' as text) where rowid % 3 = 1",
      "update valori set Descrizione = Descrizione || cast(x'EDA080' as text) || ' ü', Descr1 = 'Ω' where Codice % 2 = 0",
  });
  c->GetRovanTree();
  JsonLines utf8;
  static_cast<TRovanContainer*>(c)->gestore()->ScriviGestJson(utf8);
  for (const char* atteso : {"è€😀 \\\"q\\\" a\\\\b\\t\\u0001\xFF\"", "fine \xE2\x82\"", "\xED\xA0\x80 ü\"", "\"Ω\""})
    EXPECT_NE(utf8.testo().find(atteso), std::string::npos) << atteso;

  auto* json = static_cast<IBlob*>(c->GetRovanTreeJson());
  ASSERT_NE(json, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(json->Data()), json->Size()),
            Utf8ToUtf16Le(utf8.testo()) + std::string(2, '\0'));
  json->Release();
  c->Release();
}

TEST_F(ContenitoreTest, ItemsPicturesAndFields) {
  IRovanContainer* c = Contenitore();
  c->GetRovanTree();
  char valore[512] = "x";
  // The item 000000 has a bmp picture; 000050 a pdf sheet; 000075 a link sheet; 000000 an object.
  auto codiceDi = [&](const char* numero) {
    auto* r = static_cast<IRovanCodici*>(c->FindCodici((std::string("*-") + numero).c_str(), 0));
    std::string cod = r->Count() > 0 ? r->Codice(0) : "";
    r->Release();
    return cod;
  };
  const std::string conFoto = codiceDi("000000"), conScheda = codiceDi("000050"), conLink = codiceDi("000075");
  ASSERT_FALSE(conFoto.empty());
  auto* png = static_cast<IBlob*>(c->getImmagineDBBlobTipo(2, 60, 80, conFoto.c_str()));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(png->Data()) + 1, 3), "PNG");
  png->Release();
  EXPECT_EQ(c->getImmagineDBBlobTipo(2, 60, 80, conScheda.c_str()), nullptr);  // no picture
  const std::string bmp = folder_.File("x.bmp");
  char nomeFile[512];
  std::strcpy(nomeFile, bmp.c_str());
  char cod[64];
  std::strcpy(cod, conFoto.c_str());
  EXPECT_EQ(c->getImmagineDB(1, cod, nomeFile, 32, 32), 0);  // 0 even when the file was written
  EXPECT_TRUE(std::filesystem::exists(bmp));

  EXPECT_EQ(c->getSchedaTecnica(conScheda.c_str(), valore), 1);
  EXPECT_EQ(std::string(valore), std::string(CartellaTemporanea()) + "scheda_rovan.pdf");
  EXPECT_EQ(c->getSchedaTecnica(conLink.c_str(), valore), 1);
  EXPECT_EQ(std::string(valore).rfind("lnk:http://", 0), 0u);
  EXPECT_EQ(c->getSchedaTecnica(conFoto.c_str(), valore), 0);

  char oggetto[] = "istruzioni", vuoto[] = "";
  std::string cartella = folder_.path();
  EXPECT_EQ(c->getOggetto(cod, oggetto, vuoto), 1);
  EXPECT_EQ(c->getOggetto(cod, oggetto, cartella.data()), 1);
  EXPECT_TRUE(std::filesystem::exists(folder_.File(conFoto + "_istruzionitxt")));
  char altro[] = "nessuno";
  EXPECT_EQ(c->getOggetto(cod, altro, vuoto), 0);

  struct Case {
    const char* campo;
    int32_t risultato;
    const char* valore;  // null: not checked
  } cases[] = {
      {"User6", 1, ""}, {"UserX", 1, ""}, {"User1", 1, nullptr}, {"Nota", 1, nullptr}, {"SINO", 1, "SI"},
      {"Azioni", 1, "AB"}, {"Finitura", 1, nullptr}, {"Nessuna caratteristica", 0, ""},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(c->queryListino(conFoto.c_str(), k.campo, valore), k.risultato) << k.campo;
    if (k.valore != nullptr) {
      EXPECT_STREQ(valore, k.valore) << k.campo;
    }
  }
  EXPECT_EQ(c->queryListino("NESSUNO", "SINO", valore), 0);
  EXPECT_STREQ(valore, "");

  char ret[64], des[64];
  EXPECT_EQ(c->GetNumLingue(0), 3);
  EXPECT_EQ(c->GetLingua(0, 2, ret, des), 1);
  EXPECT_STREQ(ret, "DE");
  EXPECT_EQ(c->GetLingua(0, 7, ret, des), 1);
  EXPECT_STREQ(ret, "");
  EXPECT_EQ(c->GetLingua(5, 1, ret, des), 0);
  auto* attr = static_cast<IRovanAttributeApparence*>(c->get_AttribApparence("PROMO"));
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->FontStyleIsItalic(), 1);
  EXPECT_EQ(c->get_AttribApparence("promo"), nullptr);
  EXPECT_EQ(c->IsVisibilePerFiltriExp(cod), 1);
  char lungo[40] = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
  EXPECT_EQ(c->IsVisibilePerFiltriExp(lungo), 0);
  c->Release();
}

TEST_F(ContenitoreTest, CodesNeverAddLinesToTheDefinition) {
  // Two items of the sample take codes holding double quotes and line breaks, in every table that names
  // them; the first keeps a definition without a naming line, so that both naming lines are written.
  std::vector<std::string> sql;
  for (const char* t : {"composti", "immagini", "infaus", "infcomp", "legami", "oggetti", "OrdineCodici"}) {
    sql.push_back(std::string("update ") + t + " set Codice = 'I\"' || char(13, 10) || 'BOOM 1' || char(13, 10) || '\"'"
                  " where Codice like '%-000001'");
    sql.push_back(std::string("update ") + t + " set Codice = 'Q\"2' where Codice like '%-000002'");
  }
  sql.push_back("update composti set CmpBlob = 'PUSH' || char(13, 10) || 'COMPONENDO 0' || char(13, 10) || 'POP'"
                " where Codice like 'I%'");
  IRovanContainer* c = Contenitore(sql);
  c->GetRovanTree();
  const std::string listino = "VAR_SET cmp_listino=\"SQLITE:" + folder_.File("c.sqlite") + "\"";
  auto righe = [](const std::string& testo) {
    std::vector<std::string> out;
    for (size_t inizio = 0, fine; (fine = testo.find("\r\n", inizio)) != std::string::npos; inizio = fine + 2)
      out.push_back(testo.substr(inizio, fine - inizio));
    return out;
  };
  const struct Case {
    std::string codice;
    std::string setName;
  } cases[] = {{"I\"\r\nBOOM 1\r\n\"", "SET_NAME \"I'  BOOM 1  '\""}, {"Q\"2", "SET_NAME \"Q'2\""}};
  for (const Case& k : cases) {
    Rif<IBlob> blob(static_cast<IBlob*>(c->getCompostoDBBlob(k.codice.c_str())));
    ASSERT_NE(blob, nullptr) << k.codice;
    const std::string file = folder_.File("def.cmp");
    ASSERT_EQ(c->getCompostoDB(k.codice.c_str(), file.c_str()), 1) << k.codice;
    for (const std::string& definizione : {Testo(blob.get()), ReadFile(file)}) {
      const std::vector<std::string> linee = righe(definizione);
      EXPECT_EQ(std::count(linee.begin(), linee.end(), k.setName), 1) << definizione;
      for (const std::string& l : linee) {
        EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << definizione;
        EXPECT_EQ(std::count(l.begin(), l.end(), '"') % 2, 0) << l;
        EXPECT_NE(TrimView(l).rfind("BOOM", 0), 0u) << l;
      }
      if (k.codice[0] == 'I') {
        EXPECT_EQ(linee, (std::vector<std::string>{"PUSH", listino, k.setName, "COMPONENDO 0", "POP"}));
      }
    }
  }
  c->Release();
}

TEST_F(ContenitoreTest, FailedWritesDeliverNothing) {
  IRovanContainer* c = Contenitore();
  c->GetRovanTree();
  auto codiceDi = [&](const char* numero) {
    auto* r = static_cast<IRovanCodici*>(c->FindCodici((std::string("*-") + numero).c_str(), 0));
    std::string cod = r->Count() > 0 ? r->Codice(0) : "";
    r->Release();
    return cod;
  };
  std::string conFoto = codiceDi("000000");
  const std::string conScheda = codiceDi("000050");
  ASSERT_FALSE(conFoto.empty());
  const std::string scheda = CartellaTemporanea() + "scheda_rovan.pdf", oggetto = folder_.File(conFoto + "_istruzionitxt");
  std::string immagine = folder_.File("i.dis"), bitmap = folder_.File("b.bmp"), definizione = folder_.File("d.cmp");
  char nome[] = "istruzioni";
  std::string cartella = folder_.path();
  // What a host would take for the answer when it finds it there afterwards.
  for (const std::string& f : {scheda, immagine, bitmap}) WriteFile(f, "vecchio");
  auto tutti = [&](int32_t atteso) {
    char valore[512] = "invariato";
    EXPECT_EQ(c->getSchedaTecnica(conScheda.c_str(), valore), atteso);
    EXPECT_STREQ(valore, atteso == 1 ? scheda.c_str() : "invariato");
    EXPECT_EQ(c->getOggetto(conFoto.data(), nome, cartella.data()), atteso);
    EXPECT_EQ(c->getCompostoDB(conFoto.c_str(), definizione.c_str()), atteso);
    EXPECT_EQ(c->getImmagineDB(0, conFoto.data(), immagine.data(), 0, 0), 0);  // the file is the answer
    EXPECT_EQ(c->getImmagineDB(1, conFoto.data(), bitmap.data(), 32, 32), 0);
  };
  {
    FileSizeLimit limit(8);  // the disk is full after eight bytes of each file
    tutti(0);
  }
  for (const std::string& f : {scheda, oggetto, immagine, bitmap, definizione}) EXPECT_FALSE(std::filesystem::exists(f)) << f;
  for (const auto& e : std::filesystem::directory_iterator(folder_.path()))  // no temporary file left
    for (const std::string& f : {scheda, oggetto, immagine, bitmap, definizione})
      EXPECT_NE(e.path().filename().string().rfind("." + std::filesystem::path(f).filename().string(), 0), 0u) << e.path();
  tutti(1);
  for (const std::string& f : {scheda, oggetto, immagine, bitmap, definizione}) EXPECT_GT(std::filesystem::file_size(f), 8u) << f;
  c->Release();
}

// The limit of 30 on codes counts characters: a code of 30 accented characters (45 bytes) is found by
// every operation that looks a code up, one of 31 by none.
TEST_F(ContenitoreTest, CodesOfThirtyCharactersWithAccentsAreFound) {
  std::string trenta;
  for (int i = 0; i < 15; ++i) trenta += "Üx";
  const std::string trentuno = trenta + "é";
  std::vector<std::string> sql;
  for (const char* tabella : {"composti", "infaus", "infcomp", "legami", "immagini", "oggetti", "OrdineCodici"}) {
    // The item 000000 has a picture, an object and actions.
    sql.push_back(std::string("update ") + tabella + " set Codice = '" + trenta + "' where Codice like '%-000000'");
    sql.push_back(std::string("update ") + tabella + " set Codice = '" + trentuno + "' where Codice like '%-000001'");
  }
  IRovanContainer* c = Contenitore(sql);
  c->GetRovanTree();
  const std::string definizione = folder_.File("def.txt"), immagine = folder_.File("img");
  char valore[512];
  for (const std::string& codice : {trenta, trentuno}) {
    const bool trovato = codice == trenta;
    SCOPED_TRACE(trovato ? "30 characters" : "31 characters");
    auto* trovati = static_cast<IRovanCodici*>(c->FindCodici(codice.c_str(), 0));
    EXPECT_EQ(trovati->Count(), 1);  // searches list both
    trovati->Release();
    std::string cod = codice, file = immagine;
    EXPECT_EQ(c->queryListino(cod.c_str(), "SINO", valore), trovato ? 1 : 0);
    EXPECT_EQ(c->getCompostoDB(cod.c_str(), definizione.c_str()), trovato ? 1 : 0);
    IBlob* blob = static_cast<IBlob*>(c->getCompostoDBBlob(cod.c_str()));
    EXPECT_EQ(blob != nullptr, trovato);
    if (blob != nullptr) blob->Release();
    std::filesystem::remove(immagine);
    c->getImmagineDB(0, cod.data(), file.data(), 0, 0);
    EXPECT_EQ(std::filesystem::exists(immagine), trovato);
    EXPECT_EQ(c->getAzioni(cod.data(), valore), trovato ? 1 : 0);
    EXPECT_EQ(c->IsVisibilePerFiltriExp(cod.data()), trovato ? 1 : 0);
  }
  c->Release();
}

// The external filter of the tab listed last stays the engine's state: IsVisibilePerFiltriExp answers as
// that list did (a case-sensitive substring test, "!" excluding), here on an object library, the kind of
// price list a container opens.
TEST_F(ContenitoreTest, VisibilityFollowsTheExternalFilterOfTheLastList) {
  IRovanContainer* c = Contenitore({"update composti set Filtro = 'abc'"});
  IRovanTree* foglia = Foglia(static_cast<IRovanTree*>(c->GetRovanTree()));
  std::string codice;
  {
    Rif<IRovanCodici> tutti(static_cast<IRovanCodici*>(c->GetRovanCodici(-1, foglia->GetIdNodo())));
    ASSERT_GT(tutti->Count(), 0);
    codice = tutti->Codice(0);
  }
  struct Case {
    const char* filtro;
    int visibile;
  } cases[] = {{"ABC", 0}, {"abc", 1}, {"!ABC", 1}, {"!b", 0}, {"", 1}};
  for (const Case& k : cases) {
    Rif<IRovanCodici> lista(static_cast<IRovanCodici*>(c->GetRovanCodici2(-1, foglia->GetIdNodo(), k.filtro)));
    EXPECT_EQ(lista->Count() > 0, k.visibile == 1) << k.filtro;
    EXPECT_EQ(c->IsVisibilePerFiltriExp(codice.data()), k.visibile) << k.filtro;
  }
  c->Release();
}

// A filter by descriptions that name nothing leaves the filters as they were and says so in the host log.
TEST_F(ContenitoreTest, AFilterByUnknownDescriptionsChangesNothingAndIsReported) {
  IRovanContainer* c = Contenitore();
  // The first leaf of the product line with the most codes there.
  auto* radice = static_cast<IRovanTree*>(c->GetRovanTree());
  IRovanTree* foglia = nullptr;
  int32_t massimo = -1;
  for (int32_t i = 0; i < radice->GetNumFigli(); ++i) {
    IRovanTree* f = Foglia(radice->GetFiglio(i));
    int32_t tot = 0, visibili = 0;
    f->ContaCodiciNodo(&tot, &visibili);
    if (tot > massimo) {
      massimo = tot;
      foglia = f;
    }
  }
  ASSERT_NE(foglia, nullptr);
  auto conta = [&] {
    Rif<IRovanCodici> lista(static_cast<IRovanCodici*>(c->GetRovanCodici(-1, foglia->GetIdNodo())));
    return lista->Count();
  };
  const int tutti = conta();
  // A finish that some of the tab's codes have, not all.
  int filtrati = 0;
  std::string finitura;
  for (const char* f : {"Rovere", "Noce", "Bianco", "Grafite", "Laccato", "Frassino"}) {
    c->SettaFiltroAtt("Finitura", f);
    filtrati = conta();
    finitura = f;
    if (filtrati > 0 && filtrati < tutti) break;
  }
  ASSERT_GT(filtrati, 0);
  ASSERT_LT(filtrati, tutti);
  c->SettaFiltroAtt("Finitura", "Nessuna finitura");  // an unknown value of a known characteristic
  EXPECT_EQ(conta(), filtrati);
  EXPECT_NE(Log().back().find("Nessuna finitura"), std::string::npos) << Log().back();
  c->SettaFiltroAtt("Nessuna caratteristica", finitura.c_str());
  EXPECT_EQ(conta(), filtrati);
  EXPECT_NE(Log().back().find("Nessuna caratteristica"), std::string::npos) << Log().back();
  c->Release();
}

TEST_F(ContenitoreTest, TreeRefreshAndReload) {
  IRovanContainer* c = Contenitore();
  auto* radice = static_cast<IRovanTree*>(c->GetRovanTree());
  IRovanTree* primo = radice->GetFiglio(0);
  EXPECT_EQ(c->GetRovanTreeExt(2), radice);                // the regular nodes stay the same objects
  EXPECT_EQ(static_cast<IRovanTree*>(c->GetRovanTreeExt(2))->GetFiglio(0), primo);
  char x[] = "x", r[] = "r";
  EXPECT_EQ(c->apriListino(x), 0);
  EXPECT_EQ(c->GetRovanTree(), radice);                    // unchanged
  EXPECT_EQ(c->apriListino(r), 0);                         // reloaded: a new tree
  auto* nuova = static_cast<IRovanTree*>(c->GetRovanTree());
  EXPECT_EQ(nuova->GetNumFigli(), 10);
  c->Release();
}

// A list or blob whose filling fails on the database is given back, not handed out: null for the host,
// the failure in the log, and nothing left behind (the leak checker of the sanitizer build sees the rest).
TEST_F(ContenitoreTest, FailedFillingHandsOutNothing) {
  IRovanContainer* c = Contenitore();
  IRovanTree* foglia = Foglia(static_cast<IRovanTree*>(c->GetRovanTree()));
  std::string codice;
  {
    Rif<IRovanCodici> lista(static_cast<IRovanCodici*>(c->GetRovanCodici(foglia->GetIdNodo(), -1)));
    ASSERT_NE(lista, nullptr);
    codice = lista->Codice(0);
    Rif<IBlob> definizione(static_cast<IBlob*>(c->getCompostoDBBlob(codice.c_str())));
    ASSERT_NE(definizione, nullptr);
  }
  Esegui(folder_.File("c.sqlite"), {"alter table legami rename to legami_altrove", "alter table composti rename to composti_altrove"});
  auto ultima = [this] {
    const std::vector<std::string> log = Log();
    return log.empty() ? std::string() : log.back();
  };
  Processo().switches.soloEtichetteValide = true;  // the list then reads the labels of its codes
  EXPECT_EQ(c->GetRovanCodici(foglia->GetIdNodo(), -1), nullptr);
  Processo().switches.soloEtichetteValide = false;
  EXPECT_EQ(ultima().rfind("GetRovanCodici2: no such table", 0), 0u) << ultima();
  EXPECT_EQ(c->getCompostoDBBlob(codice.c_str()), nullptr);
  EXPECT_EQ(ultima().rfind("getCompostoDBBlob: no such table", 0), 0u) << ultima();
  c->Release();
}

// The host may release a container while it still holds one of its code lists: a container taken before
// the host asks for "IRovan" holds no extra reference, so the host's Release destroys it. The list keeps
// its entries and no longer asks the container for the active language: descriptions come as listed.
TEST_F(ContenitoreTest, CodeListOutlivesItsContainer) {
  const std::string file = folder_.File("c.sqlite");
  OpzioniCampione o;
  o.articoli = 300;
  ScriviListinoCampione(file, o);
  void* obj = nullptr;
  RovanGetInstanceByName("IRovanContainer.7", &obj);
  auto* c = static_cast<IRovanContainer*>(obj);
  RovanGetInstanceByName("IRovan", &obj);
  static_cast<IRovan*>(obj)->apriListino(("provider=sqlite;Database=" + file).c_str());
  IRovanTree* foglia = Foglia(static_cast<IRovanTree*>(c->GetRovanTree()));
  ASSERT_NE(foglia, nullptr);
  auto* lista = static_cast<IRovanCodici*>(c->GetRovanCodici(foglia->GetIdNodo(), -1));
  ASSERT_NE(lista, nullptr);
  const std::string codice = lista->Codice(0);
  const std::string base = lista->Traduzione(0, 0);
  const std::string tedesco = lista->Traduzione(0, 2);
  ASSERT_NE(tedesco, "");
  ASSERT_NE(tedesco, base);
  EXPECT_EQ(c->SetIdLingua(0, 2), 1);
  EXPECT_EQ(lista->Desc(0), tedesco);  // the language active on the container's price list
  EXPECT_EQ(c->Release(), 0);
  EXPECT_EQ(lista->Desc(0), base);     // as listed, in the language active when the tree was restored
  EXPECT_EQ(lista->Codice(0), codice);
  EXPECT_EQ(lista->Release(), 0);
}

TEST_F(ContenitoreTest, TreeOutsideContainerMode) {
  // A price list named by the host's alias; value 14 has no codes; a rule hides "Bagni".
  const std::string file = NuovoListino("h.sqlite", {
      "insert into valori (Codice, Descrizione, Caratt, Ordine) values (12, 'Cucine', 1, 2), (13, 'Bagni', 1, 3),"
      " (14, 'Vuoto', 1, 4)",
      "insert into composti (Codice, Modello) values ('A1', '_'), ('B1', '_')",
      "insert into legami (Codice, Modello, CodCaratt, CodValori) values ('A1', '_', 1, 12), ('B1', '_', 1, 13)",
  });
  kalvor::Host::Instance().SetText("AliasListino", "provider=sqlite;Database=" + file);
  struct Case {
    int param;
    bool debug;
    int figli;  // regular tabs: 12 (13 hidden), plus 1 and 14 when empty tabs are kept; and the favourites
  } cases[] = {{0, false, 2}, {1, false, 4}, {0, true, 4}};
  for (const Case& k : cases) {
    kalvor::Host::Instance().SetNumber("CMP_DEBUG", k.debug ? 1 : 0);
    void* obj = nullptr;
    RovanGetInstanceByName("IRovanContainer", &obj);
    auto* c = static_cast<IRovanContainer*>(obj);
    c->GetRovanTreeExt(k.param);
    TGestore* g = static_cast<TRovanContainer*>(c)->gestore();
    g->linguetteNascoste().Aggiungi(-1, "Bagni");
    c->ResetTree();
    auto* radice = static_cast<IRovanTree*>(c->GetRovanTreeExt(k.param));
    EXPECT_EQ(radice->GetNumFigli(), k.figli) << k.param << k.debug;
    EXPECT_STREQ(radice->GetFiglio(0)->GetTipoNodo(), "PREF");  // favourites at the start
    // A refresh adds the temporary tabs at the end.
    const int t = g->AddLinguettaTemporanea("Scelti", -1);
    g->AddLinguettaTemporanea("Sotto", t);
    radice = static_cast<IRovanTree*>(c->GetRovanTreeExt(2));
    ASSERT_EQ(radice->GetNumFigli(), k.figli + 1);
    EXPECT_STREQ(radice->GetFiglio(0)->GetTipoNodo(), "PREF");
    IRovanTree* temporanea = radice->GetFiglio(k.figli);
    EXPECT_STREQ(temporanea->GetTipoNodo(), "TMP");
    EXPECT_EQ(temporanea->GetIdNodo(), 100000 + t);
    EXPECT_EQ(temporanea->GetNumFigli(), 1);
    c->Release();
  }
}

}  // namespace
}  // namespace rovan::test
