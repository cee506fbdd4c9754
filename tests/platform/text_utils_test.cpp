#include "platform/text_utils.h"
#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rovan {
namespace {

TEST(TextUtilsTest, FieldsBetweenSeparators) {
  struct Case {
    const char* text;
    int k;
    const char* field;
    int number;
  } cases[] = {
      {"a|b|c", 0, "a", 0},
      {"a|b|c", 2, "c", 0},       // the last field is the rest of the text
      {"a|b|c", 3, "", 0},        // beyond the last field
      {"a||c", 1, "", 0},         // an empty field between two separators
      {"x| 12 |y", 1, " 12 ", 12},  // the field keeps its blanks; the number is read trimmed
      {"x|-7", 1, "-7", -7},
      {"x|12a", 1, "12a", 0},     // not a number
      {"", 0, "", 0},
      {"|", 1, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldView(c.text, '|', c.k), c.field) << c.text << " " << c.k;
    EXPECT_EQ(FieldInt(c.text, '|', c.k), c.number) << c.text << " " << c.k;
  }
}

TEST(TextUtilsTest, CommaTextQuotesWhatWouldSplitOrMislead) {
  struct Case {
    std::vector<std::string> items;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{"A1"}, "A1"},
      {{"A1", "A1#NOCE", "B-2"}, "A1,A1#NOCE,B-2"},
      {{"A 1", "B"}, "\"A 1\",B"},
      {{"A,1"}, "\"A,1\""},
      {{"A\"1"}, "\"A\"\"1\""},
      {{"A\t1"}, "\"A\t1\""},
      {{"", "B"}, ",B"},
  };
  for (const Case& c : cases) EXPECT_EQ(CommaText(c.items), c.text);
}

// Characters of UTF-8 texts: a well-formed sequence of 1 to 4 bytes is one character, and so is each byte
// that begins none (a stray continuation, a cut or overlong sequence, a surrogate).
TEST(Utf8TextTest, CharactersAndTheirCount) {
  struct Case {
    std::string text;
    std::vector<char32_t> caratteri;
  } cases[] = {
      {"", {}},
      {"AB", {U'A', U'B'}},
      {"Küche", {U'K', 0xFC, U'c', U'h', U'e'}},
      {"€\xF0\x9F\xAA\x91", {0x20AC, 0x1FA91}},
      {"a\x80" "b", {U'a', kByteNonUtf8 + 0x80, U'b'}},
      {"\xC3", {kByteNonUtf8 + 0xC3}},                                        // cut short
      {"\xC0\xAF", {kByteNonUtf8 + 0xC0, kByteNonUtf8 + 0xAF}},               // overlong
      {"\xED\xA0\x80", {kByteNonUtf8 + 0xED, kByteNonUtf8 + 0xA0, kByteNonUtf8 + 0x80}},  // surrogate
  };
  for (const Case& c : cases) {
    std::vector<char32_t> letti;
    for (size_t i = 0, n = 0; i < c.text.size(); i += n) letti.push_back(Utf8CharAt(c.text, i, n));
    EXPECT_EQ(letti, c.caratteri) << c.text;
    EXPECT_EQ(Utf8Length(c.text), c.caratteri.size()) << c.text;
  }
  EXPECT_EQ(Utf8Length(std::string(30, 'x')), 30u);
  EXPECT_EQ(Utf8Length("ÀÈÌÒÙàèìòùÄÖÜäöüßçñ"), 19u);
}

TEST(Utf8TextTest, FoldCaseOfTheLettersOfThePriceListsLanguages) {
  const std::pair<const char*, const char*> coppie[] = {
      {"ABCXYZ", "abcxyz"},          {"ÀÉÎÕÜÇÑØÞ", "àéîõüçñøþ"}, {"ĀĂĄĆĈĊČĎĐĒĘĚĞĢĪĮİĶĹĻĽĿŁŃŅŇŊŌŐŒŔŘŚŞŠŢŤŦŪŮŰŲŴŶŸŹŻŽ",
                                                                   "āăąćĉċčďđēęěğģīįiķĺļľŀłńņňŋōőœŕřśşšţťŧūůűųŵŷÿźżž"},
      {"ȘȚǍǦẞẠỆỲ", "șțǎǧßạệỳ"},      {"ΑΒΓΆΈΉΊΌΎΏΣΩ", "αβγάέήίόύώσω"}, {"ς", "σ"},
      {"АБВЁЂЄІЇЈЉЊЋЏЯҐӘӨ", "абвёђєіїјљњћџяґәө"},
  };
  for (const auto& [maiuscole, minuscole] : coppie) {
    const std::string_view m(maiuscole), n(minuscole);
    size_t i = 0, j = 0, lm = 0, ln = 0;
    for (; i < m.size() && j < n.size(); i += lm, j += ln)
      EXPECT_EQ(FoldCase(Utf8CharAt(m, i, lm)), Utf8CharAt(n, j, ln)) << maiuscole << " at " << i;
    EXPECT_EQ(i, m.size());
    EXPECT_EQ(j, n.size());
  }
  // Lower case, signs, digits and other scripts stay as they are.
  for (std::string_view s : {"abcàéß×÷0123 ı€中"})
    for (size_t i = 0, n = 0; i < s.size(); i += n) {
      const char32_t c = Utf8CharAt(s, i, n);
      EXPECT_EQ(FoldCase(c), c) << static_cast<uint32_t>(c);
    }
}

}  // namespace
}  // namespace rovan
