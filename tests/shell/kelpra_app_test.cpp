/*
 * Runs the application object through whole sessions: Startup reads the settings, the session
 * changes options, dialog or result, and the files on disk are checked after it ends. A console
 * start with kOnlyWhenMissing writes the settings when there is no file yet, while a window run
 * saves them at exit. Tag files carry a result and its request from one session to the next. The
 * dive flag and the current folder belong to the process and not to one CKelpraApp, so tests that
 * change them have to put them back.
 */
#include "kelpra/shell/kelpra_app.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kelpra/common/dive_state.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "tests/shell/settings_env.h"
#include "tests/support/recording_hooks.h"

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

// Gives keys.size() for an absent key, so comparing the result with the size also tells whether
// the key is there.
size_t IndexOf(const std::vector<std::string>& keys, const std::string& key) {
  return static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
}

TEST_F(KelpraAppTest, FirstConsoleRunWritesEveryDefault) {
  CKelpraApp app;
  // The defaults must be on disk as soon as Startup returns; the checks below run without a call
  // to Exit.
  app.Startup({.settingsWrite = CSettingsWrite::kOnlyWhenMissing});
  const platform::Profile& settings = app.Settings();
  EXPECT_EQ(settings.Path(), env.SettingsFolder() + "/kelpra.ini");
  ASSERT_TRUE(settings.Exists());
  EXPECT_EQ(settings.GetInt("FindOption", "iReadSize", -1), 100);
  EXPECT_EQ(settings.GetString("FindOption", "FindFileEnt3"), "*.html;*.htm;*.shtml");
  EXPECT_EQ(settings.GetString("FindOption", "ExeParam3"), "\"EMEDITOR.EXE /l \"");
  EXPECT_EQ(settings.GetString("DispOption", "lfFaceName"), "ＭＳ Ｐゴシック");
  EXPECT_EQ(settings.GetInt("General", "hight", -1), 810);  // three quarters of the nominal screen
  EXPECT_EQ(settings.GetInt("FindDlg", "fArc", -1), 1);
  EXPECT_EQ(settings.GetInt("StrSpec", "FindStrSel", -1), 0);
  EXPECT_EQ(settings.GetString("FindOption", "strFTWorkPath"), env.WorkFolder());
}

TEST_F(KelpraAppTest, HostileSettingsStartWithDefaultsOrClampedValues) {
  // No [General] or [DispOption] at all, an overlong line, binary bytes,
  // absurd numbers: the program starts, keeps what is readable and puts
  // defaults where a value is out of its range.
  std::string text = "[FindOption]\n" + std::string(300000, 'z') + "\n";
  text += std::string("\x00\x01\xff=\xfe\n", 7);
  text += "iReadSize=99999999999999999999\niMaxLines=70\n";
  env.tree.Write("config/kelpra/kelpra.ini", text);
  CKelpraApp app;
  app.Startup({.settingsWrite = CSettingsWrite::kOnlyWhenMissing});
  // The 70 stands behind the overlong line and the binary bytes, so reading has to go on past
  // both.
  EXPECT_EQ(app.DiveOptions().maxLines, 70);
  EXPECT_EQ(app.DiveOptions().readSize, CDiveOptions().readSize);

  // Unlike the huge number above, -5 fits an int but lies outside the range, and it gives the same
  // default.
  env.tree.Write("config/kelpra/kelpra.ini", "[FindOption]\niReadSize=-5\niMaxLines=-99999999999\n");
  CKelpraApp again;
  again.Startup({.settingsWrite = CSettingsWrite::kOnlyWhenMissing});
  EXPECT_EQ(again.DiveOptions().readSize, CDiveOptions().readSize);
}

