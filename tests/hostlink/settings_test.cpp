/*
 * Tests where the settings file lives and how saved window geometry is stored and loaded. With no
 * host link, the file sits beside the executable. CaricaPosizioneForm applies stored Top, Left,
 * Height and Width under validity and screen-bound rules. SalvaPosizioneForm writes the size only
 * when asked. The fixture deletes the file before and after each test and drops the settings
 * object afterwards.
 */
#include "hostlink/settings.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/system_paths.h"

namespace rovan {
namespace {

// Without the host link the settings file lives beside the executable.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::remove(FileImpostazioni().fileName().c_str()); }
  void TearDown() override {
    std::remove(FileImpostazioni().fileName().c_str());
    ReleaseFileImpostazioni();
  }
};

TEST_F(SettingsTest, FileBesideTheExecutableWithoutHost) {
  EXPECT_EQ(FileImpostazioni().fileName(), ExecutableFolder() + "rovan.ini");
}

TEST_F(SettingsTest, WindowPositionLoadRules) {
  // On the 1920 x 1080 screen, a 300-high window with a stored top of 5000 goes to 1080 - 300 =
  // 780. A 400-wide window with a stored left of 1700 goes to 1920 - 400 = 1520. A stored height
  // of 10 or less is ignored, and 11 is used. A stored top or left of 0 is ignored.
  constexpr int kScreenW = 1920, kScreenH = 1080;
  struct Case {
    const char* what;
    int top, left, height, width;  // stored values (-1 none)
    FormGeometry expected;         // from a 400 x 300 window at 50, 60
  } cases[] = {
      {"nothing stored", -1, -1, -1, -1, {50, 60, 300, 400}},
      {"stored position", 100, 200, -1, -1, {100, 200, 300, 400}},
      {"top of 0 is ignored", 0, 200, -1, -1, {50, 60, 300, 400}},
      {"left of 0 is ignored", 100, 0, -1, -1, {50, 60, 300, 400}},
      {"top beyond the screen is flush with the bottom", 5000, 200, -1, -1, {780, 200, 300, 400}},
      {"left beyond the screen is flush with the right", 100, 1700, -1, -1, {100, 1520, 300, 400}},
      {"size stored", -1, -1, 500, 600, {50, 60, 500, 600}},
      {"height of 10 is ignored", -1, -1, 10, 600, {50, 60, 300, 400}},
      {"height of 11 is applied", -1, -1, 11, 600, {50, 60, 11, 600}},
  };
  for (const Case& c : cases) {
    ProfileFile& ini = FileImpostazioni();
    // Erasing the section keeps one case's stored values from reaching the next.
    ini.Erase("FormTest", "");
    if (c.top != -1) ini.WriteInteger("FormTest", "Top", c.top);
    if (c.left != -1) ini.WriteInteger("FormTest", "Left", c.left);
    if (c.height != -1) ini.WriteInteger("FormTest", "Height", c.height);
    if (c.width != -1) ini.WriteInteger("FormTest", "Width", c.width);
    FormGeometry g{50, 60, 300, 400};
    // The final true makes the stored height and width apply as well as the position.
    CaricaPosizioneForm("FormTest", g, kScreenW, kScreenH, true);
    EXPECT_EQ(g.top, c.expected.top) << c.what;
    EXPECT_EQ(g.left, c.expected.left) << c.what;
    EXPECT_EQ(g.height, c.expected.height) << c.what;
    EXPECT_EQ(g.width, c.expected.width) << c.what;
  }
}

TEST_F(SettingsTest, SaveThenLoadWithAndWithoutSize) {
  SalvaPosizioneForm("FormEdit", FormGeometry{120, 130, 700, 900}, false);
  // Saving with false writes no size, so Height reads back as the default -1.
  EXPECT_EQ(FileImpostazioni().ReadInteger("FormEdit", "Height", -1), -1);
  SalvaPosizioneForm("FormEdit", FormGeometry{120, 130, 700, 900}, true);
  FormGeometry g{1, 1, 100, 100};
  // Loading with false applies the stored position (top 120) but keeps the current height of 100;
  // the next load with true takes the saved 700 x 900.
  CaricaPosizioneForm("FormEdit", g, 1920, 1080, false);
  EXPECT_EQ(g.top, 120);
  EXPECT_EQ(g.height, 100);
  CaricaPosizioneForm("FormEdit", g, 1920, 1080, true);
  EXPECT_EQ(g.height, 700);
  EXPECT_EQ(g.width, 900);
}

}  // namespace
}  // namespace rovan
