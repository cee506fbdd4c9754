/*
 * Tests ImportaTuttoUTF8, which reads a separator-delimited text of item records and writes them
 * into a price list, taking objects and pictures by version from folders beside the text and
 * logging to rovan.log there. Its result counts the items inserted: "+Cod" records for existing
 * items add only their objects and pictures, while "-Cod" records delete and count nothing. A
 * value that is not a number throws and ends the import with the earlier items whole. Other tests
 * cover pictures by version through repeated export and import, descriptions taken from the
 * management library, and a spawned "rovan import" killed at random moments, which must leave only
 * whole items behind.
 */
#include "exchange/bulk_import.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "exchange/bulk_export.h"
#include "host/motore/motore_host.h"
#include "storage/listino_campione.h"
#include "tests/exchange/exchange_fixture.h"

// Passed to posix_spawn so the child process gets this process's environment.
extern char** environ;

namespace rovan::test {
namespace {

using BulkImportTest = ExchangeTest;

// Characteristic 2 with value 21, so that a "Legame=2|21" line refers to rows that exist.
const std::vector<std::string> kColoreRosso = {
    "insert into caratt (Codice, Descrizione, Gruppo) values (2, 'Colore', 1)",
    "insert into valori (Codice, Descrizione, Caratt, Ordine) values (21, 'Rosso', 2, 1)"};

TEST_F(BulkImportTest, RecordsWriteDeleteAndSkipAsTheirKeysSay) {
  std::vector<std::string> sql = kColoreRosso;
  // OLD is an existing item with a link, an ordering row and auxiliary data; GONE is the item the
  // later "-Cod" import removes.
  sql.insert(sql.end(), {"insert into composti (Codice, Modello, DescrEstesa) values ('OLD', '_', 'vecchia'), "
                         "('GONE', '_', 'x')",
                         "insert into legami (Codice, Modello, CodCaratt, CodValori) values ('OLD', '_', 1, 1), "
                         "('GONE', '_', 1, 1)",
                         "insert into OrdineCodici (ValPri, ValSec, Codice, Ordine) values (1, 1, 'OLD', 9)",
                         "insert into infaus (Codice, Modello, User1) values ('OLD', '_', 'keep')"});
  auto dm = ListinoVersione(20, sql);
  const std::string file = TestoImportazione(
      "in", {bulk::kSeparatore, "Progr=1", "+Cod=OLD", "DesEstes=nuova;", "*=*", "User1=changed", "Legame=2|21",
             "Ordine=1#21#3|", "Oggetto=1_manuale.txt", "ImmVersione=1_ROSSO.jpg", "Composto=", "X",
             bulk::kSeparatore, "Progr=2", "+Cod=NEW'Q", "DesEstes=base;second", "Filtro=  F  ", "*=*",
             "prezzo=12.5", "SchedaTecnica=lnk:http://s", "Legame=2|21",
             "OrdineTesto=Primaria#Primario#Colore#Sconosciuto#3|Primaria#Primario#Colore#Rosso#5|",
             "Ordine=21#1#7|", "Composto=", "riga 1", "", "riga 2", bulk::kSeparatore, "Progr=3", "+Cod=LANG",
             "DesEstes=only;", "*=*", bulk::kSeparatore});
  FileConCartelle("in/oggetti/1_manuale.txt", "istruzioni");
  FileConCartelle("in/ImmVersione/1_ROSSO.jpg", "\xFF\xD8");

  // With language 1, NEW'Q takes the second part "second" of its description. The result is 2
  // because OLD already exists, leaving only NEW'Q and LANG as inserted items.
  EXPECT_EQ(ImportaTuttoUTF8(*dm, file, 1, false, true), 2);
  EXPECT_EQ(dm->TotaleImportati, 2);
  // The progress window: the file's bytes, and per item its number among the expected ones.
  std::vector<std::string> testi;
  for (const RecordingUi::Event& e : ui_->events()) {
    if (e.kind == "progress-open") testi.push_back(e.text + " " + std::to_string(e.value));
    if (e.kind == "progress-caption" && e.text.find("Tempo") != std::string::npos) testi.push_back(e.text);
  }
  // The progress window opens with the file's size in bytes, and each of the three records gets a
  // caption "n/3".
  EXPECT_EQ(testi, (std::vector<std::string>{
                       "Caricamento file composti " + std::to_string(std::filesystem::file_size(file)),
                       "1/3   Tempo restante :00:00:00", "2/3   Tempo restante :00:00:00",
                       "3/3   Tempo restante :00:00:00"}));
  // Log lines end with CRLF.
  EXPECT_EQ(ReadFile(folder_.File("in/rovan.log")).find("Inserimento codice : NEW'Q\r\n") != std::string::npos, true);
  // An existing item is left as it was, but its object and picture by version are written.
  EXPECT_EQ(Valore(*dm, "select DescrEstesa from composti where Codice='OLD'"), "vecchia");
  EXPECT_EQ(Valore(*dm, "select group_concat(CodCaratt || '|' || CodValori) from legami where Codice='OLD'"), "1|1");
  EXPECT_EQ(Valore(*dm, "select group_concat(Ordine) from OrdineCodici where Codice='OLD'"), "9");
  EXPECT_EQ(Valore(*dm, "select User1 from infaus where Codice='OLD'"), "keep");
  EXPECT_EQ(Valore(*dm, "select NomeOggetto || TipoOggetto || Oggetto from oggetti where Codice='OLD'"),
            "manuale.txtistruzioni");
  EXPECT_EQ(Valore(*dm, "select Versione || TipoImmagine from immagini where Codice='OLD'"), "ROSSO.jpg");
  // A new item: the second part of its description, its trimmed filter, auxiliary data, links, ordering
  // (the unknown value adds no row) and its script without the empty line.
  EXPECT_EQ(Valore(*dm, "select DescrEstesa || '|' || Filtro || '|' || Modello from composti where Codice='NEW''Q'"),
            "second|F|_");
  EXPECT_EQ(Valore(*dm, "select Prezzo || '|' || SchedaTecnica || '|' || TipoSchedaTecnica from infaus where "
                        "Codice='NEW''Q'"),
            "12.5|http://s|lnk");
  EXPECT_EQ(Valore(*dm, "select group_concat(CodCaratt || '|' || CodValori) from legami where Codice='NEW''Q'"), "2|21");
  // OrdineTesto resolves names to the row 1#21#5, and the "Ordine=" line adds 21#1#7.
  EXPECT_EQ(Valore(*dm, "select group_concat(ValPri || '#' || ValSec || '#' || Ordine, ' ') from (select * from "
                        "OrdineCodici where Codice='NEW''Q' order by Ordine)"),
            "1#21#5 21#1#7");
  // Each kept line of the script ends with CRLF.
  EXPECT_EQ(Valore(*dm, "select CmpBlob from composti where Codice='NEW''Q'"), "riga 1\r\nriga 2\r\n");
  // The infcomp row is written with an empty Azioni, so the concatenation gives just the model.
  EXPECT_EQ(Valore(*dm, "select Modello || Azioni from infcomp where Codice='NEW''Q'"), "_");
  // Language 1 with an empty second part takes the first.
  EXPECT_EQ(Valore(*dm, "select DescrEstesa from composti where Codice='LANG'"), "only");
  // "-Cod" deletes, and writes nothing else.
  EXPECT_EQ(ImportaTuttoUTF8(*dm, TestoImportazione("in", {bulk::kSeparatore, "-Cod=GONE", "*=*", "Nota=x",
                                                           bulk::kSeparatore}),
                             0, false, false),
            0);
  EXPECT_EQ(Conta(*dm, "infaus", "Codice='GONE'"), 0);
  EXPECT_EQ(Conta(*dm, "composti", "Codice='GONE'"), 0);
  EXPECT_EQ(Conta(*dm, "legami", "Codice='GONE'"), 0);
  const std::string log = ReadFile(folder_.File("in/rovan.log"));
  // The log also keeps the lines of this second import.
  for (const char* riga : {"Importazione file : ", "Cancellazione codice : GONE",
                           "Fine inserimento ora : "})
    EXPECT_NE(log.find(riga), std::string::npos) << riga;
}

// Item B fails at its second link, after its first link and its note: nothing of B remains, A
// stays whole, and C is never reached.
TEST_F(BulkImportTest, LegameThatIsNotANumberEndsTheImportKeepingEarlierItemsWhole) {
  auto dm = ListinoVersione(20, kColoreRosso);
  const std::string file = TestoImportazione(
      "in", {bulk::kSeparatore, "+Cod=A", "*=*", "Legame=2|21", "Nota=a", "Composto=", "SA", bulk::kSeparatore,
             "+Cod=B", "*=*", "Nota=b", "Legame=2|21", "Legame=2|rosso", "Composto=", "SB", bulk::kSeparatore,
             "+Cod=C", "*=*", bulk::kSeparatore});
  try {
    ImportaTuttoUTF8(*dm, file, 0, false, false);
    ADD_FAILURE() << "the import went on";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Legame=2|rosso: 'rosso' is not a valid integer value");
  }
  // Only A reached composti.
  EXPECT_EQ(Valore(*dm, "select group_concat(Codice) from composti"), "A");
  for (const char* tabella : {"legami", "infaus", "infcomp"}) {
    EXPECT_EQ(Conta(*dm, tabella, "Codice='A'"), 1) << tabella;
    EXPECT_EQ(Conta(*dm, tabella, "Codice<>'A'"), 0) << tabella;
  }
  EXPECT_EQ(Valore(*dm, "select CmpBlob from composti where Codice='A'"), "SA\r\n");
}

TEST_F(BulkImportTest, PicturesByVersionKeepOneDotThroughExportsAndImports) {
  auto dm = ListinoVersione(20, {"insert into composti (Codice, Modello) values ('A100', '_')"});
  // The object path climbs two folders up to a file written outside the import folder.
  std::string file = TestoImportazione("g0", {bulk::kSeparatore, "+Cod=A100", "*=*", "ImmVersione=A100_ROSSO.jpg",
                                              "Oggetto=../../evil_x.txt", bulk::kSeparatore});
  FileConCartelle("g0/ImmVersione/A100_ROSSO.jpg", "\xFF\xD8 picture");
  WriteFile(folder_.File("evil_x.txt"), "outside the folder");
  // Round 1 imports from g0 and exports to g1; round 2 imports g1's export of the same item and
  // exports to g2, so a second dot added by either step would show in the checks.
  for (int giro = 1; giro <= 2; ++giro) {
    SCOPED_TRACE(giro);
    ImportaTuttoUTF8(*dm, file, 0, false, false);
    EXPECT_EQ(Valore(*dm, "select Versione || '|' || TipoImmagine from immagini"), "ROSSO|.jpg");
    EXPECT_EQ(Conta(*dm, "oggetti"), 0);  // the object named outside its folder is not read
    const std::string dir = folder_.File("g" + std::to_string(giro));
    EsportaTuttoUTF8(*dm, dir, tsNESSUNA, false, false, true, nullptr);
    file = dir + "/TuttoLis.txt";
    EXPECT_EQ(ConChiave(Righe(file), "ImmVersione"), std::vector<std::string>{"ImmVersione=A100_ROSSO.jpg"});
    EXPECT_EQ(ReadFile(dir + "/ImmVersione/A100_ROSSO.jpg"), "\xFF\xD8 picture");
  }
}

TEST_F(BulkImportTest, DescriptionsFromTheManagementSystemWhereItHasThem) {
  const std::string dati = folder_.File("gestionale.txt");
  // Tab-separated rows read through GESTIONALE_DATI: A has a description of its own, while N has
  // only NODESC.
  WriteFile(dati, "A\t\tDa gestionale\nN\t\tNODESC\n");
  ScopedEnv env("GESTIONALE_DATI", dati.c_str());
  kalvor::Host::Instance().SetText("InOutDll", ROVAN_GESTIONALE_LIBRARY);
  auto dm = ListinoVersione(20);
  const std::string file =
      TestoImportazione("in", {bulk::kSeparatore, "+Cod=A", "DesEstes=dal file;", "*=*", bulk::kSeparatore, "+Cod=N",
                               "DesEstes=dal file N;", "*=*", bulk::kSeparatore, "+Cod=Z", "DesEstes=dal file Z;",
                               "*=*", bulk::kSeparatore});
  // With descriptions taken from the management system, A takes its description from there, while
  // N (NODESC) and Z (not listed) keep the one in the file.
  EXPECT_EQ(ImportaTuttoUTF8(*dm, file, 0, true, false), 3);
  EXPECT_EQ(Valore(*dm, "select group_concat(Codice || '=' || DescrEstesa, ', ') from composti"),
            "A=Da gestionale, N=dal file N, Z=dal file Z");
  // With tsDESDADB the second part of DesEstes is the library's text, which for Z is empty.
  EsportaTuttoUTF8(*dm, folder_.File("out"), tsDESDADB, true, false, false, nullptr);
  EXPECT_EQ(ConChiave(Righe(folder_.File("out/TuttoLis.txt")), "DesEstes"),
            (std::vector<std::string>{"DesEstes=Da gestionale;Da gestionale", "DesEstes=dal file N;NODESC",
                                      "DesEstes=dal file Z;"}));
}

// The items a price list holds and, for each, how many rows hang on it, as one text per item.
std::map<std::string, std::string> Contenuto(const std::string& file) {
  // For each item this joins, with '|', its counts of legami, OrdineCodici, infaus and infcomp
  // rows and the length of its script.
  TQorConnection c;
  c.SetConnectionString("provider=sqlite;Database=" + file);
  EXPECT_TRUE(c.ConnettiConProvider());
  auto q = c.GetQuery();
  q->SQL().SetText(
      "select c.Codice, (select count(*) from legami l where l.Codice=c.Codice) || '|' || (select count(*) from "
      "OrdineCodici o where o.Codice=c.Codice) || '|' || (select count(*) from infaus a where a.Codice=c.Codice) || "
      "'|' || (select count(*) from infcomp i where i.Codice=c.Codice) || '|' || length(c.CmpBlob) from composti c");
  q->Open();
  std::map<std::string, std::string> righe;
  for (; !q->Eof(); q->Next()) righe[q->Fields(0).AsString()] = q->Fields(1).AsString();
  return righe;
}

// rovan import killed at random moments: the price list then holds whole items only, and no row of an
// item it does not hold.
TEST_F(BulkImportTest, ImportKilledAnywhereLeavesOnlyWholeItems) {
  const std::string campione = folder_.File("campione.sqlite");
  // The sample has 3000 articles from seed 5; the whole import below gives 3020 items.
  ScriviListinoCampione(campione, {.articoli = 3000, .seme = 5, .avanzamento = {}});
  {
    auto dm = Apri("provider=sqlite;Database=" + campione);
    EsportaTuttoUTF8(*dm, folder_.File("out"), tsNESSUNA, true, false, false, nullptr);
  }
  // What a whole import writes for each item.
  const std::string intero = FileVersione(20);
  // An uninterrupted import into a fresh file gives, for each item, the row counts that any
  // partial import must match.
  ImportaTuttoUTF8(*Apri("provider=sqlite;Database=" + intero), folder_.File("out/TuttoLis.txt"), 0, false, false);
  const std::map<std::string, std::string> attese = Contenuto(intero);
  ASSERT_EQ(attese.size(), 3020u);
  // The seed differs each run, and each wait is between 20 and 1500 ms.
  std::mt19937 caso(std::random_device{}());
  std::uniform_int_distribution<int> attesa(20, 1500);
  size_t interrotti = 0;
  for (int prova = 0; prova < 6; ++prova) {
    const std::string listino = FileVersione(20);
    const int ms = attesa(caso);
    SCOPED_TRACE("killed after " + std::to_string(ms) + " ms");
    std::vector<std::string> argomenti = {ROVAN, "import", listino, folder_.File("out/TuttoLis.txt")};
    std::vector<char*> argv;
    for (std::string& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    // The child's output and errors go to /dev/null.
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, ROVAN, &azioni, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&azioni);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // SIGKILL lets the child run no cleanup; if it had already finished, the run is not counted as
    // interrupted.
    kill(pid, SIGKILL);
    int stato = 0;
    ASSERT_EQ(waitpid(pid, &stato, 0), pid);
    if (WIFSIGNALED(stato)) ++interrotti;

    const std::map<std::string, std::string> trovati = Contenuto(listino);
    // at() throws for an item the whole import does not hold, so an unknown item also fails the
    // test.
    for (const auto& [codice, righe] : trovati) EXPECT_EQ(righe, attese.at(codice)) << codice;
    auto dm = Apri("provider=sqlite;Database=" + listino);
    // No row may belong to an item that is not in composti.
    for (const char* tabella : {"legami", "OrdineCodici", "infaus", "infcomp"})
      EXPECT_EQ(Conta(*dm, tabella, "Codice not in (select Codice from composti)"), 0) << tabella;
    if (!trovati.empty()) {
      // Once any item is present, valori has as many rows as after the whole import, so the values
      // are in place before the first item.
      EXPECT_EQ(Conta(*dm, "valori"), Conta(*Apri("provider=sqlite;Database=" + intero), "valori"));
    }
  }
  // The number of runs really killed goes into the test report.
  RecordProperty("killed_runs", static_cast<int>(interrotti));
}

}  // namespace
}  // namespace rovan::test