TEST_F(KelpraAppTest, LaterConsoleRunsNeverWriteTheSettings) {
  std::string ini = env.tree.Write("config/kelpra/kelpra.ini", "[FindOption]\niMaxLines=70\n");
  {
    // The inner block destroys the application before the file is compared, so a save made on
    // destruction would show. The changed option and area give it something to write.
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
  // In this mode a missing settings file is still missing after Startup; it appears at exit.
  EXPECT_FALSE(app.Settings().Exists());
  app.Options().iMaxLines = 90;
  // Options is the record being edited, DiveOptions the values in effect; ApplyOptions carries the
  // change from one to the other.
  app.ApplyOptions();
  EXPECT_EQ(app.DiveOptions().maxLines, 90);
  app.FindDialog().areas.PutAtHead("/x");
  app.Exit();
  EXPECT_FALSE(app.IsRunning());
  // A repeated Exit must do no harm once the application has stopped.
  app.Exit();

  platform::Profile settings(env.SettingsFolder() + "/kelpra.ini");
  EXPECT_EQ(settings.GetInt("FindOption", "iMaxLines", -1), 90);
  EXPECT_EQ(settings.GetString("FindDlg", "Path0"), "/x");
  // The dialog's file conditions share the section; the record came after.
  std::vector<std::string> keys = settings.Keys("FindOption");
  // fHideFile comes from the dialog and fSound from the option record, so their places in the
  // section show which was saved first. The second check is needed because an absent fSound would
  // count as keys.size() and pass the first.
  EXPECT_LT(IndexOf(keys, "fHideFile"), IndexOf(keys, "fSound"));
  EXPECT_LT(IndexOf(keys, "fSound"), keys.size());
}

// Keeps one number under its own key, the way a part stored with the
// search dialog does.
struct StoredNumber {
  void Load(const platform::Profile& profile) { value = profile.GetInt("MetaChars", "n", 0); }
  bool Save(const platform::Profile& profile) const { return profile.WriteInt("MetaChars", "n", value); }
  int value = 0;
};

TEST_F(KelpraAppTest, PartsStoredWithTheDialogAreLoadedAndSaved) {
  env.tree.Write("config/kelpra/kelpra.ini", "[MetaChars]\nn=4\n");
  StoredNumber number;
  // The wrapper lets a plain type with matching Load and Save join the stored parts. It refers to
  // the number instead of copying it, so the 5 set after Startup is what Exit writes. Both objects
  // are declared before the application and therefore outlive it.
  CStoredObject<StoredNumber> stored(number);
  CKelpraApp app;
  app.Startup({.storedWithDialog = {&stored}});
  EXPECT_EQ(number.value, 4);
  number.value = 5;
  app.Exit();
  EXPECT_EQ(platform::Profile(env.SettingsFolder() + "/kelpra.ini").GetInt("MetaChars", "n", 0), 5);
}

TEST_F(KelpraAppTest, EndDiveClearsTheFlagAndReturnsToTheProgramFolder) {
  std::string program = env.tree.Folder("program");
  std::string documents = env.tree.Folder("documents");
  // Kept so that the last line can restore it; otherwise later tests would resolve relative paths
  // against a folder of this one.
  std::string previous = platform::CurrentFolder();
  CKelpraApp app;
  app.Startup({.programFolder = program});
  EXPECT_FALSE(IsDiveRunning());
  SetDiveRunning(true);
  app.EndDive();
  EXPECT_FALSE(IsDiveRunning());
  EXPECT_EQ(platform::CurrentFolder(), program);
  // A document's folder takes precedence over the program folder. The document itself does not
  // exist here; its folder does.
  app.SetDocumentPath(documents + "/result.tax");
  app.EndDive();
  EXPECT_EQ(platform::CurrentFolder(), documents);
  platform::SetCurrentFolder(previous);
}

TEST_F(KelpraAppTest, StartupDocumentFollowsTheCommandLine) {
  struct Case {
    const char* ini;
    bool hasArguments;
    std::string fileArgument;
    // True where the automatic tag file is expected. Its path is asked of the started application,
    // so the table cannot hold it.
    bool autoFile;
    std::string tagFile;
    bool dive;
  };
  // Without arguments, fDefTagAuto decides whether the automatic file is opened. A .tax argument,
  // here in capitals, is opened itself and starts no dive. Other arguments request a dive and use
  // the automatic file even with fDefTagAuto=0.
  const Case cases[] = {
      {"", false, "", true, "", false},
      {"[FindOption]\nfDefTagAuto=0\n", false, "", false, "", false},
      {"[FindOption]\nfDefTagAuto=0\n", true, "/data/Result.TAX", false, "/data/Result.TAX", false},
      {"[FindOption]\nfDefTagAuto=0\n", true, "/data/a.txt", true, "", true},
      {"", true, "", true, "", true},
  };
  for (const Case& c : cases) {
    // Written anew in each round, so that settings left by the preceding application cannot decide
    // the case.
    env.tree.Write("config/kelpra/kelpra.ini", c.ini);
    CKelpraApp app;
    app.Startup({});
    CStartupDocument document = app.ChooseStartupDocument(c.hasArguments, c.fileArgument);
    EXPECT_EQ(document.tagFile, c.autoFile ? app.AutoTagFile() : c.tagFile) << c.fileArgument;
    EXPECT_EQ(document.diveRequested, c.dive) << c.fileArgument;
  }
}

// Fills the result with a folder, a file and a hit line.
void FillResult(CKelpraApp& app) {
  // The order of the entries carries meaning: a line belongs to the file above it, and the file to
  // the folder above that. EntryLineText(2) joins the three into "/data/a.txt(3):a key", taking
  // the 3 from the line's numberA.
  CFindList& result = app.Result();
  CListEntryArray& entries = result.Entries();
  entries.Append()->path.SetPath("/data/");
  CListEntry* file = entries.Append();
  file->path.SetPath("a.txt");
  file->numberA = 1;
  CListEntry* line = entries.Append();
  line->text = "a key";
  line->numberA = 3;
  line->marks.Add({2, 3});
  result.Counters() = {1, 1, 1, 1};
  result.Log().SetText(CDString("log\r\n"));
  CDiveRequest& request = app.FindDialog().request;
  request.keyword = platform::Utf8ToCp932("ｷｰ*");
  request.fileTypes.SetText("*.txt");
  request.area.SetPath("/data");
  request.keywordEmpty = 0;
}

TEST_F(KelpraAppTest, TagFilesCarryTheResultAndTheRequestBetweenRuns) {
  std::string path = env.tree.Path("saved.tax");
  {
    CKelpraApp app;
    app.Startup({});
    FillResult(app);
    // A result has no save path until it has been saved under a name.
    EXPECT_EQ(app.SavePath(), "");
    ASSERT_EQ(app.SaveTagFileAs(path), CTagFileStatus::kOk);
    EXPECT_EQ(app.SavePath(), path);
  }
  // A new application, so the result and request checked below can only have come from the tag
  // file.
  CKelpraApp app;
  app.Startup({});
  ASSERT_EQ(app.OpenTagFile(path), CTagFileStatus::kOk);
  EXPECT_EQ(app.DocumentPath(), path);
  ASSERT_EQ(app.Result().Entries().Count(), 3);
  EXPECT_EQ(app.Result().EntryLineText(2), "/data/a.txt(3):a key");
  EXPECT_EQ(app.Result().Entries()[2].marks.Count(), 1u);
  EXPECT_EQ(app.Result().Log().Text(), "log\r\n");
  CFindDlgState& dialog = app.FindDialog();
  EXPECT_EQ(dialog.keywords.Head(), platform::Utf8ToCp932("ｷｰ*"));
  EXPECT_EQ(dialog.texts.fileTypes, "*.txt");
  EXPECT_EQ(dialog.areas.Head(), "/data");
  EXPECT_EQ(dialog.texts.area, "/data");
  // The path was saved in one session and opened in the next, but it is listed once.
  EXPECT_EQ(app.RecentFiles().Items(), std::vector<std::string>{path});
}

TEST_F(KelpraAppTest, RecentFilesKeepFourAndAreSavedAtExit) {
  // Numbering starts at File1, unlike the dialog histories, which start at 0. The empty File2 is
  // skipped.
  env.tree.Write("config/kelpra/kelpra.ini", "[Recent File List]\nFile1=/old/1.tax\nFile2=\nFile3=/old/3.tax\n");
  {
    CKelpraApp app;
    app.Startup({});
    EXPECT_EQ(app.RecentFiles().Items(), (std::vector<std::string>{"/old/1.tax", "/old/3.tax"}));
    for (const char* name : {"a.tax", "b.tax", "c.tax"})
      ASSERT_EQ(app.SaveTagFileAs(env.tree.Path(name)), CTagFileStatus::kOk);
    // Three saves on top of two old entries make five; with room for four, /old/3.tax drops off
    // the end.
    EXPECT_EQ(app.RecentFiles().Items(), (std::vector<std::string>{env.tree.Path("c.tax"), env.tree.Path("b.tax"),
                                                                   env.tree.Path("a.tax"), "/old/1.tax"}));
  }
  // Exit was not called above, so the end of the block must be enough to get the list onto the
  // disk.
  platform::Profile settings(env.SettingsFolder() + "/kelpra.ini");
  EXPECT_EQ(settings.GetString("Recent File List", "File1"), env.tree.Path("c.tax"));
  EXPECT_EQ(settings.GetString("Recent File List", "File4"), "/old/1.tax");
  EXPECT_EQ(settings.GetString("Recent File List", "File0", "missing"), "missing");
}

TEST_F(KelpraAppTest, AutomaticTagFileIsWrittenAtCloseAndNeverSavedOver) {
  {
    CKelpraApp app;
    app.Startup({});
    FillResult(app);
    app.SetDocumentPath("/elsewhere/open.tax");
    ASSERT_TRUE(app.SaveAutoTagFile());
    // The automatic file is a side copy: writing it leaves the document with the path it had.
    EXPECT_EQ(app.DocumentPath(), "/elsewhere/open.tax");
    EXPECT_EQ(app.AutoTagFile(), env.ProgramFolder() + "/_auto_.tax");
    // A running dive blocks the automatic save. The flag is process-wide and has to be reset for
    // what follows.
    SetDiveRunning(true);
    EXPECT_FALSE(app.SaveAutoTagFile());
    SetDiveRunning(false);
  }
  CKelpraApp app;
  app.Startup({});
  ASSERT_TRUE(app.OpenStartupDocument(app.ChooseStartupDocument(false, "")));
  EXPECT_EQ(app.Result().Entries().Count(), 3);
  EXPECT_EQ(app.DocumentPath(), app.AutoTagFile());
  // The automatic file counts as the open document but yields no save path, so it is not offered
  // as a target for saving.
  EXPECT_EQ(app.SavePath(), "");
  app.Options().fDefTagAuto = 0;
  EXPECT_FALSE(app.SaveAutoTagFile());
}

TEST_F(KelpraAppTest, DamagedTagFileIsReportedAndChangesNothing) {
  testing_support::RecordingHooks hooks;
  CKelpraApp app;
  app.Startup({});
  FillResult(app);
  // The length is given because the bytes include zeros, at which a plain C string would end.
  std::string damaged = env.tree.Write("damaged.tax", std::string("\xC8\x00\x01\x00", 4));
  EXPECT_EQ(app.OpenTagFile(damaged), CTagFileStatus::kDamaged);
  ASSERT_EQ(hooks.boxes.size(), 1u);
  EXPECT_EQ(hooks.boxes[0], TagFileStatusText(CTagFileStatus::kDamaged));
  EXPECT_EQ(app.Result().Entries().Count(), 3);
  EXPECT_EQ(app.DocumentPath(), "");
  // A missing startup document is not a failure: on a first start no automatic file has been
  // written yet.
  EXPECT_TRUE(app.OpenStartupDocument({env.tree.Path("missing.tax"), false}));
}

TEST_F(KelpraAppTest, SaveAsProposesANameInTheCurrentFolder) {
  std::string previous = platform::CurrentFolder();
  std::string folder = env.tree.Folder("here");
  platform::SetCurrentFolder(folder);
  CKelpraApp app;
  app.Startup({});
  // The proposed name is built from the request's keyword, with * and ? each replaced by an
  // underscore.
  app.FindDialog().request.keyword = "a*b?";
  EXPECT_EQ(app.ProposedSaveAsName(), folder + "/a_b_.tax");
  platform::SetCurrentFolder(previous);
}

}  // namespace
