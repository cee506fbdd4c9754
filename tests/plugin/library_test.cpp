/*
 * Checks the plug-in's exported entry points through the PluginTest fixture.
 * RovanGetInstanceByName hands out IRovan, IRovanEvent and IRovanContainer objects by name. The
 * process-wide state from Processo() records container mode, the primary and last containers, the
 * object-library slots and the opened price list. ui_ records the messages and events shown
 * through the user-interface services, so tests clear it before the calls whose messages they
 * check. Order matters: asking for "IRovan" turns on container mode for containers made
 * afterwards, and ScaricaLibreria is followed by CaricaLibreria before the test ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gestore.h"
#include "hostlink/ItfRovan.h"
#include "hostlink/password.h"
#include "hostlink/process_state.h"
#include "plugin/rovan_container.h"
#include "plugin/rovan_object.h"
#include "storage/dm_main.h"
#include "plugin_fixture.h"

namespace rovan {
namespace {

using LibraryTest = PluginTest;

// Names compare case-sensitively. "IRovan" takes the suffixes .1 and .ID but not .2.
// "IRovanContainer" takes versions up to 7 (".07" counts as 7) and rejects 8 and 12, yet a
// non-numeric ".x" or a "_3" suffix is accepted. Every failure returns -1.
TEST_F(LibraryTest, NamesAndContainerVersions) {
  struct Case {
    const char* name;
    int32_t result;
  } cases[] = {
      {"IRovan", 0},           {"IRovan.1", 0},          {"IRovan.ID", 0},          {"IRovanEvent", 0},
      {"irovan", -1},          {"IRovan.2", -1},         {"", -1},                  {"XIRovanContainer", -1},
      {"IRovanContainer", 0},  {"IRovanContainer.7", 0}, {"IRovanContainer.07", 0}, {"IRovanContainer.8", -1},
      {"IRovanContainer.12", -1}, {"IRovanContainer.x", 0}, {"IRovanContainer_3", 0},
  };
  for (const Case& c : cases) {
    // Starting obj at a non-null value proves that a failure writes null instead of leaving obj as
    // it was.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(RovanGetInstanceByName(c.name, &obj), c.result) << c.name;
    EXPECT_EQ(obj == nullptr, c.result != 0) << c.name;
    if (std::string(c.name).rfind("IRovanContainer", 0) == 0 && obj != nullptr)
      static_cast<IRovanContainer*>(obj)->Release();
  }
}

// "IRovan.1" leaves container mode off, so the container made then is only recorded as last. After
// "IRovan", each new container holds an extra library reference, and primary follows the newest
// one. A container made earlier keeps only the caller's reference.
TEST_F(LibraryTest, ContainerModeDecidesThePrimaryContainer) {
  ProcessState& p = Processo();
  auto* old = Get<IRovan>("IRovan.1");
  ASSERT_NE(old, nullptr);
  EXPECT_FALSE(p.containerMode);
  auto* before = Get<IRovanContainer>("IRovanContainer.1");
  EXPECT_EQ(p.primary, nullptr);
  EXPECT_EQ(p.last, before);
  // An old host gets the obsolete behaviour of forwarded operations.
  char a[] = "A", b[] = "B", c[] = "C";
  // Before container mode, getOggetto shows "getOggetto Obsoleta" with the caption "Rovan" and
  // returns 0.
  EXPECT_EQ(old->getOggetto(a, b, c), 0);
  EXPECT_EQ(ui_->messages(), std::vector<std::string>{"getOggetto Obsoleta"});
  EXPECT_EQ(ui_->events().front().caption, "Rovan");

  // Asking for "IRovan" later does not make the existing container primary; the next one is.
  Get<IRovan>("IRovan");
  EXPECT_TRUE(p.containerMode);
  EXPECT_EQ(p.primary, nullptr);
  auto* first = Get<IRovanContainer>("IRovanContainer.2");
  auto* second = Get<IRovanContainer>("IRovanContainer.2");
  EXPECT_NE(first, second);
  EXPECT_EQ(p.primary, second);
  EXPECT_EQ(p.last, second);
  // Primary containers hold one extra reference for the library's lifetime.
  EXPECT_EQ(first->AddRef(), 3);
  EXPECT_EQ(first->Release(), 2);
  // before was made outside container mode, so it holds only the caller's reference: AddRef gives
  // 2.
  EXPECT_EQ(before->AddRef(), 2);
  EXPECT_EQ(before->Release(), 1);

  // Forwarded now: no message.
  ui_->Clear();
  EXPECT_EQ(old->getOggetto(a, b, c), 0);
  EXPECT_TRUE(ui_->messages().empty());

  // Destroying before leaves last unchanged, because last already points to second.
  EXPECT_EQ(before->Release(), 0);
  EXPECT_EQ(p.last, second);
  // After the caller's Release, first and second each keep 1 reference: the library's.
  EXPECT_EQ(first->Release(), 1);
  EXPECT_EQ(second->Release(), 1);
}

// When the container recorded as last loses its final reference, last is reset to null.
TEST_F(LibraryTest, LastContainerIsForgottenWhenDestroyed) {
  auto* c = Get<IRovanContainer>("IRovanContainer");
  EXPECT_EQ(Processo().last, c);
  EXPECT_EQ(c->Release(), 0);
  EXPECT_EQ(Processo().last, nullptr);
}

// Each obsolete call shows exactly one message named after it and returns 0. ImportaDati and
// creaCompostoRovan are the exceptions and return 1. Clearing ui_ before each call makes the
// message list hold only that call's message.
TEST_F(LibraryTest, ObsoleteOperationsShowTheirMessageAndReturnTheirValue) {
  auto* r = Get<IRovan>("IRovan.ID");
  char s[] = "x";
  struct Case {
    const char* message;
    int32_t expected;
    std::function<int32_t()> call;
  } cases[] = {
      {"apriListinoString Obsoleta", 0, [&] { return r->apriListino("lis"); }},
      {"getCompostoDB Obsoleta", 0, [&] { return r->getCompostoDB("c", "p"); }},
      {"findCmpName Obsoleta", 0, [&] { return r->findCmpName("c"); }},
      {"queryListino Obsoleta", 0, [&] { return r->queryListino("c", "m", "f", s); }},
      {"getImmagineDB Obsoleta", 0, [&] { return r->getImmagineDB(s, s); }},
      {"TRovanObject.getAzioni Obsoleta", 0, [&] { return r->getAzioni(s, s, s); }},
      {"TRovanObject.ImportaDati Obsoleta", 1, [&] { return r->ImportaDati(s); }},
      {"TRovanObject.getImmagineDB_bmp Obsoleta", 0, [&] { return r->getImmagineDB_bmp(s, s, 1, 1); }},
      {"creaCompostoRovan Obsoleta", 1, [&] { return r->creaCompostoRovan(s, s, s, s, s, s, s); }},
      {"eliminaCompostoRovan Obsoleta", 0, [&] { return r->eliminaCompostoRovan(s, s); }},
      {"TRovanObject.getSchedaTecnica Obsoleta", 0, [&] { return r->getSchedaTecnica("c", s); }},
      {"getFoto Obsoleta", 0, [&] { return r->getFoto("c", s); }},
      {"impostaFiltroRovan Obsoleta", 0, [&] { return r->impostaFiltroRovan(s, s); }},
      {"creaCompostoRovanFiltro Obsoleta", 0, [&] { return r->creaCompostoRovanFiltro(s, s, s, s, s, s, s, s); }},
      {"getOggetto Obsoleta", 0, [&] { return r->getOggetto(s, s, s); }},
  };
  for (const Case& c : cases) {
    ui_->Clear();
    EXPECT_EQ(c.call(), c.expected) << c.message;
    EXPECT_EQ(ui_->messages(), std::vector<std::string>{c.message});
  }
  // Operations that just answer.
  ui_->Clear();
  // scheda and foto start at 7 to show that ha_schedaofoto leaves both outputs untouched.
  int32_t scheda = 7, foto = 7;
  EXPECT_EQ(r->ha_schedaofoto("c", &scheda, &foto), 0);
  EXPECT_EQ(scheda, 7);
  EXPECT_EQ(foto, 7);
  EXPECT_EQ(r->IsRovanVisible(), 0);
  EXPECT_EQ(r->insCaratteristicaRovan(s, s, s, s, s), 0);
  EXPECT_EQ(r->PosizionaCod("c"), 0);
  EXPECT_EQ(r->FindCodici("*", 0), nullptr);
  EXPECT_EQ(r->SettaParametroGlb("a", "b"), 0);
  // Reports 13, the same VersionId the container gives.
  EXPECT_EQ(r->VersionId(), 13);
  EXPECT_TRUE(ui_->messages().empty());
}

// createRovan2 and createRovan(nullptr) return 1 only when the created flag was clear, and then
// set it. destroyRovan returns 1 only when the flag was set, and then clears it.
TEST_F(LibraryTest, CreateAndDestroyToggleTheCreatedFlag) {
  auto* r = Get<IRovan>("IRovan");
  EXPECT_EQ(r->createRovan2(), 1);
  EXPECT_EQ(r->createRovan2(), 0);
  EXPECT_EQ(r->createRovan(nullptr), 0);
  EXPECT_EQ(r->destroyRovan(), 1);
  EXPECT_EQ(r->destroyRovan(), 0);
  EXPECT_EQ(r->createRovan(nullptr), 1);
  EXPECT_EQ(r->createRovan2(), 0);
}

// showCdc, showCpreconf and showRovanLess each post one "editor" event. destroyRovan then posts
// "destroy-editor" last.
TEST_F(LibraryTest, EditorOpensThroughTheUserInterfaceServices) {
  auto* r = Get<IRovan>("IRovan");
  EXPECT_EQ(r->showCdc(), 1);
  EXPECT_EQ(r->showCpreconf(0), 1);
  r->showRovanLess();
  int editors = 0;
  for (const auto& e : ui_->events()) editors += e.kind == "editor";
  EXPECT_EQ(editors, 3);
  r->destroyRovan();
  EXPECT_EQ(ui_->events().back().kind, "destroy-editor");
}

// Twelve connections are added. Each call returns 1, yet the last slot holds lib10, so the twelfth
// text is not stored there.
TEST_F(LibraryTest, ObjectLibraryConnections) {
  auto* r = Get<IRovan>("IRovan");
  auto& slots = Processo().objectLibraries;
  for (int i = 0; i < 12; ++i) {
    std::string text = "Data Source=lib" + std::to_string(i) + ".db";
    EXPECT_EQ(r->AggiungiConnessioneFendrix(text.data()), 1);
  }
  EXPECT_EQ(slots.front(), "Data Source=lib0.db");
  EXPECT_EQ(slots.back(), "Data Source=lib10.db");
  // The password treatment is applied on the way in.
  char clear[] = "clear";
  // The lower-case word "clear" empties every slot, so the next connection lands in slot 0.
  EXPECT_EQ(r->AggiungiConnessioneFendrix(clear), 1);
  for (const auto& s : slots) EXPECT_TRUE(s.empty());
  char withPassword[] = "Data Source=x;password=*abc*";
  r->AggiungiConnessioneFendrix(withPassword);
  // A "password=*...*" value is rewritten as "Password=" with a treated value, so the stored text
  // differs from the given one.
  EXPECT_EQ(slots[0].rfind("Data Source=x;Password=", 0), 0u);
  EXPECT_NE(slots[0], "Data Source=x;Password=*abc*");
  // "Clear" is not the reset word.
  char notClear[] = "Clear";
  // "Clear" is stored as an ordinary connection, in slot 1 after slot 0.
  r->AggiungiConnessioneFendrix(notClear);
  EXPECT_EQ(slots[1], "Clear");
}

// A price list opened through IRovan.apriListino gets the password treatment of one the host names, before
// the engine hands its connection to the driver.
TEST_F(LibraryTest, OpenedPriceListHasItsPasswordDecoded) {
  // Both forms are checked: PASSWORDCR2 scrambled with 2, and password=*...* scrambled with 1.
  // Each must come out as "Password=segreta9" both in listinoAperto and in the connection string
  // of the engine's single DM. The provider name is unknown and apriListino returns 0, yet the
  // engine still counts one price list.
  auto* r = Get<IRovan>("IRovan");
  auto* c = static_cast<TRovanContainer*>(Get<IRovanContainer>("IRovanContainer.7"));
  const std::string base = "Provider=NoSuchProvider;Data Source=/nonexistent/listino.mdb;";
  const std::string opened[] = {
      base + "PASSWORDCR2=" + ScramblePassword("segreta9", 2) + ";User ID=sa",
      base + "password=*" + ScramblePassword("segreta9", 1) + "*;User ID=sa",
  };
  for (const std::string& text : opened) {
    std::string nome = text;
    EXPECT_EQ(r->apriListino(nome.data()), 0);
    EXPECT_EQ(Processo().listinoAperto, base + "Password=segreta9;User ID=sa") << text;
    ASSERT_NE(c->gestore(), nullptr);
    ASSERT_EQ(c->gestore()->ContaListini(), 1);
    EXPECT_EQ(c->gestore()->GetDMMain(0)->GetConnectionString(), base + "Password=segreta9;User ID=sa") << text;
    c->SalvataggioStrutturaRovan();  // the next apriListino makes a new engine
  }
  // Releases the reference Get handed out for the container.
  c->Release();
}

// A sink written as the host would: counts references and records notifications.
struct RecordingSink : IRovanEventSink {
  HRESULT ROVAN_STDCALL QueryInterface(const TGUID*, void**) override { return E_NOINTERFACE; }
  int32_t ROVAN_STDCALL AddRef() override { return ++refs; }
  int32_t ROVAN_STDCALL Release() override { return --refs; }
  void ROVAN_STDCALL OnNotifica(int32_t type, const char* msg) override {
    events.emplace_back(type, msg);
  }
  // Starts at 1: the test's own reference.
  int32_t refs = 1;
  std::vector<std::pair<int32_t, std::string>> events;
};

// SetSink AddRefs the new sink and Releases the old one, and SetSink(nullptr) releases the old one
// without replacing it. RiempiRicercaK4 notifies the current sink with type 2 and its text. With
// no sink it does nothing. So a receives only "ricerca" and b only "altra".
TEST_F(LibraryTest, EventSinkIsCountedAndNotified) {
  auto* r = Get<IRovan>("IRovan");
  auto* ev = Get<IRovanEvent>("IRovanEvent");
  RecordingSink a, b;
  r->RiempiRicercaK4("before");  // no sink: nothing happens
  ev->SetSink(&a);
  EXPECT_EQ(a.refs, 2);
  EXPECT_EQ(r->RiempiRicercaK4("ricerca"), 0);
  ev->SetSink(&b);
  EXPECT_EQ(a.refs, 1);
  EXPECT_EQ(b.refs, 2);
  r->RiempiRicercaK4("altra");
  ev->SetSink(nullptr);
  EXPECT_EQ(b.refs, 1);
  r->RiempiRicercaK4("after");
  ASSERT_EQ(a.events.size(), 1u);
  EXPECT_EQ(a.events[0], std::make_pair(2, std::string("ricerca")));
  ASSERT_EQ(b.events.size(), 1u);
  EXPECT_EQ(b.events[0].second, "altra");
}

// ScaricaLibreria releases the sink (refs back to 1), turns container mode off and empties the
// object-library slots. Until CaricaLibreria reloads the library, RovanGetInstanceByName fails
// with a null object.
TEST_F(LibraryTest, UnloadReleasesTheSinkAndForgetsProcessValues) {
  auto* ev = Get<IRovanEvent>("IRovanEvent");
  RecordingSink sink;
  ev->SetSink(&sink);
  Get<IRovan>("IRovan");
  char text[] = "Data Source=a";
  // Fills slot 0 so the unload can be seen emptying it.
  RovanObject().AggiungiConnessioneFendrix(text);
  ScaricaLibreria();
  EXPECT_EQ(sink.refs, 1);
  EXPECT_FALSE(Processo().containerMode);
  EXPECT_TRUE(Processo().objectLibraries[0].empty());
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(RovanGetInstanceByName("IRovan", &obj), -1);
  EXPECT_EQ(obj, nullptr);
  CaricaLibreria();
}

// Without an engine, the lookups return null or 0, while SetIdLingua returns 1.
// SettaMassimoRicerca stores its value in the process state. Mod_LeggiErrore copies m_mod_errore
// into the buffer and returns 1.
TEST_F(LibraryTest, ContainerOperationsWithoutEngine) {
  auto* c = Get<IRovanContainer>("IRovanContainer.3");
  EXPECT_EQ(c->VersionId(), 13);
  // Until the host asks for the tree there is no engine: the operations that need it answer their failure value.
  EXPECT_EQ(c->GetRovanCodici(0, -1), nullptr);
  EXPECT_EQ(c->FindCodici("*", 0), nullptr);
  EXPECT_EQ(c->GetRovanTreeJson(), nullptr);
  EXPECT_EQ(c->HoAlmenoUnRovanCodici(0, -1), 0);
  char codice[16] = "x", azioni[16] = "";
  EXPECT_EQ(c->getAzioni(codice, azioni), 0);
  EXPECT_EQ(c->GetNumLingue(0), 0);
  EXPECT_EQ(c->SetIdLingua(0, 2), 1);
  c->SettaMassimoRicerca(25);
  EXPECT_EQ(Processo().massimoRicerca, 25);
  static_cast<TRovanContainer*>(c)->m_mod_errore = "Codice gia presente";
  char buf[64] = "";
  EXPECT_EQ(c->Mod_LeggiErrore(buf), 1);
  EXPECT_STREQ(buf, "Codice gia presente");
  c->Release();
}

}  // namespace
}  // namespace rovan
