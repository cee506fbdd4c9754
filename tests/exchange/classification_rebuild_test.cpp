/*
 * Tests SistemaPriSecOrdNew, which rebuilds the groups, characteristics, values, relation tables
 * and attributes of a price list from pipe-separated lines. The first test mixes well-formed lines
 * with malformed ones and checks which survive. The second shows that an empty value list leaves
 * the tables as the fixture made them.
 */
#include "exchange/classification_rebuild.h"

#include <gtest/gtest.h>

#include "tests/exchange/exchange_fixture.h"

namespace rovan::test {
namespace {

using ClassificationRebuildTest = ExchangeTest;

TEST_F(ClassificationRebuildTest, ValuesCreateTheirCharacteristicsAndGroupsThenRelationsAndAttributes) {
  // IdxPrimaria is set to 0 and an attribute OLD is added first, so the rebuild's new index and
  // its replacement of the attributes can both be seen.
  auto dm = ListinoVersione(20, {"update opzioni set IdxPrimaria = 0",
                                 "insert into attributi (Codice) values ('OLD')"});
  // Group 3 is used by no characteristic, and the expected result drops it.
  const std::vector<std::string> grp = {"1|Primario", "2|Struttura", "3|Vuoto"};
  // Characteristic 7 has no values and 9 has a non-numeric group, so neither is kept.
  const std::vector<std::string> car = {"1|1;P|Linea;Line|,,,,,,,,,", "5|2;S12S15|Colore|Col{V}our,Farbe,,,,,,,,",
                                        "7|2|Senza valori|", "9|x|Gruppo non numerico|"};
  // Only 12, 15 and 51 survive: a non-numeric characteristic or code, a rejected characteristic
  // (9), or an empty description drops the line.
  const std::vector<std::string> val = {"12|1|Cucine|Kitchens,,,,,,,,,", "15|1;5|Bagni|", "51|5|Rosso|Red",
                                        "99|7x|Codice non numerico|", "abc|5|Valore non numerico|",
                                        "60|9|Gruppo sbagliato|", "61|5||"};
  const std::vector<std::string> attributi = {"Codice;A1|FontBold;TRUE|FontSize;grande|FontItalic;false|Descrizione;x|",
                                              "Codice;A2|Nome sbagliato;1|", "Codice;A3|"};
  SistemaPriSecOrdNew(*dm, grp, car, val, attributi, 1);

  EXPECT_EQ(Valore(*dm, "select group_concat(Codice || ' ' || Descrizione, ', ') from gruppi"),
            "1 Primario, 2 Struttura");
  // The name of language part 1, or the first part when that is empty; "{V}" read back as a comma.
  EXPECT_EQ(Valore(*dm, "select group_concat(Codice || ' ' || Descrizione || ' ' || Gruppo || ' ' || Vis || ' ' || "
                        "ifnull(Descr1, ''), ', ') from caratt"),
            "1 Line 1 1 , 5 Colore 2 1 Col,our");
  // Numbered in file order across characteristics; the old value 1 is gone.
  EXPECT_EQ(Valore(*dm, "select group_concat(Codice || ' ' || Caratt || ' ' || Ordine, ', ') from valori"),
            "12 1 1, 15 1 2, 51 5 3");
  // Value 15 names characteristic 5 after the ';', which gives the single ragni pair.
  EXPECT_EQ(Valore(*dm, "select group_concat(CodValore || ' ' || CodCaratt) from ragni"), "15 5");
  // These pairs match the S12S15 field of characteristic 5.
  EXPECT_EQ(Valore(*dm, "select group_concat(CodValore || ' ' || CodCaratt, ', ') from ragni2"), "12 5, 15 5");
  // The last argument, 1, becomes the primary index in the table and in memory.
  EXPECT_EQ(Valore(*dm, "select IdxPrimaria from opzioni"), "1");
  EXPECT_EQ(dm->GetIdxPrimaria(), 1);
  // TRUE in capitals is true, a size that is not a number 0; a wrong column name ends the attributes.
  EXPECT_EQ(Valore(*dm, "select group_concat(Codice || ' ' || FontBold || ' ' || FontSize || ' ' || FontItalic || "
                        "' ' || Descrizione) from attributi"),
            "A1 1 0 0 x");
}

// Group line "1|G" would rename group 1, but with no values the fixture's "Primario" names stay.
TEST_F(ClassificationRebuildTest, NothingChangesWithoutValues) {
  auto dm = ListinoVersione(20);
  SistemaPriSecOrdNew(*dm, {"1|G"}, {"1|1|C|"}, {}, {}, 0);
  EXPECT_EQ(Valore(*dm, "select Descrizione from valori where Codice = 1"), "Primario");
  EXPECT_EQ(Valore(*dm, "select Descrizione from gruppi where Codice = 1"), "Primario");
}

}  // namespace
}  // namespace rovan::test
