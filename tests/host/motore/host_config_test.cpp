/*
 * Tests ConfigureHost, which reads an INI-style settings file into the singleton Host, and the
 * interfaces the host then hands out through get_InstanceByName. The fixture resets the Host
 * before and after every test, so values from one settings file never reach the next test. Write
 * stores each text as the same host.ini in a temporary folder, overwriting the previous one. The
 * tests cover how each section maps to host values and interface answers, the scene objects and
 * links, the error text for the first malformed entry (an empty string means success), loading the
 * library named under [Ravade], and the buffer handling of the C entry point.
 */
#include "host/motore/host_config.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>

#include "host/motore/motore_host.h"
#include "hostlink/ItfKalvor.h"
#include "tests/platform/scoped_env.h"
#include "tests/platform/temp_folder.h"

namespace kalvor {
namespace {

class HostConfigTest : public ::testing::Test {
 protected:
  // Resetting in both SetUp and TearDown keeps this suite from inheriting host state left by
  // earlier code and from leaving its own state to later suites.
  void SetUp() override { Host::Instance().Reset(); }
  void TearDown() override { Host::Instance().Reset(); }
  std::string Write(const std::string& text) {
    std::string file = folder_.File("host.ini");
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before ConfigureHost reads it.
    std::ofstream(file) << text;
    return file;
  }
  rovan::test::TempFolder folder_;
};

TEST_F(HostConfigTest, AppliesEverySection) {
  // Variable values carry a type tag: N: for a number, T: for a text, and P: for three
  // comma-separated numbers. Only the first '=' splits key from value, so the '=' and ';' inside
  // AliasListino stay in its text. Value tables are ';'-separated <number>:<label> pairs. A
  // [Commands] entry fixes the result of a command word. In [Refuse], 1 makes get_InstanceByName
  // reject that name and 0 leaves it available.
  std::string file = Write(
      "[Paths]\nBase=/opt/k\nDocRoot=/srv/doc\nIniFile=/opt/k/k.ini\n"
      "[Collection]\nName=Cucine\n"
      "[ValueTables]\nMenuX_pcf=60:Sessanta;90:Novanta\n"
      "[Variables]\nAliasListino=T:Provider=SQLite;Database=/d/a.sqlite\nCMP_CERCASUUSER=N:1.5\n"
      "base_0=P:1,2,3\n"
      "[Commands]\nrec_cmp=3\n"
      "[Refuse]\nIDMessage=1\nIStatus=0\n");
  // ConfigureHost reports success as an empty message.
  ASSERT_EQ(ConfigureHost(file), "");
  Host& h = Host::Instance();
  EXPECT_EQ(h.basePath(), "/opt/k");
  EXPECT_EQ(h.docRoot(), "/srv/doc");
  EXPECT_EQ(h.iniFile(), "/opt/k/k.ini");
  EXPECT_STREQ(h.Find("AliasListino")->valore.testo, "Provider=SQLite;Database=/d/a.sqlite");
  EXPECT_FLOAT_EQ(h.Find("CMP_CERCASUUSER")->valore.numero, 1.5f);
  // punto[2] is the third number of the P: triple 1,2,3.
  EXPECT_FLOAT_EQ(h.Find("base_0")->valore.punto[2], 3.0f);

  // Taking the address as rovan::TGetInstanceByName checks at compile time that the host's entry
  // point has the signature a plug-in expects.
  rovan::TGetInstanceByName get = &get_InstanceByName;
  void* obj = nullptr;
  // IDMessage=1 under [Refuse] makes the lookup answer -1, while IStatus=0 on the next line is
  // still served.
  EXPECT_EQ(get("IDMessage", &obj), -1);
  ASSERT_EQ(get("IStatus", &obj), 0);
  auto* status = static_cast<rovan::IStatus*>(obj);
  // rec_cmp answers the 3 configured under [Commands]; a command word not listed there, such as
  // esegui, answers 0.
  EXPECT_EQ(status->Comando("rec_cmp \"a\" \"b\""), 3);
  EXPECT_EQ(status->Comando("esegui X"), 0);
  status->Release();
  ASSERT_EQ(get("ICollezione", &obj), 0);
  auto* coll = static_cast<rovan::ICollezione*>(obj);
  EXPECT_STREQ(coll->NomeCollezione(), "Cucine");
  ASSERT_NE(coll->PrimaTabella(), nullptr);
  EXPECT_EQ(std::string(coll->PrimaTabella()->nome), "MenuX_pcf");
  // The table's entries form a list in file order: voci holds 60 and voci->next holds 90.
  EXPECT_FLOAT_EQ(coll->PrimaTabella()->voci->next->valore, 90.0f);
  coll->Release();
}

TEST_F(HostConfigTest, DescribesAScene) {
  // The definition file holds the %CODE% placeholder that rec_cmp replaces when it writes its
  // output at the end of this test.
  std::ofstream(folder_.File("def.txt")) << "ELEMENTO %CODE%\n";
  // Objects are numbered from 1, and Selection, Current, Free and Children refer to them by those
  // numbers. Object 3 has no Name, so it gets the default "Oggetto3". LinkEnd fields are
  // <mode>,<object>,<point>: "0,1," links object 1 with an empty point, and object 0 in "2,0,Q"
  // gives no object but keeps the point Q. Link=1,4 gives kind 1 with collection index 4, whose
  // name comes from [CollectionItems]. Own.* and Relative.* entries keep their file order.
  std::string file = Write(
      "[Definition]\nFile=" + folder_.File("def.txt") + "\n"
      "[Scene]\nObjects=3\nSelection=1, 3\nCurrent=2\nFree=3\n"
      "[Object.1]\nName=Base\nLink=0\nChildren=2\nVar.X=N:40\nOwn.B=T:bi\nOwn.A=N:1\nRelative.1=REL 1\n"
      "Relative.2=REL 2\n"
      "[Object.2]\nName=Anta\nFlags=0x800000\nLink=1,4\nLinkPoints=Sx,Dx\n"
      "[Object.3]\nLink=2\nLinkEnd1=0,1,\nLinkEnd2=2,0,Q\n"
      "[CollectionItems]\n4=Maniglia\n");
  ASSERT_EQ(ConfigureHost(file), "");
  void* obj = nullptr;
  ASSERT_EQ(get_InstanceByName("IStatus", &obj), 0);
  auto* status = static_cast<rovan::IStatus*>(obj);
  const rovan::TListaRec* sel = status->ListaCorrente();
  ASSERT_NE(sel, nullptr);
  ASSERT_NE(sel->next, nullptr);
  // ListaCorrente follows the Selection order "1, 3", so the second list item is object 3.
  auto* base = static_cast<rovan::TOggettoRec*>(sel->item);
  auto* third = static_cast<rovan::TOggettoRec*>(sel->next->item);
  // OggettoCorrente is the object named by Current=2.
  rovan::TOggettoRec* anta = status->OggettoCorrente();
  EXPECT_STREQ(*base->nome, "Base");
  EXPECT_STREQ(*third->nome, "Oggetto3");
  EXPECT_STREQ(*anta->nome, "Anta");
  // Flags accepts a hexadecimal value.
  EXPECT_EQ(anta->flags, 0x800000u);
  EXPECT_EQ(base->link->tipo, 0);
  EXPECT_EQ(anta->link->indiceCollezione, 4);
  EXPECT_EQ(third->link->tipo, 2);
  EXPECT_EQ(third->link->oggetto1, base);
  EXPECT_EQ(third->link->oggetto2, nullptr);
  EXPECT_STREQ(third->link->punto2, "Q");
  // variabili holds the Var.* entries and proprie the Own.* entries, with B ahead of A as written
  // in the file.
  EXPECT_FLOAT_EQ(static_cast<rovan::TVarRec*>(base->variabili->item)->valore.numero, 40.0f);
  EXPECT_STREQ(static_cast<rovan::TVarRec*>(base->proprie->item)->nome, "B");
  EXPECT_STREQ(static_cast<rovan::TVarRec*>(base->proprie->next->item)->nome, "A");

  // Children, free objects, point names, collection items and relative records through the interfaces.
  ASSERT_EQ(get_InstanceByName("ITopologiaUtils", &obj), 0);
  auto* topology = static_cast<rovan::ITopologiaUtils*>(obj);
  ASSERT_EQ(get_InstanceByName("ILinkFunction", &obj), 0);
  auto* links = static_cast<rovan::ILinkFunction*>(obj);
  ASSERT_EQ(get_InstanceByName("ICollezione", &obj), 0);
  auto* coll = static_cast<rovan::ICollezione*>(obj);
  rovan::TListaRec* children = topology->Figli(base);
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(children->item, anta);
  rovan::TListaRec* loose = topology->OggettiLiberi();
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->item, third);
  char p1[64], p2[64];
  // NomiPunti copies the two LinkPoints names into the caller's buffers.
  topology->NomiPunti(anta->link->topologia, p1, p2);
  EXPECT_STREQ(p1, "Sx");
  EXPECT_STREQ(p2, "Dx");
  EXPECT_STREQ(links->NomeElemento(coll->Elemento(4)), "Maniglia");
  // The lists built by Figli and OggettiLiberi are handed back through RilasciaLista.
  links->RilasciaLista(children, 0);
  links->RilasciaLista(loose, 0);
  ASSERT_EQ(get_InstanceByName("IRecRelativo", &obj), 0);
  auto* relative = static_cast<rovan::IRecRelativo*>(obj);
  ASSERT_EQ(get_InstanceByName("IStringList", &obj), 0);
  auto* lines = static_cast<rovan::IStringList*>(obj);
  // Riempi fills the list with the object's Relative.N lines; with two entries, Item(1) is the
  // second one, so indexing starts at 0.
  relative->Riempi(base, lines);
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_STREQ(lines->Item(1), "REL 2");

