// Generic codes and their families as a host reaches them: the container's slots, the command
// "generici_get_forchetta" and the "#" codes, on a small price list, with and without the substitute
// generic-price library.
#include "container/generici.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/UGenerici.h"
#include "engine/URovanCodici.h"
#include "engine/ravade_library.h"
#include "host/motore/motore_host.h"
#include "hostlink/ItfRovan.h"
#include "plugin/rovan_container.h"
#include "tests/storage/listino_fixture.h"

namespace rovan::test {
namespace {

// Group 9 "GENERICI" with characteristics 7 (appliance: 701 Forno, 702 Frigo), 8 (class: 801 A, 802 B) and
// 9 (kind: 901 ELDOM); every item is linked to the new price list's primary value 1, so the engine lists it.
//   G-FOR-A generic 701 801      S1 specific 701 801      S3 specific 702 801
//   G-FOR   generic 701          S2 specific 701 802      S4 specific 701
// "FANTASMA" has links but no item. "V 1" and its "#" variants hold blanks, commas and quotation marks.
const std::vector<std::string> kListino = {
    "update opzioni set PathRec = '20'",
    "insert into lingue_lis (cod_lingua, desc_lingua, pos_lingua) values ('EN', 'English', 1)",
    "insert into gruppi (Codice, Descrizione) values (9, 'GENERICI')",
    "insert into caratt (Codice, Descrizione, Gruppo, Vis, Descr1) values"
    " (7, 'Elettrodomestico', 9, 1, 'Appliance'), (8, 'Classe', 9, 1, 'Class'), (9, 'Tipo', 9, 1, 'Kind')",
    "insert into valori (Codice, Descrizione, Caratt, Ordine, Descr1) values"
    " (701, 'Forno', 7, 1, 'Oven'), (702, 'Frigo', 7, 2, 'Fridge'), (801, 'A', 8, 1, 'A+'), (802, 'B', 8, 2, 'B+'),"
    " (901, 'ELDOM', 9, 1, 'ELDOM')",
    "insert into composti (Codice, Modello, DescrEstesa, Vis, Generico) values"
    " ('G-FOR-A', '_', 'Forno classe A', 1, 1), ('G-FOR', '_', 'Forno', 1, 1), ('S1', '_', 'Uno', 1, 0),"
    " ('S2', '_', 'Due', 1, 0), ('S3', '_', 'Tre', 1, 0), ('S4', '_', 'Quattro', 1, 0),"
    " ('V 1', '_', 'Vista', 1, 0), ('V 1#A', '_', 'Vista A', 1, 0), ('V 1#B,C', '_', 'Vista BC', 1, 0),"
    " ('V 1#\"Q\"', '_', 'Vista Q', 1, 0), ('V 12#X', '_', 'Altra vista', 1, 0)",
    "insert into legami (Codice, Modello, CodCaratt, CodValori) select Codice, '_', 1, 1 from composti",
    "insert into legami (Codice, Modello, CodCaratt, CodValori) values"
    " ('G-FOR-A', '_', 7, 701), ('G-FOR-A', '_', 8, 801), ('G-FOR', '_', 7, 701),"
    " ('S1', '_', 7, 701), ('S1', '_', 8, 801), ('S2', '_', 7, 701), ('S2', '_', 8, 802),"
    " ('S3', '_', 7, 702), ('S3', '_', 8, 801), ('S4', '_', 7, 701), ('FANTASMA', '_', 7, 701)",
};

// The substitute library's data: band 1 prices S1, S2 and S4 (below the range's threshold); band 2 S2
// only; the catalogue has two ovens (one category padded) and a fridge.
const char* const kDatiRavade =
    "P\t1\tS1\t12.5\n"
    "P\t1\tS2\t99\n"
    "P\t1\tS4\t0.05\n"
    "P\t2\tS2\t20000\n"
    "E\tFR60\tForno\t450.5\tForno 60 cm\tForno_60\n"
    "E\tFG70\tFrigo\t700\tFrigo 70\tFrigo_70\n"
    "E\tFR90\t Forno \t600\tForno 90 cm\tForno_90\n";

class GenericiTest : public ListinoTest {
 protected:
  void SetUp() override {
    ListinoTest::SetUp();
    WriteFile(folder_.File("ravade.txt"), kDatiRavade);
  }
  void TearDown() override {
    if (c_ != nullptr) c_->Release();
    ListinoTest::TearDown();
    if (ravade_ != nullptr) dlclose(ravade_);
  }

