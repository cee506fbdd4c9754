/*
 * Tests the password helpers. ScramblePassword and ClearPassword must be inverse,
 * length-preserving, and leave every character outside ASCII letters and digits in place.
 * DecodificaConnessione rewrites the scrambled password forms of a connection string into a plain
 * Password= entry. NascondiPassword masks every password value for display. ConnectionTest points
 * ROVAN_REGISTRY_FILE at an INI file that holds the stored password and unsets it after each test.
 */
#include "hostlink/password.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace rovan {
namespace {

TEST(PasswordTest, ScramblingIsLengthPreservingAndInvertible) {
  // The bytes of "àè ü" all fall outside the ASCII letter and digit ranges, so scrambling leaves
  // them unchanged.
  const std::string texts[] = {"", "secret", "Pa55-word 2024!", "zzzZZZ999", "àè ü", "aaaa"};
  for (int variant : {1, 2}) {
    for (const std::string& t : texts) {
      std::string s = ScramblePassword(t, variant);
      EXPECT_EQ(s.size(), t.size());
      EXPECT_EQ(ClearPassword(s, variant), t) << t << " variant " << variant;
      for (size_t i = 0; i < t.size(); ++i) {
        bool alnum = (t[i] >= 'a' && t[i] <= 'z') || (t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= '0' && t[i] <= '9');
        if (!alnum) {
          EXPECT_EQ(s[i], t[i]);
        }
      }
    }
  }
  // Checks that scrambling changes at least something.
  EXPECT_NE(ScramblePassword("secret", 1), "secret");
  // Variant 2 shifts by the position in the run, so repeated letters differ.
  std::string v2 = ScramblePassword("aaaa", 2);
  EXPECT_NE(v2[0], v2[1]);
  // Variant 1 maps each character on its own, so "aaaa" becomes four copies of the scrambled "a".
  EXPECT_EQ(ScramblePassword("aaaa", 1), std::string(4, ScramblePassword("a", 1)[0]));
  // The shift restarts after a character outside the runs.
  EXPECT_EQ(ScramblePassword("ab-ab", 2).substr(0, 2), ScramblePassword("ab-ab", 2).substr(3, 2));
}

class ConnectionTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("ROVAN_REGISTRY_FILE"); }
  void Registry(const std::string& psw) {
    path_ = ::testing::TempDir() + "registry.ini";
    // The file holds a section named kPasswordRegistryKey with the scrambled password under PSW,
    // using CRLF line ends.
    std::ofstream(path_) << "[" << kPasswordRegistryKey << "]\r\nPSW=" << psw << "\r\n";
    setenv("ROVAN_REGISTRY_FILE", path_.c_str(), 1);
  }
  std::string path_;
};

// A value wrapped in asterisks is cleared with variant 1 under any case of the Password key.
// PasswordCR uses variant 1 without asterisks, and PASSWORDCR2 uses variant 2 with surrounding
// spaces trimmed. Each decoded form is rewritten with the key Password. A bare PASSWORDCR gives an
// empty Password=, while plain values, a lone "*" and "***" without a registry file stay as they
// are.
TEST_F(ConnectionTest, PasswordTreatment) {
  const std::string s1 = ScramblePassword("Tiger42", 1);
  const std::string s2 = ScramblePassword("Tiger42", 2);
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"Provider=SQLNCLI11;Data Source=srv;User ID=sa", "Provider=SQLNCLI11;Data Source=srv;User ID=sa"},
      {"Data Source=srv;Password=plain;User ID=sa", "Data Source=srv;Password=plain;User ID=sa"},
      {"Data Source=srv;password=*" + s1 + "*;User ID=sa", "Data Source=srv;Password=Tiger42;User ID=sa"},
      {"Data Source=srv;PASSWORD=*" + s1 + "*", "Data Source=srv;Password=Tiger42"},
      {"Data Source=srv;Password=***;User ID=sa", "Data Source=srv;Password=***;User ID=sa"},
      {"Data Source=srv;PasswordCR=" + s1 + ";User ID=sa", "Data Source=srv;Password=Tiger42;User ID=sa"},
      {"Data Source=srv;PASSWORDCR2= " + s2 + " ;User ID=sa", "Data Source=srv;Password=Tiger42;User ID=sa"},
      {"Data Source=srv;PASSWORDCR2=" + s2, "Data Source=srv;Password=Tiger42"},
      {"Data Source=srv;PASSWORDCR", "Data Source=srv;Password="},
      {"Data Source=srv;Password=*", "Data Source=srv;Password=*"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodificaConnessione(c.in), c.out) << c.in;
}

TEST_F(ConnectionTest, StoredPasswordFromTheRegistry) {
  Registry(ScramblePassword("FromRegistry", 1));
  // "***" is replaced by the registry's PSW, cleared with variant 1. In "****" the outer asterisks
  // act as delimiters, so the two asterisks between them are cleared as a scrambled value.
  EXPECT_EQ(DecodificaConnessione("Data Source=srv;Password=***;User ID=sa"),
            "Data Source=srv;Password=FromRegistry;User ID=sa");
  // Only the exact three asterisks ask the registry.
  EXPECT_EQ(DecodificaConnessione("Password=****"), "Password=" + ClearPassword("**", 1));
}

// A connection string or a message quoting one is shown without its passwords, whatever their key's form and
// whatever the value holds; everything else stays as it is.
TEST(NascondiPasswordTest, HidesEveryPasswordValue) {
  // Keys keep their written form and only the value becomes "***". A value runs to the next ';' or
  // the end of the text, so "=" inside it and the rest of a quoted message are masked too. A
  // braced value runs to its closing brace, with "}}" as an escaped brace, and a double-quoted
  // value uses "" as an escaped quote. An unclosed brace masks everything to the end.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"Provider=SQLNCLI11;Data Source=srv;User ID=sa", "Provider=SQLNCLI11;Data Source=srv;User ID=sa"},
      {"Data Source=srv;Password=Tiger42;User ID=sa", "Data Source=srv;Password=***;User ID=sa"},
      {"Driver={X};UID=sa;PWD=a=b", "Driver={X};UID=sa;PWD=***"},
      {"Driver={X};pwd = {a;b}}c};Server=s", "Driver={X};pwd = ***;Server=s"},
      {"Data Source=srv;Password=\"a;b\"\"c\";x=1", "Data Source=srv;Password=***;x=1"},
      {"Jet OLEDB:Database Password=abc;Mode=Share", "Jet OLEDB:Database Password=***;Mode=Share"},
      {"Data Source=srv;PASSWORDCR2=Xyz9;PASSWORD=*q*", "Data Source=srv;PASSWORDCR2=***;PASSWORD=***"},
      {"Password={unclosed;x=1", "Password=***"},
      {"Password=", "Password=***"},
      {"cannot open provider=x;Password=s3cret: login failed", "cannot open provider=x;Password=***"},
  };
  for (const Case& c : cases) EXPECT_EQ(NascondiPassword(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace rovan
