/*
 * Tests EsportaTuttoUTF8, which writes a price list into a folder as a text of key=value lines,
 * one record per item between separator lines, with objects and pictures by version written as
 * files beside it. The checks read the text back with the fixture's Righe, ConChiave and Record
 * and list the folder's files. A null or empty code list exports every item, while a non-empty one
 * exports exactly those codes. The descriptive mode writes TuttoLisSoloComp.txt, whose links and
 * ordering are given by names. The last test exports a generated sample, imports it into a new
 * price list and exports it again to compare both outputs.
 */
#include "exchange/bulk_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "exchange/bulk_import.h"
#include "storage/listino_campione.h"
#include "tests/exchange/exchange_fixture.h"

namespace rovan::test {
namespace {

using BulkExportTest = ExchangeTest;

// The names of the files under a folder, relative to it, sorted.
std::vector<std::string> FileSotto(const std::string& cartella) {
  // The files are listed recursively and sorted, so the result does not depend on the order in
  // which the directory is walked.
  std::vector<std::string> nomi;
  for (const auto& e : std::filesystem::recursive_directory_iterator(cartella))
    if (e.is_regular_file()) nomi.push_back(std::filesystem::relative(e.path(), cartella).string());
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

TEST_F(BulkExportTest, EmptyCodeListExportsEveryItemAndTwoCodesExactlyThoseInCodeOrder) {
  // In SQL the doubled quote stores the code O'N, and the insert order B, A, O'N differs from code
  // order.
  auto dm = ListinoVersione(20, {"insert into composti (Codice, Modello) values ('B', '_'), ('A', '_'), ('O''N', '_')"});
  const std::vector<std::string> nessuno;
  // An empty list and a null pointer both export all three items, sorted as A, B, O'N.
  EXPECT_EQ(EsportaTuttoUTF8(*dm, folder_.File("tutti"), tsNESSUNA, true, false, false, &nessuno), 3);
  EXPECT_EQ(ConChiave(Righe(folder_.File("tutti/TuttoLis.txt")), "+Cod"),
            (std::vector<std::string>{"+Cod=A", "+Cod=B", "+Cod=O'N"}));
  EXPECT_EQ(EsportaTuttoUTF8(*dm, folder_.File("null"), tsNESSUNA, true, false, false, nullptr), 3);

  const std::vector<std::string> due = {"O'N", "A"};
  // The two codes are asked for as O'N then A, but they come out in code order and are numbered
  // from 1 by Progr.
  EXPECT_EQ(EsportaTuttoUTF8(*dm, folder_.File("due"), tsNESSUNA, true, false, false, &due), 2);
  const std::vector<std::string> righe = Righe(folder_.File("due/TuttoLis.txt"));
  EXPECT_EQ(ConChiave(righe, "+Cod"), (std::vector<std::string>{"+Cod=A", "+Cod=O'N"}));
  EXPECT_EQ(ConChiave(righe, "Progr"), (std::vector<std::string>{"Progr=1", "Progr=2"}));
}

TEST_F(BulkExportTest, RecordLinesFollowTheirOrderAndConditions) {
  auto dm = ListinoVersione(
      20, {"insert into caratt (Codice, Descrizione, Gruppo, Descr1, Descr2) values (2, 'Colore', 1, 'Colour, dark', "
           "'Farbe')",
           "insert into valori (Codice, Descrizione, Caratt, Ordine) values (21, 'Rosso', 2, 1)",
           "insert into ragni2 (CodValore, CodCaratt) values (12, 2), (15, 2)",
           "insert into ragni (CodValore, CodCaratt) values (21, 1)",
           "insert into composti (Codice, Modello, DescrEstesa, Filtro, FiltroK4, DataCreazione, Generico, CmpBlob) "
           "values ('O''NEIL', '_', 'Anta', ' ', 'K4', '2024-03-14 00:00:00', 1, 'A' || char(13,10) || 'B')",
           "insert into infcomp (Codice, Modello, Azioni) values ('O''NEIL', '_', 'AZ')",
           "insert into infaus (Codice, Modello, XReale, Nota, SchedaTecnica, TipoSchedaTecnica, Foto, TipoFoto) "
           "values ('O''NEIL', '_', 12.5, 'n', 'http://x', 'lnk', x'00', 'jpg')",
           "insert into legami (Codice, Modello, CodCaratt, CodValori) values ('O''NEIL', '_', 2, 21)",
           "insert into OrdineCodici (ValPri, ValSec, Codice, Ordine) values (1, 21, 'O''NEIL', 4)",
           "insert into oggetti (Codice, Modello, NomeOggetto, TipoOggetto, Oggetto) values ('O''NEIL', '_', "
           "'manuale', 'txt', 'more than ten bytes'), ('O''NEIL', '_', 'corto', 'txt', 'short')",
           "insert into immagini (Codice, Versione, TipoImmagine, Immagine) values ('O''NEIL', 'ROSSO', '.jpg', "
           "x'FFD8'), ('O''NEIL', 'BLU', 'png', null)"});
  dm->SetIdxPrimaria(1);
  EXPECT_EQ(EsportaTuttoUTF8(*dm, folder_.File("out"), tsNESSUNA, false, false, true, nullptr), 1);
  const std::vector<std::string> righe = Righe(folder_.File("out/TuttoLis.txt"));
  // The comma inside "Colour, dark" is written as {V}, because commas separate the language texts;
  // the two ragni2 values appear as S12S15.
  EXPECT_EQ(ConChiave(righe, "Car"), (std::vector<std::string>{"Car=1|1;P|Primaria|,,,,,,,,,",
                                                               "Car=2|1;S12S15|Colore|Colour{V} dark,Farbe,,,,,,,,"}));
  EXPECT_EQ(ConChiave(righe, "Val"), (std::vector<std::string>{"Val=1|1|Primario|,,,,,,,,,", "Val=21|2;1|Rosso|,,,,,,,,,"}));
  // The Ordine line holds the primary value 1, the secondary 21 and the order 4, followed by eight
  // zero slots. The creation date is written day/month/year, the sheet as its type, a colon and
  // its text, and the script's CRLF-separated lines follow "Composto=" as lines of their own.
  EXPECT_EQ(Record(righe, "O'NEIL"),
            (std::vector<std::string>{"Progr=1", "+Cod=O'NEIL", "DesEstes=Anta;", "Azioni=AZ", "Immagine=O'NEIL.dis",
                                      "FiltroK4=K4", "DataCreazione=14/03/2024", "Generico=1", "*=*", "XReale=12.5",
                                      "Nota=n", "SchedaTecnica=lnk:http://x", "Oggetto=O'NEIL_manuale.txt",
                                      "Ordine=1#21#4#0#0#0#0#0#0#0#0|", "Legame=2|21",
                                      "ImmVersione=O'NEIL_ROSSO.jpg", "Composto=", "A", "B"}));
  // No picture, no sheet file (a link), a photograph of one byte: none of their files.
  EXPECT_EQ(FileSotto(folder_.File("out")),
            (std::vector<std::string>{"ImmVersione/O'NEIL_ROSSO.jpg", "TuttoLis.txt", "oggetti/O'NEIL_manuale.txt"}));
  EXPECT_EQ(ReadFile(folder_.File("out/oggetti/O'NEIL_manuale.txt")), "more than ten bytes");

  // Descriptive mode: no classification, links and ordering by names.
  EsportaTuttoUTF8(*dm, folder_.File("des"), tsNESSUNA, true, true, false, nullptr);
  const std::vector<std::string> des = Righe(folder_.File("des/TuttoLisSoloComp.txt"));
  // The descriptive text begins with a separator line.
  EXPECT_EQ(des.front(), bulk::kSeparatore);
  EXPECT_EQ(ConChiave(des, "LegameTesto"), std::vector<std::string>{"LegameTesto=Colore|Rosso"});
  // Deeper values 0 name no value: both names empty.
  std::string vuoti;
  // k from 2 to 9 gives eight pairs of "##", one empty characteristic and value name for each
  // deeper level.
  for (int k = 2; k <= 9; ++k) vuoti += "##";
  EXPECT_EQ(ConChiave(des, "OrdineTesto"),
            std::vector<std::string>{"OrdineTesto=Primaria#Primario#Colore#Rosso#4" + vuoti + "|"});
}

// The sample exported, imported into a price list made by the creation script and exported again: the same
// text and files, except what the import itself changes (a "dis" picture gets the kind its content shows).
TEST_F(BulkExportTest, SampleRoundTripGivesTheSameTextAndFiles) {
  const std::string campione = folder_.File("campione.sqlite");
  // The sample has 400 articles from seed 3, so the import count checked below is fixed for it.
  ScriviListinoCampione(campione, {.articoli = 400, .seme = 3, .avanzamento = {}});
  auto origine = Apri("provider=sqlite;Database=" + campione);
  EsportaTuttoUTF8(*origine, folder_.File("uno"), tsNESSUNA, false, false, false, nullptr);
  auto copia = ListinoVersione(20);
  EXPECT_EQ(ImportaTuttoUTF8(*copia, folder_.File("uno/TuttoLis.txt"), 0, false, false), 420);
  EsportaTuttoUTF8(*copia, folder_.File("due"), tsNESSUNA, false, false, false, nullptr);

  const std::vector<std::string> uno = Righe(folder_.File("uno/TuttoLis.txt"));
  const std::vector<std::string> due = Righe(folder_.File("due/TuttoLis.txt"));
  ASSERT_EQ(uno.size(), due.size());
  for (size_t i = 0; i < uno.size(); ++i) {
    // A line may differ only when both differ and it is an "Immagine=" line ending in ".dis";
    // every other line must match.
    if (uno[i] != due[i] && uno[i].ends_with(".dis") && uno[i].rfind("Immagine=", 0) == 0) continue;
    EXPECT_EQ(uno[i], due[i]) << "line " << i + 1;
  }
  std::vector<std::string> fileUno = FileSotto(folder_.File("uno")), fileDue = FileSotto(folder_.File("due"));
  // The import writes rovan.log beside the file it reads, so that log appears only in the first
  // folder.
  fileUno.erase(std::remove(fileUno.begin(), fileUno.end(), "rovan.log"), fileUno.end());
  // Files under bmp/ are left out of both listings.
  for (auto* nomi : {&fileUno, &fileDue})
    nomi->erase(std::remove_if(nomi->begin(), nomi->end(), [](const std::string& n) { return n.rfind("bmp/", 0) == 0; }),
                nomi->end());
  EXPECT_EQ(fileUno, fileDue);
  for (const std::string& n : fileDue)
    if (n != "TuttoLis.txt") {
      // Each side file is compared byte for byte; TuttoLis.txt was already compared line by line.
      EXPECT_EQ(ReadFile(folder_.File("uno/" + n)), ReadFile(folder_.File("due/" + n))) << n;
    }
}

}  // namespace
}  // namespace rovan::test
