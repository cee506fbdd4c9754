#include "storage/listino_campione.h"

#include <gtest/gtest.h>

#include <set>

#include "pictures/ImageDB.h"
#include "storage/dm_main.h"
#include "tests/storage/listino_fixture.h"

namespace rovan::test {
namespace {

using CampioneTest = ListinoTest;

// Every row of a query, as one text.
std::string Dump(TDMMain& dm, const std::string& sql) {
  auto q = dm.GetQuery();
  q->SQL().SetText(sql);
  q->Open();
  std::string out;
  for (; !q->Eof(); q->Next()) {
    for (int i = 0; i < q->FieldCount(); ++i) out += q->Fields(i).AsString() + "|";
    out += "\n";
  }
  return out;
}

TEST_F(CampioneTest, DeterministicAndComplete) {
  auto scrivi = [&](const std::string& nome, uint64_t seme) {
    OpzioniCampione o;
    o.articoli = 1200;
    o.seme = seme;
    const std::string file = folder_.File(nome);
    ScriviListinoCampione(file, o);
    return Apri("provider=sqlite;Database=" + file);
  };
  auto a = scrivi("a.sqlite", 5), b = scrivi("b.sqlite", 5), c = scrivi("c.sqlite", 6);
  const std::string tutto = "select * from composti order by Codice";
  EXPECT_EQ(Dump(*a, tutto), Dump(*b, tutto));
  EXPECT_NE(Dump(*a, tutto), Dump(*c, tutto));
  EXPECT_THROW(ScriviListinoCampione(folder_.File("a.sqlite"), OpzioniCampione{}), std::runtime_error);

  TDMMain& dm = *a;
  EXPECT_EQ(dm.GetVersioneTabelle(), 20);
  EXPECT_EQ(dm.lingue().ContaLingue(), 3);
  auto conta = [&](const std::string& where) { return std::stoi(Dump(dm, "select count(*) from " + where)); };
  EXPECT_EQ(conta("composti where Generico = 1"), 20);
  // Each generic item has a family: specific items with its appliance (7) and its class (8).
  EXPECT_EQ(conta("composti g where g.Generico = 1 and not exists (select 1 from legami l7 "
                  "join legami l8 on l8.Codice = l7.Codice join composti s on s.Codice = l7.Codice "
                  "where s.Generico = 0 "
                  "and l7.CodValori = (select CodValori from legami where Codice = g.Codice and CodCaratt = 7) "
                  "and l8.CodValori = (select CodValori from legami where Codice = g.Codice and CodCaratt = 8))"),
            0);
  EXPECT_GT(conta("composti where Codice like '%#%'"), 0);
  // Items without a link to the primary characteristic.
  EXPECT_GT(conta("composti c where not exists (select 1 from legami l where l.Codice = c.Codice and l.CodCaratt = 1)"), 0);
  // Three levels of secondary relations: line -> type -> width -> opening.
  EXPECT_EQ(conta("ragni2 r1 join valori v1 on v1.Caratt = r1.CodCaratt join ragni2 r2 on r2.CodValore = v1.Codice "
                  "join valori v2 on v2.Caratt = r2.CodCaratt join ragni2 r3 on r3.CodValore = v2.Codice where r1.CodValore = 1"),
            6);
  EXPECT_GT(conta("ragni"), 0);
  EXPECT_GT(conta("attributi"), 0);
  EXPECT_GT(conta("immagini"), 0);
  EXPECT_GT(conta("oggetti"), 0);
  EXPECT_EQ(conta("OrdineCodici where ValSec = 0"), conta("legami where CodCaratt = 1"));

  // A picture of every stored kind, each one loadable.
  auto q = dm.GetQuery();
  q->SQL().SetText("select TipoBitMap, BitMap from composti where BitMap is not null");
  q->Open();
  std::set<std::string> tipi;
  for (; !q->Eof(); q->Next()) {
    TImageDB img(0, 0, 100, 100);
    EXPECT_TRUE(img.LoadFromField(q->Fields(1).Value().blob().bytes)) << q->Fields(0).AsString();
    tipi.insert(q->Fields(0).AsString());
  }
  EXPECT_EQ(tipi, (std::set<std::string>{"bmp", "dis", "emf", "jpg", "png", "wmf"}));
}

// Only the tables' own keys unless the index of the links by value is asked for; the wide shape classifies
// most items in two hundred characteristics and keeps the lines and the generic families.
TEST_F(CampioneTest, ShapesAndIndex) {
  auto scrivi = [&](const std::string& nome, bool ampia, bool indice) {
    OpzioniCampione o;
    o.articoli = 20000;
    o.ampia = ampia;
    o.indiceValori = indice;
    const std::string file = folder_.File(nome);
    ScriviListinoCampione(file, o);
    return Apri("provider=sqlite;Database=" + file);
  };
  auto semplice = scrivi("s.sqlite", false, false), indicizzato = scrivi("i.sqlite", false, true);
  auto ampia = scrivi("w.sqlite", true, false), ampia2 = scrivi("w2.sqlite", true, false);
  const std::string indici = "select name from sqlite_master where type = 'index' and sql is not null";
  EXPECT_EQ(Dump(*semplice, indici), "");
  EXPECT_EQ(Dump(*ampia, indici), "");
  EXPECT_EQ(Dump(*indicizzato, indici), "IX_legami_valori|\n");
  const std::string legami = "select * from legami order by Codice, CodCaratt";
  EXPECT_EQ(Dump(*semplice, legami), Dump(*indicizzato, legami));
  EXPECT_EQ(Dump(*ampia, legami), Dump(*ampia2, legami));

  auto conta = [&](TDMMain& dm, const std::string& where) { return std::stoi(Dump(dm, "select count(*) from " + where)); };
  EXPECT_GE(conta(*ampia, "caratt"), 200);
  EXPECT_EQ(conta(*ampia, "valori v where Caratt = 1"), 10 + 100);
  EXPECT_GE(conta(*ampia, "valori"), 20000 / 100);
  // Secondary relations on most primary values, and further levels below some secondary values.
  EXPECT_EQ(conta(*ampia, "ragni2 r join valori v on v.Codice = r.CodValore where v.Caratt = 1 and r.CodValore > 10"), 90);
  EXPECT_GT(conta(*ampia, "ragni2 r join valori v on v.Codice = r.CodValore where v.Caratt >= 1000"), 0);
  EXPECT_GT(conta(*ampia, "OrdineCodici"), 20000 * 3 / 4);
  EXPECT_EQ(conta(*ampia, "composti where Generico = 1"), 20);
  EXPECT_GT(conta(*ampia, "legami where CodCaratt = 7"), 20);
}

}  // namespace
}  // namespace rovan::test