  // A container in container mode on the price list, with the statements run on it; its tree is built.
  IRovanContainer& Contenitore(const std::vector<std::string>& altre = {}) {
    std::vector<std::string> sql = kListino;
    sql.insert(sql.end(), altre.begin(), altre.end());
    const std::string file = NuovoListino("g.sqlite", sql);
    void* obj = nullptr;
    RovanGetInstanceByName("IRovan", &obj);
    auto* rovan = static_cast<IRovan*>(obj);
    rovan->createRovan2();
    RovanGetInstanceByName("IRovanContainer.7", &obj);
    c_ = static_cast<IRovanContainer*>(obj);
    rovan->apriListino(("provider=sqlite;Database=" + file).c_str());
    return *c_;
  }
  // Puts the substitute library in the process, where the plug-in finds it by name.
  void CaricaRavade() {
    ravade_ = dlopen(RAVADE_LIBRARY, RTLD_NOW);
    ASSERT_NE(ravade_, nullptr) << dlerror();
  }

  // The codes of a list, sorted, and the list released.
  static std::vector<std::string> Codici(void* p) {
    std::vector<std::string> codici;
    if (p == nullptr) return {"<null>"};
    auto* l = static_cast<IRovanCodiciGenerici*>(p);
    for (int32_t i = 0; i < l->Count(); ++i) codici.emplace_back(l->Codice(i));
    l->Release();
    std::sort(codici.begin(), codici.end());
    return codici;
  }
  std::string Variabile(const char* nome) {
    const TVarRec* v = host_.Find(nome);
    return v != nullptr ? v->valore.testo : "<missing>";
  }

  kalvor::Host& host_ = kalvor::Host::Instance();
  ScopedEnv dati_{"RAVADE_DATI", folder_.File("ravade.txt").c_str()};
  IRovanContainer* c_ = nullptr;
  void* ravade_ = nullptr;
};

using Codes = std::vector<std::string>;

// Tags as the host writes them, and as it may spoil them: keys that name nothing, empty fields, text
// where numbers belong.
TEST_F(GenericiTest, SpecificCodesOfATagCarryAValueOfEachCharacteristic) {
  IRovanContainer& c = Contenitore();
  c.GetRovanTree();
  struct Case {
    const char* tag;
    Codes codici;
  } cases[] = {
      {"7=701", {"S1", "S2", "S4"}},  // any value of one characteristic; generics and "FANTASMA" left out
      {"7=701;8=801", {"S1"}},        // a value of each of two
      {"7=701;7=702", {"S1", "S2", "S3", "S4"}},
      {"7=701;7=702;8=801", {"S1", "S3"}},
      {" 7 = 702 ", {"S3"}},
      {"7=701;;8=801", {"S1", "S2", "S4"}},  // parsing stops at the empty field
      {";7=701", {}},
      {"", {}},
      {"7=701;99=801", {"S1", "S2", "S4"}},  // a characteristic without a row is dropped with its value
      {"7=701;x=801", {"S1", "S2", "S4"}},
      {"7=999", {}},  // a value without a row: no code carries it
      {"7=abc", {}},
      {"7", {}},
      {"7=701;8=999", {}},
      {"7=801", {"S1", "S3"}},  // the value's key alone counts, whichever characteristic names it
  };
  for (const Case& k : cases) EXPECT_EQ(Codici(c.GetCodiciLegatiSpecifici(k.tag)), k.codici) << k.tag;
}

TEST_F(GenericiTest, GenericListHoldsTheGenericsSharingTheCodesValuesWithTheirCharacteristics) {
  IRovanContainer& c = Contenitore();
  c.GetRovanTree();
  ASSERT_EQ(c.SetIdLingua(0, 1), 1);
  EXPECT_EQ(Codici(c.GetCodiciLegatiGenerici("G-FOR")), (Codes{"G-FOR", "G-FOR-A"}));
  for (const char* codice : {"S1", "NESSUNO", ""}) EXPECT_EQ(c.GetCodiciLegatiGenerici(codice), nullptr) << codice;

  auto* l = static_cast<IRovanCodiciGenerici*>(c.GetCodiciLegatiGenerici("G-FOR-A"));
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->Count(), 1);
  EXPECT_STREQ(l->Codice(0), "G-FOR-A");
  EXPECT_EQ(l->IsGenerico(0), 1);
  EXPECT_EQ(l->Prezzo(0), 0);
  ASSERT_EQ(l->ContaCarattGen(0), 2);
  EXPECT_STREQ(l->DescrizioneCarattGen(0, 0, 0), "Elettrodomestico");
  EXPECT_STREQ(l->DescrizioneCarattGen(0, 1, 1), "Class");
  ASSERT_EQ(l->ContaValoriGen(0, 0), 1);
  EXPECT_STREQ(l->DescrizioneValoreGen(0, 0, 0, 0), "Forno");
  EXPECT_STREQ(l->DescrizioneValoreGen(0, 1, 0, 1), "A+");

