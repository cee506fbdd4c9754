/*
 * Tests how an item's script is written to and read back from the CmpBlob column of composti
 * through SalvaBlobConn and LeggiBlobNew, on price lists the RecordTest fixture builds at a chosen
 * table version. Saving puts CR LF after every line, and reading splits on CR, LF or both, stops
 * at the first zero byte and sets the caller's generic flag from the row. LeggiBlobNew returns 0
 * for an unknown code, 1 for a row with an empty script and 2 when lines were read, and it always
 * replaces the caller's vector.
 */
#include "storage/item_script.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/storage/record_fixture.h"

namespace rovan::test {
namespace {

using ItemScriptTest = RecordTest;

TEST_F(ItemScriptTest, ScriptRoundTripsWithTheGenericFlagByVersion) {
  // The generic flag is read from version 18 on; the code holds a quote.
  struct Case {
    // Table version the list is created at; 17 and 18 sit on either side of the point where the
    // generic flag starts to be read.
    int versione;
    bool generico;
  } cases[] = {{10, false}, {17, false}, {18, true}, {20, true}};
  // The empty line and the doubled quote check that blank lines survive the join and split and
  // that the text is stored unchanged.
  const std::vector<std::string> script = {"PATH 1", "PUSH", "", "SET_NAME 'O''NEIL'", "POP"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.versione);
    // The two rows' codes differ only by the quote, so a statement that mishandled the quote would
    // hit the other row, whose 'x' must stay untouched.
    auto dm = ListinoVersione(c.versione, {"insert into composti (Codice, Modello, Generico) values ('O''NEIL-1', '_', 1)",
                                           "insert into composti (Codice, Modello, CmpBlob) values ('ONEIL-1', '_', 'x')"});
    EXPECT_TRUE(SalvaBlobConn(*dm, "O'NEIL-1", script));
    // Five lines give five CR LF pairs, the last line included, and the blank third line becomes a
    // bare pair.
    EXPECT_EQ(Valore(*dm, "select CmpBlob from composti where Codice = 'O''NEIL-1'"),
              "PATH 1\r\nPUSH\r\n\r\nSET_NAME 'O''NEIL'\r\nPOP\r\n");
    EXPECT_EQ(Valore(*dm, "select CmpBlob from composti where Codice = 'ONEIL-1'"), "x");

    // The leftover entry must be gone afterwards, which shows the vector is replaced rather than
    // appended to.
    std::vector<std::string> letto = {"left over"};
    // Starting from the opposite of the expected value proves the call writes the flag; below
    // version 18 it reads false even though the row has Generico = 1.
    bool generico = !c.generico;
    EXPECT_EQ(LeggiBlobNew(*dm, "O'NEIL-1", letto, generico), 2);
    EXPECT_EQ(letto, script);
    EXPECT_EQ(generico, c.generico);
  }
  // No save or read above may report anything to the user.
  EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(ItemScriptTest, UnknownCodesEmptyScriptsAndEmptyLists) {
  auto dm = ListinoVersione(20, {"insert into composti (Codice, Modello, Generico) values ('VUOTO', '_', 0)",
                                 "insert into composti (Codice, Modello, CmpBlob) values ('PIENO', '_', 'A' || char(13) || 'B' || char(10))"});
  std::vector<std::string> letto = {"left over"};
  bool generico = false;
  // An unknown code returns 0 and still clears the vector.
  EXPECT_EQ(LeggiBlobNew(*dm, "NESSUNO", letto, generico), 0);
  EXPECT_TRUE(letto.empty());
  // A row whose CmpBlob was never set returns 1 with no lines.
  EXPECT_EQ(LeggiBlobNew(*dm, "VUOTO", letto, generico), 1);
  EXPECT_TRUE(letto.empty());
  // Lone CR and LF break lines too.
  EXPECT_EQ(LeggiBlobNew(*dm, "PIENO", letto, generico), 2);
  // 'A' CR 'B' LF gives two lines; the trailing LF adds no empty third line.
  EXPECT_EQ(letto, (std::vector<std::string>{"A", "B"}));

  // An empty list keeps the stored script.
  EXPECT_FALSE(SalvaBlobConn(*dm, "PIENO", {}));
  // The refused save left both stored lines in place.
  EXPECT_EQ(LeggiBlobNew(*dm, "PIENO", letto, generico), 2);
  EXPECT_EQ(letto.size(), 2u);
}

TEST_F(ItemScriptTest, AZeroByteEndsTheScript) {
  // Stored as memo texts are written, with a terminating zero, as text or as bytes.
  const struct Case {
    const char* codice;
    const char* cmpBlob;  // SQL expression
    // Expected result of LeggiBlobNew for the row.
    int esito;
    std::vector<std::string> righe;
  } cases[] = {
      {"T1", "cast(x'410d0a420d0a00' as text)", 2, {"A", "B"}},
      {"T2", "x'410d0a420d0a00'", 2, {"A", "B"}},
      {"T3", "cast(x'4100' as text)", 2, {"A"}},
      {"T4", "cast(x'00' as text)", 1, {}},
      {"T5", "x'410d0a00420d0a'", 2, {"A"}},
  };
  std::vector<std::string> sql;
  for (const Case& c : cases)
    sql.push_back(std::string("insert into composti (Codice, Modello, CmpBlob) values ('") + c.codice + "', '_', " + c.cmpBlob + ")");
  auto dm = ListinoVersione(20, sql);
  for (const Case& c : cases) {
    std::vector<std::string> letto;
    bool generico = false;
    // T5 shows reading stops at the first zero even with lines after it, and T4, whose only byte
    // is a zero, counts as an empty script and returns 1.
    EXPECT_EQ(LeggiBlobNew(*dm, c.codice, letto, generico), c.esito) << c.codice;
    EXPECT_EQ(letto, c.righe) << c.codice;
  }
}

TEST_F(ItemScriptTest, ScriptKeepsOnlyWhatTheHostCodePageHolds) {
  auto dm = ListinoVersione(20, {"insert into composti (Codice, Modello) values ('A', '_')"});
  SetAnsiCodePage("CP1252");
  const bool salvato = SalvaBlobConn(*dm, "A", {"// Perché Ω"});
  // The code page is reset before any check runs; Ω has no place in CP1252 and is stored as '?',
  // while é is kept.
  SetAnsiCodePage("");
  EXPECT_TRUE(salvato);
  EXPECT_EQ(Valore(*dm, "select CmpBlob from composti"), "// Perché ?\r\n");
}

}  // namespace
}  // namespace rovan::test
