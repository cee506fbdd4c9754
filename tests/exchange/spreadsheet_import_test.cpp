// ImportaExcel on workbooks written by the test, as .xlsx and .xls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/spreadsheet_import.h"
#include "host/motore/motore_host.h"
#include "tests/exchange/import_fixture.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform/scoped_env.h"

namespace rovan::test {
namespace {

const std::vector<std::string> kIntestazione = {
    "c_articolo", "c_archetipo",  "ds_articolo",    "filtro",        "c_immagine_rovan", "primaria", "secondaria",
    "terzo_livello", "quarto_livello", "quinto_livello", "filtro_aus", "filtro_modal",    "azione"};

struct Riga {
  std::string cod, archetipo, descrizione;
  std::vector<std::string> livelli;
  std::string azione = "";
};

FogliCartella Articoli(const std::vector<Riga>& righe) {
  RigheFoglio foglio = {kIntestazione};
  for (const Riga& r : righe) {
    std::vector<std::string> l = r.livelli;
    l.resize(5);
    foglio.push_back({r.cod, r.archetipo, r.descrizione, "F", "", l[0], l[1], l[2], l[3], l[4], "K4", "M", r.azione});
  }
  return {{"Articoli", foglio}};
}

class SpreadsheetImportTest : public ImportTest {};

// The same rows as .xlsx and .xls give the same price list. Rows with the same level texts as the row
// before reuse its values and only add links; an empty third level adds no deeper link; a duplicate code
// is counted, keeps its first item and logs no link failure; a quote in a level text is data.
TEST_F(SpreadsheetImportTest, XlsxAndXlsGiveTheSamePriceList) {
  const FogliCartella fogli = Articoli({
      {"A1", "EL1", " Prima ", {"Tipo d'anta", "Basi", "L3", "L4", "L5"}, "E"},
      {"A2", "EL2", "Seconda", {"Tipo d'anta", "Basi", "L3"}},
      {"A3", "EL3", "Terza", {"Tipo d'anta", "Basi", "", "L4", "L5"}},
      {"A1", "EL1", "Doppia", {"Tipo d'anta", "Basi", "L3", "L4", "L5"}},
      {"", "EL9", "senza codice", {"Altro"}},
      {"A4", "", "senza elemento", {"Altro"}},
      {"=12", "EL4", "Numero", {"Pensili", "Basi"}},
      {"A5", "EL5", "Quinta", {"Tipo d'anta", "Basi"}},
  });
  std::vector<std::vector<std::string>> listini;
  for (const char* nome : {"libro.xlsx", "libro.xls"}) {
    SCOPED_TRACE(nome);
    auto dm = Listino();
    ASSERT_TRUE(ImportaExcel(*dm, ScriviCartella(folder_.File(nome), fogli), "", "", "D", false, false, false));
    EXPECT_EQ(dm->TotaleImportati, 6);
    std::vector<std::string> tabelle;
    for (const char* sql : {"select Codice, DescrEstesa, Filtro, FiltroK4, FiltroModalita from composti order by 1",
                            "select Codice, Azioni from infcomp order by 1",
                            "select Codice, Descrizione, Caratt from valori order by 1",
                            "select Codice, Descrizione, Gruppo from caratt order by 1",
                            "select CodValore, CodCaratt from ragni2 order by 1, 2",
                            "select Codice, CodCaratt, CodValori from legami order by 1, 2",
                            "select Codice, Descrizione from gruppi order by 1"})
      for (const std::string& r : Righe(dm->Database.PathDatabase(), sql)) tabelle.push_back(r);
    listini.push_back(tabelle);

    std::vector<std::string> composti =
        Righe(dm->Database.PathDatabase(), "select Codice, DescrEstesa, Filtro, FiltroK4 from composti");
    std::sort(composti.begin(), composti.end());
    EXPECT_EQ(composti, (std::vector<std::string>{"12|Numero|F|K4", "A1|Prima|F|K4", "A2|Seconda|F|K4",
                                                  "A3|Terza|F|K4", "A5|Quinta|F|K4"}));
    EXPECT_EQ(Valore(*dm, "select Azioni from infcomp where Codice='A1'"), "E");
    EXPECT_EQ(Valore(*dm, "select Azioni from infcomp where Codice='A2'"), "D");
    // One value per text and level; the third level's value, its characteristic named after levels 1 and 2.
    EXPECT_EQ(Conta(*dm, "valori", "Descrizione='Tipo d''anta' and Caratt=1"), 1);
    EXPECT_EQ(Conta(*dm, "valori", "Descrizione='L3'"), 1);
    EXPECT_EQ(Conta(*dm, "caratt", "Descrizione='Imp3Tipo_Basi'"), 1);
    EXPECT_EQ(Conta(*dm, "caratt", "Descrizione='Imp5L4_L5'"), 1);
    EXPECT_EQ(Conta(*dm, "legami", "Codice='A1'"), 5);
    EXPECT_EQ(Conta(*dm, "legami", "Codice='A2'"), 3);
    EXPECT_EQ(Righe(dm->Database.PathDatabase(),
                    "select l2.CodValori = l1.CodValori from legami l1 join legami l2 on l2.CodCaratt = l1.CodCaratt "
                    "where l1.Codice='A1' and l2.Codice='A2'"),
              (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(Conta(*dm, "legami", "Codice='A3'"), 2);
    // A level text met again after other rows is found by its name, quote and all.
    EXPECT_EQ(Righe(dm->Database.PathDatabase(),
                    "select l2.CodValori = l1.CodValori from legami l1 join legami l2 on l2.CodCaratt = l1.CodCaratt "
                    "where l1.Codice='A1' and l2.Codice='A5'"),
              (std::vector<std::string>{"1", "1"}));
    // "Basi" under "Pensili" is not the "Basi" under "Tipo d'anta".
    EXPECT_EQ(Conta(*dm, "valori", "Descrizione='Basi'"), 2);
    EXPECT_TRUE(Valore(*dm, "select CmpBlob from composti where Codice='12'")
                    .starts_with(std::string("//Importato da foglio Excel ") + nome + " ["));
    EXPECT_NE(Valore(*dm, "select CmpBlob from composti where Codice='12'")
                  .find("\r\nPATH 1\r\nPUSH\r\nCOMPONENDO 1\r\nELEMENTO EL4\r\nSTRUTTURA\r\nSet_s \\0\r\nCOMPONENDO 0\r\nPOP"),
              std::string::npos);

    EXPECT_TRUE(NelLog("Connesso al file Excel con successo!"));
    EXPECT_TRUE(NelLog("Record da importare: 8"));
    EXPECT_TRUE(NelLog("Warning: Articolo duplicato: A1"));
    EXPECT_TRUE(NelLog("Caratt.primaria ed nome dell'elemento mancanti per: A4"));
    EXPECT_FALSE(NelLogInizio("Errore"));
    const std::vector<std::string> log = LogImportazione();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end()),
              (std::vector<std::string>{std::string(43, '-'), "Articoli importati: 6", "Articoli duplicati: 1",
                                        "Importazione completata con successo!", "Completato! Connessioni chiuse!!!"}));
    EXPECT_EQ(ui_->messages().back(),
              "Importazione completata.\rVuoi visualizzare il file di log per maggiori informazioni?");
    ui_->Clear();
  }
  EXPECT_EQ(listini[0], listini[1]);
}

// With soloNuovi an item already in the price list only gets the warning line; without, it is replaced.
TEST_F(SpreadsheetImportTest, OnlyNewLeavesExistingItemsOthersReplaceThem) {
  auto dm = Listino({"insert into composti (Codice, Modello, DescrEstesa) values ('E1', '_', 'Esistente')"});
  const std::string file = ScriviCartella(
      folder_.File("nuovi.xlsx"), Articoli({{"E1", "EL", "Nuova", {"Cucine", "Basi"}}, {"N1", "EL", "Nuovo", {"Cucine"}}}));
  ASSERT_TRUE(ImportaExcel(*dm, file, "", "", "", false, false, true));
  EXPECT_EQ(dm->TotaleImportati, 1);
  EXPECT_EQ(Valore(*dm, "select DescrEstesa from composti where Codice='E1'"), "Esistente");
  EXPECT_EQ(Conta(*dm, "legami", "Codice='E1'"), 0);
  EXPECT_EQ(Conta(*dm, "legami", "Codice='N1'"), 1);
  EXPECT_TRUE(NelLog("Warning: Articolo già presente, ignoro: E1"));
  int righeE1 = 0;
  for (const std::string& r : LogImportazione()) righeE1 += r.find("E1") != std::string::npos;
  EXPECT_EQ(righeE1, 1);

  // Without soloNuovi the item is replaced, what hung on the old one gone; the script file does not stay.
  Esegui(dm->Database.PathDatabase(), {"insert into infaus (Codice, Modello, Nota) values ('E1', '_', 'vecchia')"});
  ASSERT_TRUE(ImportaExcel(*dm, file, "", "", "", false, false, false));
  EXPECT_EQ(Valore(*dm, "select DescrEstesa from composti where Codice='E1'"), "Nuova");
  EXPECT_EQ(Conta(*dm, "composti", "Codice='E1'"), 1);
  EXPECT_EQ(Conta(*dm, "infaus", "Codice='E1'"), 0);
  EXPECT_EQ(Conta(*dm, "legami", "Codice='E1'"), 2);
  EXPECT_FALSE(std::filesystem::exists(folder_.File("tmp_rovan.txt")));
}

// Without sheet "Articoli", or with a damaged workbook, the import names the failure and writes nothing.
TEST_F(SpreadsheetImportTest, MissingSheetOrDamagedWorkbookImportsNothing) {
  const FogliCartella fogli = Articoli({{"A1", "EL", "Uno", {"Cucine"}}, {"A2", "EL", "Due", {"Cucine"}}});
  const std::string xlsx = ScriviCartella(folder_.File("buono.xlsx"), fogli);
  const std::string xls = ScriviCartella(folder_.File("buono.xls"), fogli);
  struct Caso {
    std::string file, messaggio, log;
  };
  const Caso casi[] = {
      {ScriviCartella(folder_.File("altro.xlsx"), FogliCartella{{"Listino", fogli[0].second}}),
       "Errore in conteggio dei record!\rVerificare la presenza del foglio Articoli!", "Connesso al file Excel con successo!"},
      {Troncato(xlsx, folder_.File("rotto.xlsx"), std::filesystem::file_size(xlsx) - 30), "Errore in connessione al file Excel",
       "Errore in connessione al file Excel..."},
      {Troncato(xls, folder_.File("rotto.xls"), std::filesystem::file_size(xls) / 2), "Errore in connessione al file Excel",
       "Errore in connessione al file Excel..."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    auto dm = Listino();
    ui_->Clear();
    EXPECT_FALSE(ImportaExcel(*dm, c.file, "", "", "", false, false, false));
    EXPECT_EQ(dm->TotaleImportati, 0);
    EXPECT_EQ(Conta(*dm, "composti"), 0);
    EXPECT_EQ(Conta(*dm, "gruppi", "Descrizione='CarattImportate'"), 0);
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[0], c.messaggio);
    EXPECT_TRUE(NelLog(c.log));
    EXPECT_EQ(LogImportazione().back(), "Completato! Connessioni chiuse!!!");
    EXPECT_FALSE(dm->connXls.Connected());
  }
}

// Rows go in committed batches: every row of a sheet longer than one batch is there, in order, after the
// import, and a deep level in the last rows links as in the first.
TEST_F(SpreadsheetImportTest, RowsBeyondOneBatchAreAllImported) {
  std::vector<Riga> righe;
  for (int i = 0; i < 1234; ++i)
    righe.push_back({"C" + std::to_string(i), "EL", "Articolo " + std::to_string(i), {"Cucine", "Basi " + std::to_string(i / 100)}});
  auto dm = Listino();
  ASSERT_TRUE(ImportaExcel(*dm, ScriviCartella(folder_.File("lungo.xlsx"), Articoli(righe)), "", "", "", false, false, false));
  EXPECT_EQ(dm->TotaleImportati, 1234);
  EXPECT_EQ(Conta(*dm, "composti"), 1234);
  EXPECT_EQ(Conta(*dm, "legami"), 2468);
  EXPECT_EQ(Conta(*dm, "valori", "Descrizione like 'Basi %'"), 13);
  EXPECT_TRUE(NelLog("Articoli importati: 1234"));
}

// Descriptions from the management-system library where it has one ("NODESC" keeps the sheet's); pictures
// from the pictures' folder with the extension added, a name that would leave the folder read from inside it.
TEST_F(SpreadsheetImportTest, DescriptionsFromTheManagementSystemAndPicturesFromTheirFolder) {
  const std::string dati = folder_.File("gestionale.txt");
  WriteFile(dati, "A\t\tDa gestionale\nN\t\tNODESC\n");
  ScopedEnv env("GESTIONALE_DATI", dati.c_str());
  kalvor::Host::Instance().SetText("InOutDll", ROVAN_GESTIONALE_LIBRARY);
  std::filesystem::create_directories(folder_.File("imm"));
  WriteFile(folder_.File("imm/pa.bmp"), "BM picture of A");
  WriteFile(folder_.File("imm/pn"), "no extension");
  WriteFile(folder_.File("fuori.bmp"), "outside the folder");
  RigheFoglio foglio = {kIntestazione};
  for (const auto& [cod, descrizione, immagine] : std::vector<std::array<std::string, 3>>{
           {"A", "dal foglio", "pa"}, {"N", "dal foglio N", "pn"}, {"O", "fuori", "../fuori"}})
    foglio.push_back({cod, "EL", descrizione, "", immagine, "Cucine", "", "", "", "", "", "", ""});
  auto dm = Listino();
  ASSERT_TRUE(ImportaExcel(*dm, ScriviCartella(folder_.File("libro.xlsx"), {{"Articoli", foglio}}), folder_.File("imm"),
                           "bmp", "", true, false, false));
  EXPECT_EQ(Righe(dm->Database.PathDatabase(), "select Codice, DescrEstesa, BitMap from composti order by 1"),
            (std::vector<std::string>{"A|Da gestionale|BM picture of A", "N|dal foglio N|", "O|fuori|"}));
}

}  // namespace
}  // namespace rovan::test