  // The filter list: each characteristic once, its values under it, with both descriptions.
  IRovanFiltri* f = l->GetFiltri();
  ASSERT_EQ(f->Count(), 2);
  EXPECT_EQ(f->IsCaratt(), 1);
  EXPECT_EQ(f->Codice(0), 7);
  EXPECT_EQ(f->Codice(1), 8);
  IRovanFiltri* valori = f->DammiValori(1);
  ASSERT_EQ(valori->Count(), 1);
  EXPECT_EQ(valori->IsCaratt(), 0);
  EXPECT_EQ(valori->Codice(0), 801);
  // Both kinds of list stay readable once the engine and its price lists are gone.
  auto* specifici = static_cast<IRovanCodiciGenerici*>(c.GetCodiciLegatiSpecifici("7=701;8=801"));
  ASSERT_NE(specifici, nullptr);
  c.SalvataggioStrutturaRovan();
  ASSERT_EQ(static_cast<TRovanContainer&>(c).gestore(), nullptr);
  EXPECT_STREQ(l->DescrizioneValoreGen(0, 1, 0, 0), "A");
  EXPECT_EQ(l->Release(), 0);
  EXPECT_STREQ(specifici->Codice(0), "S1");
  EXPECT_EQ(specifici->ContaCarattGen(0), 0);
  EXPECT_EQ(specifici->Release(), 0);
}

TEST_F(GenericiTest, FilterListGainsEachValueOnceAcrossEntries) {
  IRovanContainer& c = Contenitore();
  c.GetRovanTree();
  auto* l = static_cast<IRovanCodiciGenerici*>(c.GetCodiciLegatiGenerici("G-FOR"));
  ASSERT_NE(l, nullptr);
  IRovanFiltri* f = l->GetFiltri();
  ASSERT_EQ(f->Count(), 2);  // 7 from both entries, 8 from G-FOR-A
  EXPECT_EQ(f->DammiValori(0)->Count(), 1);
  l->Release();
}

TEST_F(GenericiTest, WithoutGenericItemsEverySlotAnswersItsEmptyValue) {
  IRovanContainer& c = Contenitore({"update opzioni set PathRec = '17'"});
  EXPECT_EQ(c.GetCodiciLegatiSpecifici("7=701"), nullptr);  // no engine yet
  c.GetRovanTree();
  EXPECT_EQ(c.GetCodiciLegatiSpecifici("7=701"), nullptr);
  EXPECT_EQ(c.GetCodiciLegatiGenerici("G-FOR"), nullptr);
  EXPECT_EQ(c.GetTipoSostGenerici("9=901", "FR60"), 0);
  EXPECT_EQ(c.GetTipoSostGenerici("7=701", "FR60"), 0);
  EXPECT_EQ(c.Command("generici_get_forchetta 1|7=701"), 0);
  EXPECT_EQ(Variabile("CMP_FORCHETTA"), "");
}

TEST_F(GenericiTest, PriceRangeIgnoresPricesUpToATenth) {
  struct Case {
    std::vector<double> prezzi;
    const char* forchetta;
  } cases[] = {
      {{}, "10000.00 0.00"},
      {{0.05, 0.1, 0, -5}, "10000.00 0.00"},
      {{12.5, 99}, "12.50 99.00"},
      {{99, 0.05, 12.5, 0.1}, "12.50 99.00"},
      {{20000}, "10000.00 20000.00"},
      {{0.11}, "0.11 0.11"},
      {{1234.567}, "1234.57 1234.57"},
  };
  for (const Case& k : cases) {
    Rif<TRovanCodici> lista(new TRovanCodici());
    for (size_t i = 0; i < k.prezzi.size(); ++i) {
      TCodMdl::Testi testi{};
      const std::string codice = "C" + std::to_string(i);
      testi[TCodMdl::Cod] = codice;
      lista->Aggiungi(*TCodMdl::Crea(0, testi), nullptr);
      lista->SettaPrezzo(static_cast<int32_t>(i), k.prezzi[i]);
    }
    EXPECT_EQ(CalcolaForchettaPrezzi(*lista), k.forchetta) << k.forchetta;
  }
}

TEST_F(GenericiTest, ForchettaCommandPricesTheFamilyThroughTheLibrary) {
  CaricaRavade();
  IRovanContainer& c = Contenitore();
  c.GetRovanTree();
  struct Case {
    const char* riga;
    const char* forchetta;
  } cases[] = {
      {"generici_get_forchetta 1|7=701", "12.50 99.00"},
      {"generici_get_forchetta 2|7=701", "10000.00 20000.00"},
      {"generici_get_forchetta 3|7=701", "10000.00 0.00"},  // a band without prices
      {"generici_get_forchetta \"1\" | \"7=701;8=802\" ", "99.00 99.00"},
      {"generici_get_forchetta 1|7=999", ""},  // an unknown tag has no family
      {"generici_get_forchetta 1|", ""},
      {"generici_get_forchetta", ""},
  };
  for (const Case& k : cases) {
    host_.Remove("CMP_FORCHETTA");
    EXPECT_EQ(c.Command(k.riga), 0) << k.riga;
    const TVarRec* v = host_.Find("CMP_FORCHETTA");
    ASSERT_NE(v, nullptr) << k.riga;
    EXPECT_STREQ(v->valore.testo, k.forchetta) << k.riga;
    EXPECT_EQ(v->flags & 0x40000, 0x40000) << k.riga;
  }
  EXPECT_EQ(c.Command("generici_get_forchettaX 1|7=701"), -1);
  EXPECT_EQ(c.Command("generici_ 1|7=701"), -1);
}

TEST_F(GenericiTest, ForchettaWithoutTheLibraryFindsNoPrice) {
  IRovanContainer& c = Contenitore();
  c.GetRovanTree();
  EXPECT_EQ(c.Command("generici_get_forchetta 1|7=701"), 0);
  EXPECT_EQ(Variabile("CMP_FORCHETTA"), "10000.00 0.00");
}

TEST_F(GenericiTest, PricesOfAHostListThroughTheLibrary) {
  CaricaRavade();
  IRovanContainer& c = Contenitore();
  c.GetRovanTree();
  auto* l = static_cast<IRovanCodiciGenerici*>(c.GetCodiciLegatiSpecifici("7=701;8=801"));
  ASSERT_NE(l, nullptr);
  c.AggiornaPrezziGenerici("1", l);
  c.AggiornaPrezziGenerici("1", nullptr);
  ASSERT_EQ(l->Count(), 1);
  EXPECT_EQ(l->Prezzo(0), 12.5);
  l->Release();
}

TEST_F(GenericiTest, AppliancesComeFromTheLibrarysCatalogueByCategory) {
  {
    IRovanContainer& c = Contenitore();
    c.GetRovanTree();
    EXPECT_EQ(Codici(c.GetCodiciLegatiSpecifici("9=901;7=701")), Codes{});  // no library: an empty list
    EXPECT_EQ(c.GetTipoSostGenerici("9=901;7=701", "FR60"), 2);
    EXPECT_EQ(c.GetTipoSostGenerici("7=701", "FR60"), 1);
    EXPECT_EQ(host_.Find("CMP_GENERIC_ELDOM"), nullptr);
  }
  CaricaRavade();
  IRovanContainer& c = *c_;
  auto* l = static_cast<IRovanCodiciGenerici*>(c.GetCodiciLegatiSpecifici("9=901;7=701"));
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->Count(), 2);
  EXPECT_STREQ(l->Codice(0), "FR60");
  EXPECT_STREQ(l->Desc(0), "Forno 60 cm");
  EXPECT_EQ(l->Prezzo(0), 450.5);
  EXPECT_STREQ(l->Codice(1), "FR90");  // its category, trimmed, is the value's description
  EXPECT_EQ(l->Prezzo(1), 600);
  EXPECT_EQ(l->IdListino(1), 0);
  EXPECT_EQ(l->IsGenerico(1), 0);
  EXPECT_EQ(l->ContaCarattGen(1), 0);
  l->Release();
  EXPECT_EQ(Codici(c.GetCodiciLegatiSpecifici("9=901;7=702")), Codes{"FG70"});
  EXPECT_EQ(Codici(c.GetCodiciLegatiSpecifici("9=901")), Codes{});

