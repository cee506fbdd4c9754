/*
 * Tests ImportaDati on an old semicolon-separated file: a code, then fields that update composti,
 * infcomp and infaus. Only non-empty fields overwrite columns.
 */
#include "exchange/legacy_import.h"

#include <gtest/gtest.h>

#include "tests/exchange/exchange_fixture.h"

namespace rovan::test {
namespace {

using LegacyImportTest = ExchangeTest;

TEST_F(LegacyImportTest, EachGivenFieldUpdatesItsColumn) {
  // A and B get values so that empty fields can be seen to keep them; only B has infcomp and
  // infaus rows.
  auto dm = ListinoVersione(20, {"insert into composti (Codice, Modello, DescrEstesa, Filtro) values ('A', '_', "
                                 "'descA', 'fA'), ('B', '_', 'descB', 'fB'), ('C', '_', '', ''), ('D', '_', '', '')",
                                 "insert into infcomp (Codice, Modello, Azioni, Connessioni) values ('B', '_', 'a', 'c')",
                                 "insert into infaus (Codice, Modello, User1) values ('B', '_', 'u1')"});
  const std::string file = folder_.File("vecchio.txt");
  // No byte-order mark: 7-bit ASCII, the two bytes of "è" read as "?".
  WriteFile(file, "A;;FILTRO\r\nB;Anta d'angolo;;AZ;CN;;nuovo2\r\nC;;;;;u1;;;;u5\r\n;senza codice\r\nD;caff\xC3\xA8\r\n");
  ImportaDati(*dm, file, 0);

  EXPECT_EQ(Valore(*dm, "select DescrEstesa || '|' || Filtro from composti where Codice='A'"), "descA|FILTRO");
  // The apostrophe in the description is stored as a double quote.
  EXPECT_EQ(Valore(*dm, "select DescrEstesa || '|' || Filtro from composti where Codice='B'"), "Anta d\"angolo|fB");
  EXPECT_EQ(Valore(*dm, "select Azioni || '|' || Connessioni from infcomp where Codice='B'"), "AZ|CN");
  EXPECT_EQ(Valore(*dm, "select User1 || '|' || User2 from infaus where Codice='B'"), "u1|nuovo2");
  // C had no infaus row; the import creates one with model "_" and leaves User2 null.
  EXPECT_EQ(Valore(*dm, "select Modello || '|' || User1 || '|' || ifnull(User2, '-') || '|' || User5 from infaus "
                        "where Codice='C'"),
            "_|u1|-|u5");
  // A gives no infaus field, so no row is made for it.
  EXPECT_EQ(Conta(*dm, "infaus", "Codice='A'"), 0);
  EXPECT_EQ(Valore(*dm, "select DescrEstesa from composti where Codice='D'"), "caff??");
  const std::string log = ReadFile(folder_.File("rovan.log"));
  // "Cod : " with nothing after it is the line without a code.
  for (const char* riga : {"Importazione file : ", "Cod : A\r\n", "Cod : \r\n", "Fine inserimento ora : "})
    EXPECT_NE(log.find(riga), std::string::npos) << riga;
}

}  // namespace
}  // namespace rovan::test