  // Without a [Commands] entry, rec_cmp answers 0. It writes the file named by its first argument
  // from the definition text, with %CODE% replaced by the second argument, here K9.
  EXPECT_EQ(status->Comando(("rec_cmp \"" + folder_.File("o.cmp") + "\" \"K9\"").c_str()), 0);
  EXPECT_EQ(rovan::test::ReadFile(folder_.File("o.cmp")), "ELEMENTO K9\n");
  // Each interface obtained above is released once.
  for (rovan::IUnknownRovan* itf : std::initializer_list<rovan::IUnknownRovan*>{
           status, topology, links, coll, relative, lines})
    itf->Release();
}

TEST_F(HostConfigTest, ReportsTheFirstMalformedEntry) {
  // Each case is a separate settings file holding one malformed entry, and the message names the
  // section and key. LinkEnd1=0,1 fails while "0,1," in the scene test is accepted, so all three
  // fields must be present even when the point is empty.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[Variables]\nX=Q:1\n", "variable X: expected N:, T: or P:"},
      {"[Variables]\nX=N:abc\n", "variable X: not a number"},
      {"[Variables]\nX=P:1,2\n", "variable X: expected three numbers"},
      {"[ValueTables]\nT=60\n", "value table T: expected <number>:<label>"},
      {"[Commands]\nrec_cmp=yes\n", "command rec_cmp: expected an integer result"},
      {"[Scene]\nObjects=many\n", "scene: Objects expects a number of objects"},
      {"[Scene]\nObjects=1\nSelection=1,2\n", "scene: Selection: no object 2"},
      {"[Scene]\nObjects=1\nCurrent=1,1\n", "scene: Current names one object"},
      {"[Scene]\nObjects=1\n[Object.1]\nFlags=x\n", "object 1: Flags expects an integer"},
      {"[Scene]\nObjects=1\n[Object.1]\nChildren=0\n", "object 1: Children: no object 0"},
      {"[Scene]\nObjects=1\n[Object.1]\nLink=1,a\n", "object 1: Link expects <kind>[,<collection index>]"},
      {"[Scene]\nObjects=1\n[Object.1]\nLink=1\nLinkPoints=a\n", "object 1: LinkPoints expects <name>,<name>"},
      {"[Scene]\nObjects=1\n[Object.1]\nLink=2\nLinkEnd1=0,1\n",
       "object 1: LinkEnd1: expected <mode>,<object>,<point>"},
      {"[Scene]\nObjects=1\n[Object.1]\nVar.X=Q:1\n", "object 1 variable X: expected N:, T: or P:"},
      {"[CollectionItems]\nuno=Maniglia\n", "collection item uno: expected a number"},
      {"[Definition]\nFile=/no/such/file\n", "definition: cannot read /no/such/file"},
  };
  // Streaming c.text prints the offending input when a case fails.
  for (const Case& c : cases) EXPECT_EQ(ConfigureHost(Write(c.text)), c.error) << c.text;
  // A settings file that does not exist is reported with its path.
  EXPECT_EQ(ConfigureHost(folder_.File("missing.ini")), "no such file: " + folder_.File("missing.ini"));
}