  EXPECT_EQ(c.GetTipoSostGenerici("9=901;7=701", "FG70"), 2);
  EXPECT_EQ(Variabile("CMP_GENERIC_ELDOM"), "Frigo_70");
  EXPECT_EQ(c.GetTipoSostGenerici("9=901", "NESSUNO"), 2);  // not found: the variable stays
  EXPECT_EQ(Variabile("CMP_GENERIC_ELDOM"), "Frigo_70");
}

// The "#" codes of a view code, through the slot and through the command: the same comma text, quoted
// where a code holds a blank, a comma or a quotation mark.
TEST_F(GenericiTest, HashCodesAsCommaText) {
  // Many variants, so that the text is longer than any fixed buffer.
  IRovanContainer& c = Contenitore(
      {"with recursive n(i) as (select 1 union all select i + 1 from n where i < 400)"
       " insert into composti (Codice, Modello, DescrEstesa, Vis, Generico) select 'L#' || i, '_', 'L', 1, 0 from n",
       "insert into legami (Codice, Modello, CodCaratt, CodValori) select Codice, '_', 1, 1 from composti"
       " where Codice like 'L#%'"});
  c.GetRovanTree();
  const char* testo = c.GetCompostiCancelletto("V 1", 0, "");
  std::set<std::string> attesi = {"\"V 1\"", "\"V 1#A\"", "\"V 1#B,C\"", "\"V 1#\"\"Q\"\"\""};
  std::set<std::string> trovati;
  // Split where a quoted code ends: each of these codes is quoted.
  for (std::string_view t = testo; !t.empty();) {
    const size_t fine = t.find("\",\"");
    trovati.emplace(t.substr(0, fine == std::string_view::npos ? t.size() : fine + 1));
    t = fine == std::string_view::npos ? std::string_view() : t.substr(fine + 2);
  }
  EXPECT_EQ(trovati, attesi) << testo;
  EXPECT_EQ(c.Command("codici_cancelletto V 1"), 0);
  EXPECT_EQ(Variabile("NAV_CODICI_CANCELLETTO"), testo);

  const std::string lungo = c.GetCompostiCancelletto("L", 0, "");
  EXPECT_EQ(std::count(lungo.begin(), lungo.end(), ','), 399) << lungo.substr(0, 80);
  EXPECT_EQ(lungo.find('"'), std::string::npos);
  const char* ancora = c.GetCompostiCancelletto("L", 0, "");
  c.GetRovanTree();  // another call on the container leaves the text in place
  EXPECT_EQ(ancora, lungo);
  EXPECT_STREQ(c.GetCompostiCancelletto("V 12", 0, ""), "\"V 12#X\"");
  EXPECT_STREQ(c.GetCompostiCancelletto("NESSUNO", 0, ""), "");
}

