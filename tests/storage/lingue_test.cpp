/*
 * Tests how TLingue builds a data module's list of languages: from the lingue_lis table, from the
 * "lingue" section of the settings file when the table cannot serve, or as ten placeholders in
 * container mode. It also tests how the active language is chosen, from the host's ini file or by
 * hand through the data module. LingueTest creates a fresh SQLite price list for each call, writes
 * the version into opzioni, inserts the given rows and opens a data module on it, so the list is
 * built when that module connects.
 */
#include "storage/lingue.h"

#include <gtest/gtest.h>

#include "host/motore/motore_host.h"
#include "hostlink/process_state.h"
#include "hostlink/settings.h"
#include "tests/storage/listino_fixture.h"

namespace rovan::test {
namespace {

// Adds to ListinoTest a helper that builds one numbered price list per call.
class LingueTest : public ListinoTest {
 protected:
  // A data module on a price list whose lingue_lis holds the given rows, at the given version.
  std::unique_ptr<TDMMain> ConLingue(const std::vector<std::string>& righe, int versione = 20) {
    // The version is written into opzioni.PathRec as text.
    std::vector<std::string> sql = {"update opzioni set PathRec = '" + std::to_string(versione) + "'"};
    for (const std::string& r : righe)
      sql.push_back("insert into lingue_lis (cod_lingua, desc_lingua, pos_lingua, cod_gest) values " + r);
    return Apri("provider=sqlite;Database=" + NuovoListino("l" + std::to_string(n_++) + ".sqlite", sql));
  }
  // Gives each list its own file name, l0.sqlite, l1.sqlite and so on, since one test may open
  // several lists.
  int n_ = 0;
};

TEST_F(LingueTest, FromTheTableWithPositionsOutsideOneToTenIgnored) {
  // The rows at positions 0 and 11 lie outside one to ten and are dropped, leaving two languages;
  // ' EN' shows that the code is trimmed.
  auto dm = ConLingue({"(' EN', 'English', 1, 'ENG')", "('DE', '', 2, NULL)", "('XX', 'Zero', 0, '')",
                       "('YY', 'Eleven', 11, '')"});
  const TLingue& l = dm->lingue();
  ASSERT_EQ(l.ContaLingue(), 2);
  std::string des;
  EXPECT_EQ(l.GetCodice(1, des), "EN");  // trimmed
  EXPECT_EQ(des, "English");
  EXPECT_EQ(l.GetCodice(2, des), "DE");
  EXPECT_EQ(des, "DE");  // no description: the code
  EXPECT_EQ(l.GetCodiceGest(1), "ENG");
  EXPECT_EQ(l.GetCodiceGest(2), "DE");
  // Position 3 holds no language: code and description come back empty, and des is overwritten
  // rather than kept.
  EXPECT_EQ(l.GetCodice(3, des), "");
  EXPECT_EQ(des, "");
  EXPECT_EQ(l.GetDescrizione(3), "");
  // Each loaded language writes one log line with its stored code, management code, description
  // and position, so DE shows empty fields even though the getters fall back to the code.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Lingue <EN> <ENG> <English> <1>", "Lingue <DE> <> <> <2>"}));
}

TEST_F(LingueTest, SettingsFileWhenTheTableCannotServe) {
  // lingua1 and lingua3 give two languages, with ES at position 3.
  FileImpostazioni().WriteString("lingue", "lingua1", "IT");
  FileImpostazioni().WriteString("lingue", "lingua3", "ES");
  struct Case {
    const char* what;
    std::vector<std::string> righe;
    int versione;
    int attese;  // languages found
  } cases[] = {
      {"empty table", {}, 20, 2},
      {"version below 12", {"('EN', 'English', 1, '')"}, 11, 2},
      {"table rows all ignored: the settings file is not read", {"('EN', 'English', 0, '')"}, 20, 0},
  };
  for (const Case& c : cases) {
    auto dm = ConLingue(c.righe, c.versione);
    EXPECT_EQ(dm->lingue().ContaLingue(), c.attese) << c.what;
  }
  // An empty table at version 20 falls back to the settings file, where ES at position 3 has no
  // description and so shows its code.
  auto dm = ConLingue({}, 20);
  std::string des;
  EXPECT_EQ(dm->lingue().GetCodice(3, des), "ES");
  EXPECT_EQ(des, "ES");
  // A web price list never reads the table.
  TLingue web;
  web.Update(20, dm->GetQuery(), true);
  EXPECT_EQ(web.ContaLingue(), 2);
}

TEST_F(LingueTest, PlaceholdersInContainerMode) {
  // Set before the data module opens, since the list is built on connecting.
  Processo().containerMode = true;
  auto dm = ConLingue({"('EN', 'English', 0, '')"});
  // Container mode yields ten placeholders even though the table's only row sits at position 0.
  ASSERT_EQ(dm->lingue().ContaLingue(), 10);
  std::string des;
  EXPECT_EQ(dm->lingue().GetCodice(10, des), "10");
  EXPECT_EQ(des, "Lingua 10");
  // In container mode the host's settings do not choose the language.
  EXPECT_EQ(dm->GetIdLingua(), 0);
}

TEST_F(LingueTest, ActiveLanguage) {
  const std::string hostIni = folder_.File("kalvor.ini");
  // The host reads its ini file from the test folder, so each test writes its own [Translate]
  // section.
  kalvor::Host::Instance().SetIniFile(hostIni);
  WriteFile(hostIni, "[Translate]\nListLanguage=DE\nid_attiva_listino=1\n");
  auto dm = ConLingue({"('EN', 'English', 1, '')", "('DE', 'Deutsch', 2, '')"});
  // ListLanguage=DE matches the language at position 2 and wins over id_attiva_listino=1.
  EXPECT_EQ(dm->GetIdLingua(), 2);  // by code first

  TLingue& l = dm->lingue();
  // A failed lookup leaves the host-side id at 0.
  EXPECT_FALSE(l.SettaLinguaCod("de"));  // codes are case-sensitive
  EXPECT_EQ(l.GetIdLinguaKalvor(), 0);
  EXPECT_TRUE(dm->SetIdLingua(1));
  EXPECT_EQ(dm->GetIdLingua(), 1);
  // An id outside the list returns false and clears the active language to 0.
  EXPECT_FALSE(dm->SetIdLingua(5));
  EXPECT_EQ(dm->GetIdLingua(), 0);

  // With ListLanguage gone, the choice comes from id_attiva_listino.
  WriteFile(hostIni, "[Translate]\nid_attiva_listino=1\n");
  EXPECT_TRUE(l.SettaLinguaDaKalvor());
  EXPECT_EQ(l.GetIdLinguaKalvor(), 1);
  // Reopening rebuilds the list and forgets the choice made by hand.
  dm->SetIdLingua(2);
  dm->DisConnetti();
  ASSERT_TRUE(dm->Connetti());
  // Reconnecting reads the ini file again, so the id is 1 rather than the 2 set by hand.
  EXPECT_EQ(dm->GetIdLingua(), 1);
}

}  // namespace
}  // namespace rovan::test
