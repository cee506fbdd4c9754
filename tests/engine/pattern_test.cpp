// The search pattern: "*", "?", sets, case, and the "*tail" patterns matched on the end of a text only.
#include "engine/pattern.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rovan {
namespace {

TEST(PatternTest, MatchesAsTheSearchRulesSay) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"AB", "ab", true},           {"AB", "abc", false},          {"a?c", "ABC", true},
      {"a*", "a", true},            {"*", "", true},               {"*b*", "abc", true},
      {"*b*", "acd", false},        {"a*c*e", "abxcye", true},     {"[a-c]x", "Bx", true},
      {"[!a-c]x", "bx", false},     {"[^a-c]x", "dx", true},       {"[]]", "]", true},
      // "*" then a part without "*": only the end of the text counts.
      {"*-00012?", "CU-BAS-045-000123", true},  {"*-00012?", "CU-BAS-045-000133", false},
      {"*-00012?", "-00012", false},            {"*-00012?", "-000129", true},
      {"*[0-9]?", "x7y", true},                 {"*[!0-9]?", "x7y", false},
      {"*[]]a", "x]A", true},                   {"*?", "", false},
      {"*[*]", "a*", true},                     {"*[*]", "ab", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Pattern(c.pattern).Corrisponde(c.text), c.matches) << c.pattern << " " << c.text;
  EXPECT_THROW(Pattern("a[bc"), std::invalid_argument);
}

// Descriptions and codes are UTF-8: "?" and a set take one character whatever its bytes, and case is
// ignored for the letters of the price lists' languages, also in sets and in "*tail" patterns.
TEST(PatternTest, WorksOnCharactersAndFoldsTheCaseOfEveryLanguagesLetters) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"KÜCHE", "Küche", true},         {"K?che", "Küche", true},        {"K??che", "Küche", false},
      {"[ü]", "Ü", true},               {"[!ü]", "Ü", false},            {"[à-ù]X", "Èx", true},
      {"*?che", "Küche", true},         {"*??che", "Küche", true},       {"*???che", "Küche", false},
      {"*ü?", "KÜC", true},             {"?", "€", true},                {"??", "€", false},
      {"ŁÓDŹ", "łódź", true},           {"ČESKÁ ŠÍŘE", "česká šíře", true}, {"SEVİLLA", "sevilla", true},
      {"ΚΟΥΖΊΝΑ", "κουζίνα", true},     {"*ΟΣ", "λόγος", true},          {"КУХНЯ", "кухня", true},
      {"ҐАНОК", "ґанок", true},         {"STRAẞE", "straße", true},      {"Küche", "Kuche", false},
      // A byte that begins no character is one character that equals only itself.
      {"a?b", "a\xFF" "b", true},      {"a\xFF*", "a\xFF" "b", true},  {"a\xFE*", "a\xFF" "b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Pattern(c.pattern).Corrisponde(c.text), c.matches) << c.pattern << " " << c.text;
  EXPECT_THROW(Pattern("[ü"), std::invalid_argument);
}

}  // namespace
}  // namespace rovan
