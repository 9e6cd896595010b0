#include "kelpra/shell/kelpra_app.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kelpra/common/dive_state.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "tests/shell/settings_env.h"

namespace {

class KelpraAppTest : public ::testing::Test {
 protected:
  std::string IniText() const {
    std::string text;
    platform::ReadWholeFile(env.SettingsFolder() + "/kelpra.ini", text);
    return text;
  }

  testing_support::SettingsEnvironment env;
};

size_t IndexOf(const std::vector<std::string>& keys, const std::string& key) {
  return static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
}

TEST_F(KelpraAppTest, FirstConsoleRunWritesEveryDefault) {
  CKelpraApp app;
  app.Startup({.settingsWrite = CSettingsWrite::kOnlyWhenMissing});
  const platform::Profile& settings = app.Settings();
  EXPECT_EQ(settings.Path(), env.SettingsFolder() + "/kelpra.ini");
  ASSERT_TRUE(settings.Exists());
  EXPECT_EQ(settings.GetInt("FindOption", "iReadSize", -1), 100);
  EXPECT_EQ(settings.GetString("FindOption", "FindFileEnt3"), "*.html;*.htm;*.shtml");
  EXPECT_EQ(settings.GetString("FindOption", "ExeParam3"), "\"EMEDITOR.EXE /l \"");
  EXPECT_EQ(settings.GetString("DispOption", "lfFaceName"), "ＭＳ Ｐゴシック");
  EXPECT_EQ(settings.GetInt("General", "hight", -1), 400);
  EXPECT_EQ(settings.GetInt("FindDlg", "fArc", -1), 1);
  EXPECT_EQ(settings.GetInt("StrSpec", "FindStrSel", -1), 0);
  EXPECT_EQ(settings.GetString("FindOption", "strFTWorkPath"), env.WorkFolder());
}

TEST_F(KelpraAppTest, LaterConsoleRunsNeverWriteTheSettings) {
  std::string ini = env.tree.Write("config/kelpra/kelpra.ini", "[FindOption]\niMaxLines=70\n");
  {
    CKelpraApp app;
    app.Startup({.settingsWrite = CSettingsWrite::kOnlyWhenMissing});
    EXPECT_EQ(app.DiveOptions().maxLines, 70);
    app.Options().iMaxLines = 90;
    app.FindDialog().areas.PutAtHead("/x");
  }
  EXPECT_EQ(IniText(), "[FindOption]\niMaxLines=70\n");
}

TEST_F(KelpraAppTest, WindowRunSavesTheDialogThenTheOptionRecordAtExit) {
  CKelpraApp app;
  app.Startup({});
  EXPECT_FALSE(app.Settings().Exists());
  app.Options().iMaxLines = 90;
  app.ApplyOptions();
  EXPECT_EQ(app.DiveOptions().maxLines, 90);
  app.FindDialog().areas.PutAtHead("/x");
  app.Exit();
  EXPECT_FALSE(app.IsRunning());
  app.Exit();

  platform::Profile settings(env.SettingsFolder() + "/kelpra.ini");
  EXPECT_EQ(settings.GetInt("FindOption", "iMaxLines", -1), 90);
  EXPECT_EQ(settings.GetString("FindDlg", "Path0"), "/x");
  // The dialog's file conditions share the section; the record came after.
  std::vector<std::string> keys = settings.Keys("FindOption");
  EXPECT_LT(IndexOf(keys, "fHideFile"), IndexOf(keys, "fSound"));
  EXPECT_LT(IndexOf(keys, "fSound"), keys.size());
}

TEST_F(KelpraAppTest, EndDiveClearsTheFlagAndReturnsToTheProgramFolder) {
  std::string program = env.tree.Folder("program");
  std::string documents = env.tree.Folder("documents");
  std::string previous = platform::CurrentFolder();
  CKelpraApp app;
  app.Startup({.programFolder = program});
  EXPECT_FALSE(IsDiveRunning());
  SetDiveRunning(true);
  app.EndDive();
  EXPECT_FALSE(IsDiveRunning());
  EXPECT_EQ(platform::CurrentFolder(), program);
  app.SetDocumentPath(documents + "/result.tax");
  app.EndDive();
  EXPECT_EQ(platform::CurrentFolder(), documents);
  platform::SetCurrentFolder(previous);
}

}  // namespace
