// The tab tree of a web price list restored from its XML text, and a price list published by the service
// browsed as the same file opened directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/json_writer.h"
#include "tests/web/web_fixture.h"
#include "web/web_rovan.h"

namespace rovan::test {
namespace {

class RipristinoWebTest : public WebTest {
 protected:
  // The engine of the price lists named by the host's variables, restored.
  std::unique_ptr<TGestore> Motore(const std::vector<std::string>& connessioni) {
    Processo().containerMode = false;
    for (size_t i = 0; i < connessioni.size(); ++i)
      kalvor::Host::Instance().SetText(i == 0 ? "AliasListino" : "AliasListinoSecondario" + std::to_string(i), connessioni[i]);
    auto g = std::make_unique<TGestore>(true);
    g->ripristina_da_database();
    return g;
  }
  // A service at version 0 whose tree is xml.
  std::unique_ptr<ServizioFinto> Albero(const std::string& xml) {
    auto s = std::make_unique<ServizioFinto>();
    s->Risponde("GetIdVersione", "0");
    s->Risponde("GetTreeLingua", xml);
    return s;
  }
};

// One line per tab, indented by level: id, keys, description, and its codes.
void Descrivi(const TVista& v, int livello, std::ostringstream& out) {
  out << std::string(livello * 2, ' ') << v.id() << " " << v.car() << "/" << v.val() << " " << v.getDesOri() << ":";
  if (v.figli().empty() || livello == 0)
    for (const TCodMdl* cm : v.codici().items()) out << " " << cm->cod();
  out << "\n";
  for (const auto& s : v.figli()) Descrivi(*s, livello + 1, out);
}

std::string Descrivi(const TGestore& g) {
  std::ostringstream out;
  for (const auto& p : g.primarie()) Descrivi(*p, 0, out);
  return out.str();
}

TEST_F(RipristinoWebTest, TheEdgesOfTheXmlText) {
  auto servizio = Albero(R"(<Albero>
    <Linguetta CodCar="1" CodVal="10" Descrizione="Primo">
      <Composto Codice="A" Des="a" Fi="solo"/>
      <Linguetta CodCar="2" CodVal="20" Descrizione="Persa"><Composto Codice="A"/></Linguetta>
    </Linguetta>
    <Linguetta CodCar="1" CodVal="10" Descrizione="Primo bis">
      <Composto Codice="B" Des="b" Fi="F" FiM="M" FiE="E" U1="u1" U5="u5" D2="tr2" Azioni="E"/>
      <Composto Codice="A" Des="doppio"/>
      <Altro Codice="Z"/>
      <Linguetta CodCar="2" CodVal="21" Descrizione="Sec">
        <Composto Codice="A"/>
        <Composto Codice="C" Des="c" FiM=""/>
      </Linguetta>
      <Linguetta CodCar="2" CodVal="22" Descrizione="Mista">
        <Composto Codice="D"/>
        <Linguetta CodCar="3" CodVal="30" Descrizione="Foglia"><Composto Codice="E"/></Linguetta>
      </Linguetta>
    </Linguetta>
    <Linguetta CodCar="1" CodVal="11" Descrizione="Altro"/>
  </Albero>)");
  auto g = Motore({servizio->url()});
  // Two Linguetta of the same keys are one tab whose secondaries come from the second; a code already in
  // the primary tab is not added again, but still joins its secondary tab; "Mista" has tabs, so its own
  // code is not read.
  EXPECT_EQ(Descrivi(*g),
            "0 1/10 Primo: A B C E\n"
            "  1 2/21 Sec: A C\n"
            "  2 2/22 Mista:\n"
            "    3 3/30 Foglia: E\n"
            "4 1/11 Altro:\n");
  const TVistiPri& p = *g->primarie()[0];
  const TCodMdl& a = *p.codici().items()[0];
  const TCodMdl& b = *p.codici().items()[1];
  const TCodMdl& c = *p.codici().items()[2];
  EXPECT_EQ(a.descr(), "a");
  EXPECT_EQ(a.filtro(), "solo");  // "Fi" alone is the whole filter
  EXPECT_EQ(b.filtro(), "F (M=M)E");
  EXPECT_EQ(c.filtro(), "");
  EXPECT_EQ(b.descrizioneOri(), "b");
  EXPECT_EQ(b.user(1), "u1");
  EXPECT_EQ(b.user(5), "u5");
  EXPECT_EQ(b.traduzione(2), "tr2");
  EXPECT_EQ(b.azioni(), "E");
  EXPECT_FALSE(b.ha_foto || b.ha_scheda || b.m_isgenerico || b.m_isfendrix);
  EXPECT_EQ(g->GetPathLinguetta(3), "10\\22\\30");
  EXPECT_EQ(g->getIdLinguettaPerKalvor("10\\21"), 1);
  EXPECT_EQ(g->CercaCodice("E", false), p.codici().items()[3]);
  EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(RipristinoWebTest, AWebPriceListAmongDatabasePriceListsContinuesTheTabIds) {
  const std::string file = Campione();
  auto servizio = Albero(R"(<Albero><Linguetta CodCar="1" CodVal="7" Descrizione="Web">
    <Linguetta CodCar="2" CodVal="8" Descrizione="Sotto"><Composto Codice="W1"/></Linguetta></Linguetta></Albero>)");
  const std::string db = "provider=sqlite;Database=" + file;
  auto solo = Motore({db});
  int ultimo = -1;
  for (const auto& p : solo->primarie()) {
    ultimo = std::max(ultimo, p->id());
    std::function<void(const TVista&)> scendi = [&](const TVista& v) {
      for (const auto& s : v.figli()) {
        ultimo = std::max(ultimo, s->id());
        scendi(*s);
      }
    };
    scendi(*p);
  }
  const std::string dbSolo = Descrivi(*solo);
  solo.reset();
  auto g = Motore({db, servizio->url(), db});
  const std::string tutto = Descrivi(*g);
  ASSERT_EQ(tutto.rfind(dbSolo, 0), 0u);
  const std::string web = std::to_string(ultimo + 1) + " 1/7 Web: W1\n  " + std::to_string(ultimo + 2) + " 2/8 Sotto: W1\n";
  EXPECT_EQ(tutto.substr(dbSolo.size(), web.size()), web);
  EXPECT_EQ(g->primarie()[g->primarie().size() / 2]->m_IdListino, 1);
  // The third price list goes on from there.
  TVistiPri* pri = nullptr;
  TVistiSec* sec = nullptr;
  g->getLinguettaPerId(ultimo + 3, pri, sec);
  ASSERT_NE(pri, nullptr);
  EXPECT_EQ(pri->m_IdListino, 2);
}

TEST_F(RipristinoWebTest, ATreeThatCannotBeReadAddsNoTab) {
  std::string profondo;
  for (int i = 0; i < 10000; ++i) profondo += "<Linguetta CodCar=\"1\" CodVal=\"" + std::to_string(i) + "\">";
  profondo += "<Composto Codice=\"X\"/>";
  for (int i = 0; i < 10000; ++i) profondo += "</Linguetta>";
  struct Caso {
    const char* nome;
    std::string xml;
    std::string messaggio;
  };
  const Caso casi[] = {
      {"too deep", "<Albero>" + profondo + "</Albero>", "Errore caricando listino 0 albero web con più di 64 livelli"},
      {"not XML", "<Albero><Linguetta", "Listino, errore in connessione web. l'albero del listino non è un testo XML valido"},
      {"no root", "", "Listino, errore in connessione web. l'albero del listino non è un testo XML valido"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ui_->Clear();
    std::filesystem::remove_all(folder_.File("WebCache"));  // the tree of the case before
    auto servizio = Albero(c.xml);
    auto g = Motore({servizio->url()});
    EXPECT_TRUE(g->primarie().empty());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0], c.messaggio);
  }
  // A service that is down stops the loading as a database that cannot be connected does.
  ui_->Clear();
  std::string spento;
  {
    ServizioFinto s;
    spento = s.url();
  }
  auto g = Motore({spento});
  EXPECT_TRUE(g->primarie().empty());
  ASSERT_EQ(ui_->messages().size(), 1u);
  EXPECT_EQ(ui_->messages()[0].rfind("Apertura listino fallita caricando AliasListino0\r\nconnessione web fallita", 0), 0u)
      << ui_->messages()[0];
}

// The JSON text without what the web format does not carry: tab translations, pictures, sheets,
// auxiliary filters, attributes and picture kinds.
std::string JsonWeb(const TGestore& g) {
  JsonLines j;
  g.ScriviGestJson(j);
  std::istringstream in(j.testo());
  std::string out, riga;
  bool traduzioniTab = false;
  for (std::string prec; std::getline(in, riga); prec = riga) {
    if (riga.starts_with("\"Descrizione\":")) traduzioniTab = true;
    if (traduzioniTab) {
      if (riga.starts_with("  },")) traduzioniTab = false;
      else if (!riga.starts_with("\"Descrizione\":")) continue;
    }
    for (const char* via : {"\"ha_foto\"", "\"ha_scheda\"", "\"filtroAux\"", "\"attributo\"", "\"NomeImmagine\""})
      if (riga.find(via) != std::string::npos) riga.clear();
    if (!riga.empty()) out += riga + "\n";
  }
  return out;
}

TEST_F(RipristinoWebTest, APublishedPriceListBrowsesAsTheFileOpenedDirectly) {
  const std::string file = Campione(600);
  Processo().containerMode = true;
  Processo().listinoAperto = "provider=sqlite;Database=" + file;
  TGestore diretto(true);
  diretto.ripristina_da_database();
  ServizioInProcesso servizio(file, 1);
  Processo().listinoAperto = servizio.url();
  TGestore web(true);
  web.ripristina_da_database();
  ASSERT_FALSE(diretto.primarie().empty());
  EXPECT_EQ(Descrivi(web), Descrivi(diretto));
  const std::string json = JsonWeb(diretto);
  EXPECT_GT(json.size(), 10000u);
  EXPECT_EQ(JsonWeb(web), json);
  // Every code's texts the format carries.
  for (size_t i = 0; i < diretto.primarie().size(); ++i) {
    const auto& a = diretto.primarie()[i]->codici().items();
    const auto& b = web.primarie()[i]->codici().items();
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
      for (int u = 1; u <= 5; ++u) EXPECT_EQ(a[k]->user(u), b[k]->user(u)) << a[k]->cod();
      for (int t = 1; t <= 10; ++t) EXPECT_EQ(a[k]->traduzione(t), b[k]->traduzione(t)) << a[k]->cod();
      EXPECT_EQ(a[k]->azioni(), b[k]->azioni());
    }
  }
}

}  // namespace
}  // namespace rovan::test