// The generic-price library named by the settings file stays in the process, where a plug-in finds it by
// its name, and reads the data file named there.
TEST_F(HostConfigTest, LoadsTheGenericPriceLibraryForTheProcess) {
  const std::string dati = folder_.File("prezzi.txt");
  // RAVADE_DATI starts unset, so the check at the end of this test shows that ConfigureHost set
  // it.
  const rovan::test::ScopedEnv ripristina("RAVADE_DATI", nullptr);  // as before the test, afterwards
  // rfind with position 0 only matches at the start, so this checks that the message begins with
  // the load error.
  EXPECT_EQ(ConfigureHost(Write("[Ravade]\nLibrary=" + folder_.File("nessuna.so") + "\n")).rfind("ravade: cannot load ", 0), 0u);
  // RTLD_NOLOAD only looks for a library that is already loaded; the failed attempt must not have
  // left it in the process.
  EXPECT_EQ(dlopen("libRodedovaRavade.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
  // RAVADE_LIBRARY is a string macro joined to the neighbouring literals by literal concatenation.
  ASSERT_EQ(ConfigureHost(Write("[Ravade]\nLibrary=" RAVADE_LIBRARY "\nData=" + dati + "\n")), "");
  void* h = dlopen("libRodedovaRavade.so", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(h, nullptr);
  // A successful RTLD_NOLOAD lookup still takes a reference, which dlclose gives back.
  if (h != nullptr) dlclose(h);
  EXPECT_STREQ(std::getenv("RAVADE_DATI"), dati.c_str());
}

// The entry point for hosts written in C: the same reader, its outcome as a code and a text in the
// caller's buffer.
TEST_F(HostConfigTest, CEntryPointReportsInTheCallersBuffer) {
  // %BASE% is stored as written, without expansion, as the last check of this test shows.
  const std::string good = Write("[Variables]\nAliasListino=T:provider=sqlite;Database=%BASE%/a.sqlite\n");
  const std::string missing = folder_.File("missing.ini");
  struct Case {
    std::string file;
    int32_t size;  // of the buffer handed in
    int32_t result;
    std::string error;  // what the buffer holds afterwards
  } cases[] = {
      {good, 64, 0, ""},
      {missing, 256, -1, "no such file: " + missing},
      {missing, 8, -1, "no such"},  // cut to the buffer, still terminated
      {missing, 1, -1, ""},
      {missing, 0, -1, "untouched"},
  };
  for (const Case& c : cases) {
    // The buffer reads "untouched" up to the terminator at index 9 and is padded with 'x' to 300
    // bytes. Every size handed in is within bounds, and a copy that left out its terminator would
    // run into the padding. With size 8 the message is cut to the 7 characters "no such" plus the
    // terminator. Size 1 leaves only a terminator, and size 0 leaves the buffer untouched.
    std::string buffer = "untouched";
    buffer.resize(300, 'x');
    buffer[9] = '\0';
    EXPECT_EQ(kalvor_configure_host(c.file.c_str(), buffer.data(), c.size), c.result) << c.file << " " << c.size;
    EXPECT_EQ(std::string(buffer.c_str()), c.error) << c.file << " " << c.size;
  }
  // With a null buffer only the result code is reported.
  EXPECT_EQ(kalvor_configure_host(missing.c_str(), nullptr, 10), -1);  // no buffer: only the code
  EXPECT_EQ(kalvor_configure_host(nullptr, nullptr, 0), -1);
  // The failing calls after the good case did not undo its configuration, so AliasListino is still
  // set.
  ASSERT_NE(Host::Instance().Find("AliasListino"), nullptr);
  EXPECT_STREQ(Host::Instance().Find("AliasListino")->valore.testo, "provider=sqlite;Database=%BASE%/a.sqlite");
}

}  // namespace
}  // namespace kalvor
