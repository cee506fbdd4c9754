// ImportaExcelGenericiNew on workbooks written by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exchange/generic_import.h"
#include "tests/exchange/import_fixture.h"

namespace rovan::test {
namespace {

// Group GENERICI with characteristics Colore (Rosso, Blu) and Finitura (Opaco); item G1 linked to Blu,
// generic item GEN linked to Rosso, item G2 to be recreated.
class GenericImportTest : public ImportTest {
 protected:
  std::unique_ptr<TDMMain> ListinoGenerici() {
    return Listino({"insert into gruppi (Codice, Descrizione) values (50, 'GENERICI')",
                    "insert into caratt (Codice, Descrizione, Gruppo, Vis) values (60, 'Colore', 50, 1)",
                    "insert into caratt (Codice, Descrizione, Gruppo, Vis) values (61, 'Finitura', 50, 1)",
                    "insert into valori (Codice, Descrizione, Caratt, Ordine) values (600, 'Rosso', 60, 0)",
                    "insert into valori (Codice, Descrizione, Caratt, Ordine) values (601, 'Blu', 60, 1)",
                    "insert into valori (Codice, Descrizione, Caratt, Ordine) values (610, 'Opaco', 61, 0)",
                    "insert into composti (Codice, Modello, DescrEstesa, Generico) values ('G1', '_', 'Uno', 0)",
                    "insert into composti (Codice, Modello, DescrEstesa, Generico) values ('G2', '_', 'Vecchio', 0)",
                    "insert into composti (Codice, Modello, DescrEstesa, Generico) values ('GEN', '_', 'Generico', 1)",
                    "insert into legami values ('G1', '_', 60, 601)", "insert into legami values ('GEN', '_', 60, 600)"});
  }
  std::string Cartella(const std::string& nome, const std::string& caratt2, const std::string& valore2) {
    return ScriviCartella(folder_.File(nome), FogliCartella{{"Generici",
                                                             {{"op", "codice", "descrizione", "a", "b"},
                                                              {"", "", "", "Colore (colour)", caratt2},
                                                              {"", "", "", " Rosso ", valore2},
                                                              {"=1", "G1", "", "X", "X"},
                                                              {"=2", "G2", "Nuovo G2", "X", ""},
                                                              {"", "MANCA", "", "X", ""},
                                                              {"9", "G1", "", "", ""},
                                                              {"", "", "", "X", "X"}}}});
  }
  std::vector<std::string> Legami(TDMMain& dm) {
    std::vector<std::string> righe = Righe(dm.Database.PathDatabase(), "select Codice, CodCaratt, CodValori from legami");
    std::sort(righe.begin(), righe.end());
    return righe;
  }
};

// The links of non-generic items to the listed characteristics go first (SQLite refuses the join form of
// DELETE, so this also shows the form used runs); operation 2 recreates its item, 1 needs an existing
// one, any other passes the row over.
TEST_F(GenericImportTest, LinksThePairsOfTheRows) {
  for (const char* nome : {"generici.xlsx", "generici.xls"}) {
    SCOPED_TRACE(nome);
    auto dm = ListinoGenerici();
    ui_->Clear();
    const EsitoGenerici esito = ImportaExcelGenericiNew(*dm, Cartella(nome, "Finitura", "Opaco"));
    EXPECT_TRUE(esito.letto);
    EXPECT_EQ(esito.daImportare, 2);
    EXPECT_EQ(esito.inseriti, 2);
    EXPECT_EQ(Legami(*dm), (std::vector<std::string>{"G1|60|600", "G1|61|610", "G2|60|600", "GEN|60|600"}));
    EXPECT_EQ(Valore(*dm, "select DescrEstesa from composti where Codice='G2'"), "Nuovo G2");
    EXPECT_TRUE(NelLog("Fallito inserimento Codice MANCA - Codice mancante "));
    EXPECT_EQ(LogImportazione().back(), "Completato! Connessioni chiuse!!!");
    ASSERT_EQ(ui_->events().back().kind, "message");
    EXPECT_EQ(ui_->events().back().caption, "");
    EXPECT_EQ(ui_->messages().back(), "Importazione completata, Inseriti 2 codici su 2 da importare  \r"
                                      "Vuoi visualizzare il file di log per maggiori informazioni?");
  }
}

// A second header row naming a value its characteristic lacks ends the list of values there: the pairs
// before it are imported when the characteristics end at the same column, nothing when the lists differ.
TEST_F(GenericImportTest, UnknownHeaderNamesEndThePairs) {
  {
    auto dm = ListinoGenerici();
    const EsitoGenerici esito = ImportaExcelGenericiNew(*dm, Cartella("fino.xlsx", "Sconosciuta", "Lucido"));
    EXPECT_TRUE(esito.letto);
    EXPECT_EQ(Legami(*dm), (std::vector<std::string>{"G1|60|600", "G2|60|600", "GEN|60|600"}));
  }
  {
    auto dm = ListinoGenerici();
    ui_->Clear();
    const EsitoGenerici esito = ImportaExcelGenericiNew(*dm, Cartella("diversi.xlsx", "Finitura", "Lucido"));
    EXPECT_FALSE(esito.letto);
    EXPECT_EQ(Legami(*dm), (std::vector<std::string>{"G1|60|601", "GEN|60|600"}));
    EXPECT_EQ(Valore(*dm, "select DescrEstesa from composti where Codice='G2'"), "Vecchio");
    EXPECT_EQ(ui_->messages().front(), "Caratteristiche o valori errati");
  }
}

// A damaged workbook: the connection failure, nothing changed.
TEST_F(GenericImportTest, DamagedWorkbookChangesNothing) {
  auto dm = ListinoGenerici();
  const std::string buono = Cartella("buono.xlsx", "Finitura", "Opaco");
  const EsitoGenerici esito =
      ImportaExcelGenericiNew(*dm, Troncato(buono, folder_.File("rotto.xlsx"), std::filesystem::file_size(buono) / 3));
  EXPECT_FALSE(esito.letto);
  EXPECT_EQ(ui_->messages().front(), "Errore in connessione al file Excel");
  EXPECT_TRUE(NelLog("Errore in connessione al file Excel..."));
  EXPECT_EQ(Legami(*dm), (std::vector<std::string>{"G1|60|601", "GEN|60|600"}));
}

}  // namespace
}  // namespace rovan::test
