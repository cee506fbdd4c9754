// Naming lines of stored definitions, the placeholder definition and the exact host command lines.
#include "plugin/host_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostlink/process_state.h"
#include "plugin/host_commands.h"

namespace rovan {
namespace {

using Lines = std::vector<std::string>;

// Tests below change process-wide switches (escludiSist, nonGraficato) that ImpostaNomeComposto
// and ScriptCompostoVuoto read, so the fixture resets them after each test to keep later tests
// unaffected.
class HostScriptTest : public ::testing::Test {
 protected:
  // Assigning a default ProcessState clears every switch and value the test set.
  void TearDown() override { Processo() = ProcessState{}; }
};

// Each case renames with code "A100" and label "Cucine 2024". A naming line is found
// case-insensitively after leading blanks, and only the first one is replaced. A generic item gets
// "SET_STATO Generico" at the top, but only when a naming line or a COMPONENDO 0 line exists. The
// VAR_SET cmp_listino line is added only when a new naming line is inserted before COMPONENDO 0.
TEST_F(HostScriptTest, NamingLinesOfADefinition) {
  const struct Case {
    const char* what;
    Lines definition;
    bool generico;
    Lines expected;
  } cases[] = {
      {"lower-case naming line: replaced, no listino line",
       {"PUSH", "  set_name 'Vecchio' ", "COMPONENDO 0"}, false,
       {"PUSH", "SET_NAME \"A100\"", "COMPONENDO 0"}},
      {"naming line of a generic item", {"SET_NAME x", "SET_NAME y"}, true,
       {"SET_STATO Generico", "SET_NAME \"A100\"", "SET_NAME y"}},
      {"no naming line: inserted before COMPONENDO 0",
       {"COMPONENDO 1", "ELEMENTO x", "  componendo 0", "POP"}, false,
       {"COMPONENDO 1", "ELEMENTO x", "VAR_SET cmp_listino=\"Cucine 2024\"", "SET_NAME \"A100\"", "  componendo 0",
        "POP"}},
      {"generic, no naming line", {"COMPONENDO 0"}, true,
       {"SET_STATO Generico", "VAR_SET cmp_listino=\"Cucine 2024\"", "SET_NAME \"A100\"", "COMPONENDO 0"}},
      {"neither line: unchanged", {"PUSH", "COMPONENDO 1", "POP"}, true, {"PUSH", "COMPONENDO 1", "POP"}},
      {"a name that does not begin the line is not a naming line", {"VAR_SET x=SET_NAME"}, false,
       {"VAR_SET x=SET_NAME"}},
  };
  for (const Case& c : cases) {
    Lines lines = c.definition;
    ImpostaNomeComposto(lines, "A100", c.generico, "Cucine 2024");
    EXPECT_EQ(lines, c.expected) << c.what;
  }
}

// Each input is applied twice. The first time it is inserted into a definition holding only
// COMPONENDO 0, which also gets the listino line. The second time it replaces an existing naming
// line. A double quote becomes an apostrophe, and CR, LF, tab, NUL and DEL each become one blank.
// All other bytes, including backslashes and non-UTF-8 bytes, are kept.
TEST_F(HostScriptTest, CodesAndLabelsNeverBreakTheirLineOrQuotes) {
  const struct Case {
    std::string codice, listino;
    Lines expected;
  } cases[] = {
      {"I\"\r\nBOOM 1\r\n\"", "L", {"VAR_SET cmp_listino=\"L\"", "SET_NAME \"I'  BOOM 1  '\"", "COMPONENDO 0"}},
      {"A\"B", "SQLITE:/x/\"a\"\nBOOM 2.sqlite",
       {"VAR_SET cmp_listino=\"SQLITE:/x/'a' BOOM 2.sqlite\"", "SET_NAME \"A'B\"", "COMPONENDO 0"}},
      {std::string("T\tU\0V\x7F", 6), "",
       {"VAR_SET cmp_listino=\"\"", "SET_NAME \"T U V \"", "COMPONENDO 0"}},
      // Ordinary codes and labels keep every byte.
      {"O'NEIL \\ \xC3\xA8 \xE9-1", "SQLITE:/d/Cucine 'E'.sqlite",
       {"VAR_SET cmp_listino=\"SQLITE:/d/Cucine 'E'.sqlite\"", "SET_NAME \"O'NEIL \\ \xC3\xA8 \xE9-1\"", "COMPONENDO 0"}},
  };
  for (const Case& c : cases) {
    Lines lines = {"COMPONENDO 0"};
    ImpostaNomeComposto(lines, c.codice, false, c.listino);
    EXPECT_EQ(lines, c.expected) << c.codice;
    lines = {"SET_NAME x"};
    ImpostaNomeComposto(lines, c.codice, false, c.listino);
    // The replacing path must give the same line as the inserting path, so both clean the code the
    // same way.
    EXPECT_EQ(lines, Lines{c.expected[1]}) << c.codice;
  }
}

// With escludiSist set, nothing is changed: not even a lower-case naming line or a generic item.
TEST_F(HostScriptTest, ExcludedSystemLinesLeaveDefinitionsAsStored) {
  Processo().switches.escludiSist = true;
  Lines lines = {"set_name x", "COMPONENDO 0"};
  ImpostaNomeComposto(lines, "A100", true, "L");
  EXPECT_EQ(lines, (Lines{"set_name x", "COMPONENDO 0"}));
}

// The placeholder is appended after the existing lines, and nonGraficato supplies its ELEMENTO
// name. Its "SET_NAME 'TTT' " line at index 8 is then replaced like a stored one. Because a
// replacement inserts no listino line, the size stays 11.
TEST_F(HostScriptTest, PlaceholderDefinitionIsNamedLikeAStoredOne) {
  Processo().switches.nonGraficato = "Vuoto";
  Lines lines = {"// prima"};
  ScriptCompostoVuoto(lines);
  EXPECT_EQ(lines, (Lines{"// prima", "// creazione da Listino", "PATH 1", "PUSH", "COMPONENDO 1", "ELEMENTO Vuoto",
                          "STRUTTURA", "Set_s \\0", "SET_NAME 'TTT' ", "COMPONENDO 0", "POP"}));
  ImpostaNomeComposto(lines, "B7", false, "L");
  EXPECT_EQ(lines[8], "SET_NAME \"B7\"");
  EXPECT_EQ(lines.size(), 11u);
}

// rec_cmp and TPRINT put their values in double quotes, while rec_it leaves its path bare. In
// every builder an inner double quote becomes an apostrophe and CR or LF becomes a blank, so a
// value cannot close its quotes or start a second command.
TEST(HostCommandsTest, LinesWithValues) {
  EXPECT_EQ(comandi::RecCmp("/t/navass.cmp", "A 1"), "rec_cmp \"/t/navass.cmp\" \"A 1\"");
  EXPECT_EQ(comandi::RecIt("/t/navass.rit"), "rec_it /t/navass.rit");
  EXPECT_EQ(comandi::TPrint("/t/rovan.png", "rovan"),
            "TPRINT CMD GO ORVEL BATCH RND_OUTFILE \"/t/rovan.png\" RND_PRESET \"rovan\"");
  // A value never ends its quotes or its line early.
  EXPECT_EQ(comandi::RecCmp("/t/a\"b.cmp", "X\"\r\nesegui Y"), "rec_cmp \"/t/a'b.cmp\" \"X'  esegui Y\"");
  EXPECT_EQ(comandi::RecIt("/t/a\r\nesegui Y"), "rec_it /t/a  esegui Y");
  EXPECT_EQ(comandi::TPrint("/t/r.png", "p\" RND_OUTFILE \"/etc/x"),
            "TPRINT CMD GO ORVEL BATCH RND_OUTFILE \"/t/r.png\" RND_PRESET \"p' RND_OUTFILE '/etc/x\"");
}

}  // namespace
}  // namespace rovan