// The tag as a characteristic list: keys without a row are dropped, a characteristic named twice is
// listed once, parsing stops at the first empty field.
TEST_F(GenericiTest, ListaDaTagReadsTheKeysItCan) {
  auto dm = Apri("provider=sqlite;Database=" + NuovoListino("t.sqlite", kListino));
  struct Case {
    const char* tag;
    std::vector<std::vector<int>> caratt;  // each characteristic's key, then its values' keys
  } cases[] = {
      {"7=701;8=802;7=702", {{7, 701, 702}, {8, 802}}},
      {"8=801;;7=701", {{8, 801}}},
      {"99=701;7=999;x=1;8", {{7}, {8}}},
      {"7=701=9;-8=801", {{7, 701}}},
      {"", {}},
  };
  for (const Case& k : cases) {
    const std::unique_ptr<TListaCarattGenerici> lista = ListaDaTag(*dm, k.tag);
    std::vector<std::vector<int>> letti;
    for (int i = 0; i < lista->Conta(); ++i) {
      const TNavCaratt* caratt = lista->GetCaratt(i);
      letti.push_back({caratt->m_Codice});
      for (int v = 0; v < caratt->Conta(); ++v) letti.back().push_back(caratt->GetValore(v)->m_Codice);
    }
    EXPECT_EQ(letti, k.caratt) << k.tag;
  }
}

}  // namespace
}  // namespace rovan::test
