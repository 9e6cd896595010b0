/*
 * Checks how COptionRecord is filled from kelpra.ini, repaired and written back. Most tests put
 * ini text into a temporary settings folder, load a record from it and look at the outcome, so
 * missing keys, values out of range and unusable folders are seen turning into defaults. Others
 * save a record and inspect the raw keys before loading again. The excluded file types are not a
 * field of the record but sit behind ExcludedFiles(), which loading and saving also reach, so a
 * test that changes them puts them back. The last test moves the work folder and switches between
 * a record and their page.
 */
#include "kelpra/shell/option_record.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kelpra/dive/file_scan.h"
#include "kelpra/common/messages.h"
#include "kelpra/dive/search_log.h"
#include "kelpra/plugins/file_trans_array.h"
#include "kelpra/shell/exe_params.h"
#include "kelpra/shell/file_trans_page.h"
#include "kelpra/shell/settings_location.h"
#include "platform/file.h"
#include "tests/shell/settings_env.h"

namespace {

class OptionRecordTest : public ::testing::Test {
 protected:
  // A kelpra.ini holding text, and its profile.
  platform::Profile Settings(const std::string& text) {
    // The path has to match the folder that the environment set as XDG_CONFIG_HOME. Each call
    // replaces the whole file, so nothing from an earlier text remains.
    env.tree.Write("config/kelpra/kelpra.ini", text);
    return OpenSettings();
  }
  COptionRecord Loaded(const std::string& text, CScreenSize screen = {}) {
    COptionRecord record;
    record.Load(Settings(text), screen);
    return record;
  }

  testing_support::SettingsEnvironment env;
};

TEST_F(OptionRecordTest, SettingsFileLivesInTheCreatedSettingsFolder) {
  platform::Profile profile = OpenSettings();
  EXPECT_EQ(profile.Path(), env.SettingsFolder() + "/kelpra.ini");
  EXPECT_TRUE(std::filesystem::is_directory(env.SettingsFolder()));
  // Opening makes the folder but not the file, so a first start still counts as having no
  // settings.
  EXPECT_FALSE(profile.Exists());
}

TEST_F(OptionRecordTest, FirstStartGivesEveryDefault) {
  COptionRecord record;
  record.Load(OpenSettings(), {1920, 1080});
  EXPECT_EQ(record.fSound, 1);
  EXPECT_EQ(record.fIcon, 0);
  EXPECT_EQ(record.fNoErrDsp, 1);
  EXPECT_EQ(record.iReadSize, 102400);
  EXPECT_EQ(record.FindFileEnt,
            (std::vector<std::string>{"*.txt;*.ini", "*.wri;*.doc", "*.h;*.c;*.cpp", "*.html;*.htm;*.shtml"}));
  EXPECT_EQ(record.ExeParam.size(), 22u);
  // The trailing blank belongs to the entry and has to survive storage.
  EXPECT_EQ(record.ExeParam[3], "EMEDITOR.EXE /l ");
  EXPECT_TRUE(record.KickApps.empty());
  EXPECT_EQ(record.Editor, "");
  EXPECT_EQ(record.fEditorUtf8, 1);
  EXPECT_EQ(record.fDir, 1);
  EXPECT_EQ(record.fFile, 1);
  EXPECT_EQ(record.cxTreeFile, 33);
  EXPECT_EQ(record.cxName, 175);
  EXPECT_EQ(record.lfCharSet, 128);
  EXPECT_EQ(record.lfFaceName, "ＭＳ Ｐゴシック");
  EXPECT_EQ(record.bkColor, "255,255,255");
  EXPECT_EQ(record.frColor, "0,0,0");
  EXPECT_EQ(record.ratioBetweenLine, 30);
  EXPECT_EQ(record.OptDispNum, 1);
  EXPECT_EQ(record.iMaxLines, 5000);
  EXPECT_EQ(record.fDefTagAuto, 1);
  EXPECT_EQ(record.fFTRar, 1);
  EXPECT_EQ(record.optFTRemain, 0);
  EXPECT_EQ(record.strFTWorkPath, env.WorkFolder());
  EXPECT_TRUE(std::filesystem::is_directory(env.WorkFolder()));
  // The mask drops the set-id and sticky bits; what remains must be exactly 0700, so no other user
  // can look into the work folder.
  EXPECT_EQ(std::filesystem::status(env.WorkFolder()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_EQ(ExcludedFiles().Text(), "*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.class");
  // The window is centred from its computed size: (1920 - 960) / 2 = 480 and (1080 - 810) / 2 =
  // 135.
  EXPECT_EQ(record.left, 480);
  EXPECT_EQ(record.top, 135);
  EXPECT_EQ(record.width, 960);
  EXPECT_EQ(record.hight, 810);
  EXPECT_EQ(record.StatusBar, 1);
  EXPECT_EQ(record.Maximized, 0);
}

TEST_F(OptionRecordTest, AWindowWithoutAStoredSizeTakesHalfTheScreenAndNeverLessThanTheSmallestSize) {
  struct Case {
    CScreenSize screen;
    int width, hight;
  };
  // The width is half the screen, but the height is three quarters of it: 1080 gives 810. On
  // 800x600 the half, 400, is raised to the smallest width of 520. On 300x200 the screen itself is
  // the limit and wins over the smallest size.
  for (Case c : {Case{{1920, 1080}, 960, 810}, Case{{2560, 1440}, 1280, 1080}, Case{{1366, 768}, 683, 576},
                 Case{{800, 600}, 520, 450}, Case{{300, 200}, 300, 200}}) {
    COptionRecord record = Loaded("", c.screen);
    EXPECT_EQ(record.width, c.width) << c.screen.width;
    EXPECT_EQ(record.hight, c.hight) << c.screen.width;
  }
  // A stored size is taken as it is, although half of this screen would be 1280.
  COptionRecord stored = Loaded("[General]\nwidth=600\nhight=450\n", {2560, 1440});
  EXPECT_EQ(stored.width, 600);
  EXPECT_EQ(stored.hight, 450);
}

TEST_F(OptionRecordTest, ReadSizeOutsideItsRangeBecomesTheDefault) {
  struct Case {
    const char* stored;
    int bytes;
  };
  // The file holds KB and the record bytes, so 500 becomes 512000. A value outside 1 to 500 is not
  // clamped but replaced by 100 KB, which is 102400. 99999999 times 1024 would not fit in a 32-bit
  // int, and this case must give the default too.
  for (Case c : {Case{"0", 102400}, Case{"600", 102400}, Case{"500", 512000}, Case{"1", 1024}, Case{"-4", 102400},
                 Case{"99999999", 102400}}) {
    COptionRecord record = Loaded(std::string("[FindOption]\niReadSize=") + c.stored + "\n");
    EXPECT_EQ(record.iReadSize, c.bytes) << c.stored;
  }
}

TEST_F(OptionRecordTest, PositionDisplayOutsideOneAndTwoBecomesOne) {
  EXPECT_EQ(Loaded("[FindOption]\nOptDispNum=2\n").OptDispNum, 2);
  // 3 falls back to 1 and is not clamped to 2.
  EXPECT_EQ(Loaded("[FindOption]\nOptDispNum=3\n").OptDispNum, 1);
  EXPECT_EQ(Loaded("[FindOption]\nOptDispNum=0\n").OptDispNum, 1);
}

TEST_F(OptionRecordTest, PlacementBeyondTheScreenIsCentred) {
  // The two axes are judged apart: left is centred while the usable top of 30 stays.
  COptionRecord record = Loaded("[General]\nleft=5000\ntop=30\n", {1920, 1080});
  EXPECT_EQ(record.left, 480);
  EXPECT_EQ(record.top, 30);
  // 1080 is the first row below a screen of that height, so it is centred; 1079 still shows one
  // row and is kept.
  EXPECT_EQ(Loaded("[General]\ntop=1080\n", {1920, 1080}).top, 135);
  EXPECT_EQ(Loaded("[General]\ntop=1079\n", {1920, 1080}).top, 1079);
}

TEST_F(OptionRecordTest, AWindowWhollyOffTheScreenOrWithoutASizeComesBackInSight) {
  struct Case {
    const char* stored;
    int left, top, width, hight;
  };
  // A window is out of sight when its position plus its size is not above zero: -600 + 600 = 0 is
  // centred at (1920 - 600) / 2 = 660, while -599 leaves one column showing and stays. In the case
  // with the huge width, centring would give a negative left, so it is held at 0. A width or
  // height of zero or less takes the default size, and a position that is in sight is kept with
  // it.
  for (Case c : {Case{"left=-600\nwidth=600\n", 660, 135, 600, 810},
                 Case{"left=-599\nwidth=600\n", -599, 135, 600, 810},
                 Case{"top=-400\nhight=400\n", 480, 340, 960, 400},
                 Case{"top=-399\nhight=400\n", 480, -399, 960, 400},
                 Case{"left=-2147483647\ntop=-2147483647\nwidth=2147483647\nhight=0\n", 0, 135,
                      2147483647, 810},
                 Case{"left=10\ntop=20\nwidth=0\nhight=-5\n", 10, 20, 960, 810},
                 Case{"left=-30000\ntop=-30000\nwidth=0\nhight=-5\n", 480, 135, 960, 810}}) {
    COptionRecord record = Loaded(std::string("[General]\n") + c.stored, {1920, 1080});
    EXPECT_EQ(record.left, c.left) << c.stored;
    EXPECT_EQ(record.top, c.top) << c.stored;
    EXPECT_EQ(record.width, c.width) << c.stored;
    EXPECT_EQ(record.hight, c.hight) << c.stored;
  }
}

TEST_F(OptionRecordTest, ListShortenedByOneEndsAtItsNewLength) {
  platform::Profile profile = Settings("");
  COptionRecord record;
  record.Load(profile);
  record.KickApps = {"/usr/bin/a", "/usr/bin/b", "/usr/bin/c"};
  record.Save(profile);
  record.KickApps.erase(record.KickApps.begin() + 1);
  record.Save(profile);
  // Three entries were stored under KickApps0 to KickApps2, and the shorter list fills only the
  // first two. Unless the third is blanked, the next load would find "c" there again and return it
  // twice. The fallback "missing" tells an emptied key from an absent one.
  EXPECT_EQ(profile.GetString("FindOption", "KickApps2", "missing"), "");
  COptionRecord again;
  again.Load(profile);
  EXPECT_EQ(again.KickApps, (std::vector<std::string>{"/usr/bin/a", "/usr/bin/c"}));
}

TEST_F(OptionRecordTest, DeletedWorkFolderFallsBackToTheDefault) {
  std::string gone = env.tree.Folder("old-work");
  // The stored path was a real folder once, so only a check at load time can notice that it is
  // gone.
  std::filesystem::remove(gone);
  EXPECT_EQ(Loaded("[FindOption]\nstrFTWorkPath=" + gone + "\n").strFTWorkPath, env.WorkFolder());
}

// An ordinary file stands where the cache folder should be, so no folder can be made below it.
// Calling setenv directly is enough here, because the environment has already saved the variable's
// original value and its destructor puts that back.
TEST_F(OptionRecordTest, WorkFolderFallsBackToTheProgramFolderWhenTheCacheCannotHoldIt) {
  ::setenv("XDG_CACHE_HOME", env.tree.Write("not-a-folder", "").c_str(), 1);
  EXPECT_EQ(Loaded("").strFTWorkPath, env.ProgramFolder());
  EXPECT_TRUE(std::filesystem::is_directory(env.ProgramFolder()));
}

TEST_F(OptionRecordTest, WorkFolderLosesOneTrailingSeparatorButRootKeepsIt) {
  std::string folder = env.tree.Folder("work");
  EXPECT_EQ(Loaded("[FindOption]\nstrFTWorkPath=" + folder + "/\n").strFTWorkPath, folder);
  // Cutting the separator from "/" would leave an empty path, so root is the exception.
  EXPECT_EQ(Loaded("[FindOption]\nstrFTWorkPath=/\n").strFTWorkPath, "/");
}

TEST_F(OptionRecordTest, FileTypeEntriesGainTheHtmlEntryOnlyWhenMissing) {
  EXPECT_EQ(Loaded("[FindOption]\nFindFileEnt0=*.md\n").FindFileEnt,
            (std::vector<std::string>{"*.md", "*.html;*.htm;*.shtml"}));
  // An HTML entry that is already there keeps its place and is not added a second time at the end.
  EXPECT_EQ(Loaded("[FindOption]\nFindFileEnt0=*.html;*.htm;*.shtml\nFindFileEnt1=*.md\n").FindFileEnt,
            (std::vector<std::string>{"*.html;*.htm;*.shtml", "*.md"}));
}

TEST_F(OptionRecordTest, OldEditorKeyIsReadWhenEditorIsEmptyAndClearedOnSave) {
  platform::Profile profile = Settings("[FindOption]\nEditer=/usr/bin/vim\n");
  COptionRecord record;
  record.Load(profile);
  EXPECT_EQ(record.Editor, "/usr/bin/vim");
  // Saving moves the value to Editor and blanks Editer. If Editer kept its value, an editor that
  // was cleared later would return at the next load.
  record.Save(profile);
  EXPECT_EQ(profile.GetString("FindOption", "Editor"), "/usr/bin/vim");
  EXPECT_EQ(profile.GetString("FindOption", "Editer", "missing"), "");
  EXPECT_EQ(Loaded("[FindOption]\nEditor=/bin/ed\nEditer=/usr/bin/vim\n").Editor, "/bin/ed");
}

TEST_F(OptionRecordTest, DisplayTypeIsReadFromWhereItIsWritten) {
  // fDir belongs to the FindOption section, so this 0 under DispOption is ignored and the default
  // of 1 stands.
  platform::Profile profile = Settings("[DispOption]\nfDir=0\n");
  COptionRecord record;
  record.Load(profile);
  EXPECT_EQ(record.fDir, 1);
  record.fDir = 0;
  record.fFile = 0;
  record.Save(profile);
  COptionRecord again;
  again.Load(profile);
  EXPECT_EQ(again.fDir, 0);
  EXPECT_EQ(again.fFile, 0);
  // The fallback 9 is a value the test never stores, so 0 proves that the key was written.
  EXPECT_EQ(profile.GetInt("FindOption", "fDir", 9), 0);
}

TEST_F(OptionRecordTest, SaveWritesEveryKeyAndLoadReadsItBack) {
  platform::Profile profile = Settings("");
  COptionRecord record;
  record.Load(profile);
  record.iReadSize = 204800;
  record.cxLine = 99;
  record.lfFaceName = "IPAゴシック";
  record.frColor = "10,20,30";
  record.KickApps = {"/usr/bin/gimp"};
  record.fFTCab = 0;
  record.left = 12;
  ExcludedFiles().SetText("*.o;*.a");
  ASSERT_TRUE(record.Save(profile));
  // The record's 204800 bytes are stored as 200 KB.
  EXPECT_EQ(profile.GetInt("FindOption", "iReadSize", 0), 200);
  // Comparing with "missing" lets a key pass that was written with an empty value, and fails only
  // one that was not written at all.
  for (const char* key : {"fSound", "fToTopWin", "fIcon", "fMetaHelp", "fNoErrDsp", "bCRIsNewLine", "fEditorUtf8",
                          "fKftTransFileView", "OptDispNum", "fDispDoc", "fDragServer", "iMaxLines",
                          "fDefTagAuto", "fFTLha", "fFTZip", "fFTArj", "fFTTar", "fFTCab", "fFTRar", "fFTKft",
                          "fFTvorana", "optFTRemain", "strFTWorkPath", "strExtraFileSpec", "FindFileEnt0",
                          "ExeParam0", "fDeleteToTrash"})
    EXPECT_NE(profile.GetString("FindOption", key, "missing"), "missing") << key;
  for (const char* key : {"cxDown", "cxTreePath", "cxTreeFile", "cxTreeLine", "cxListLine", "cxPathPath",
                          "cxPathLine", "cxFileFile", "cxFileLine", "cxName", "cxSize", "cxDate", "cxAttr", "cxPath",
                          "cxLine", "lfHeight", "lfCharSet", "lfPitchAndFamily", "lfFaceName", "bkColor", "frColor",
                          "ratioBetweenLine"})
    EXPECT_NE(profile.GetString("DispOption", key, "missing"), "missing") << key;
  for (const char* key : {"fAlwaysTop", "left", "top", "width", "hight", "ToolBar", "HeaderBar", "StatusBar"})
    EXPECT_NE(profile.GetString("General", key, "missing"), "missing") << key;

  // Emptied first, so that the check after loading can pass only if Load brought the types back
  // from the file.
  ExcludedFiles().SetText("");
  COptionRecord again;
  again.Load(profile);
  EXPECT_EQ(again.iReadSize, 204800);
  EXPECT_EQ(again.cxLine, 99);
  EXPECT_EQ(again.lfFaceName, "IPAゴシック");
  EXPECT_EQ(again.frColor, "10,20,30");
  EXPECT_EQ(again.KickApps, record.KickApps);
  EXPECT_EQ(again.ExeParam, record.ExeParam);
  EXPECT_EQ(again.fFTCab, 0);
  EXPECT_EQ(again.left, 12);
  EXPECT_EQ(ExcludedFiles().Text(), "*.o;*.a");
  // Tests running later in this process reach the same object, so the default text is put back.
  ExcludedFiles().SetText("*.gif;*.jpg;*.jpeg;*.png;*.bmp;*.class");
}

TEST_F(OptionRecordTest, ParameterEntriesKeepTheirTrailingBlankThroughTheFile) {
  platform::Profile profile = Settings("");
  COptionRecord record;
  record.Load(profile);
  record.Save(profile);
  COptionRecord again;
  again.Load(profile);
  // The lookup ignores the folder and the case of the name, and returns all that follows the
  // program name, including the blanks on both sides.
  EXPECT_EQ(again.FindExeParam("/opt/EmEditor.exe"), " /l ");
  EXPECT_EQ(again.ExeParam.size(), 22u);
}

TEST_F(OptionRecordTest, DefaultParametersAreAppendedOnlyForEditorsWithoutOne) {
  COptionRecord record = Loaded("[FindOption]\nExeParam0=hidemaru.exe /J/x\n");
  EXPECT_EQ(record.ExeParam.front(), "hidemaru.exe /J/x");
  // The stored entry already serves Hidemaru, so only 21 defaults join it and the total stays at
  // 22.
  EXPECT_EQ(record.ExeParam.size(), 22u);
  EXPECT_EQ(record.FindExeParam("C:/Tools/Hidemaru.exe"), " /J/x");
}

TEST(ExeParamTest, LookupFollowsTheProgramNameKey) {
  // Order matters here: MIW.EXE is answered from the earlier MIWX.EXE entry, so the names need not
  // be equal and the first match wins. The second TERAPAD.EXE entry is never reached for the same
  // reason. An entry without a blank has no parameter part and gives an empty string.
  std::vector<std::string> entries = {"NOBLANK", "MIWX.EXE /x", "MIW.EXE /+", "TERAPAD.EXE /jl=",
                                      "TERAPAD.EXE /second"};
  EXPECT_EQ(FindExeParam(entries, "MIW.EXE"), " /x");
  EXPECT_EQ(FindExeParam(entries, "/usr/local/bin/TeraPad.exe"), " /jl=");
  EXPECT_EQ(FindExeParam(entries, "vim"), "");
  EXPECT_EQ(FindExeParam(entries, "NOBLANK"), "");
}

TEST_F(OptionRecordTest, KanjiConversionNeedsBothSwitches) {
  COptionRecord record;
  for (int kind = 0; kind < 8; ++kind) EXPECT_TRUE(record.IsPluginSwitchOn(kind)) << kind;
  record.fKftTransFileView = 0;
  EXPECT_FALSE(record.IsPluginSwitchOn(6));
  // Turned on again so that the next check depends on fFTKft alone. Kind 6 is on only while both
  // switches are.
  record.fKftTransFileView = 1;
  record.fFTKft = 0;
  EXPECT_FALSE(record.IsPluginSwitchOn(6));
  record.fFTZip = 0;
  EXPECT_FALSE(record.IsPluginSwitchOn(1));
  EXPECT_TRUE(record.IsPluginSwitchOn(7));
  // Kinds run from 0 to 7, and a number past them counts as off.
  EXPECT_FALSE(record.IsPluginSwitchOn(8));
}

TEST_F(OptionRecordTest, DiveOptionsComeFromTheRecord) {
  COptionRecord record = Loaded("[FindOption]\niMaxLines=77\niReadSize=8\nbCRIsNewLine=0\nfIcon=1\nOptDispNum=2\n");
  CDiveOptions options;
  // The options receive bytes and bools: 8 KB arrives as 8192, and the 0 and 1 of the switches as
  // false and true.
  record.FillDiveOptions(options);
  EXPECT_EQ(options.maxLines, 77);
  EXPECT_EQ(options.readSize, 8192);
  EXPECT_FALSE(options.crIsNewLine);
  EXPECT_TRUE(options.iconize);
  EXPECT_EQ(options.positionDisplay, 2);
}

}  // namespace

namespace {

TEST(FileTransPage, AcceptsOnlyAnExistingWorkFolder) {
  testing_support::SettingsEnvironment env;
  COptionRecord record;
  CFindLog log;
  CFileTransArray workArea(log);
  CFileTransPage page;
  page.Show(record, workArea);
  EXPECT_EQ(page.workPath, record.strFTWorkPath);
  std::string old = record.strFTWorkPath;
  // Taken before the folder changes, to compare with at the end.
  std::string wrappersFolder = workArea.Plugins().GetPlugin(1)->WorkFolder();
  page.workPath = env.tree.Path("missing");
  // Changed together with the bad folder to show that a refused page takes over nothing: fFTZip
  // must still be 1 afterwards.
  page.switches[1] = 0;
  EXPECT_EQ(page.Accept(record, workArea), msg::kFolderNotFound);
  EXPECT_EQ(record.strFTWorkPath, old);
  EXPECT_EQ(record.fFTZip, 1);
  page.workPath = env.tree.Folder("other");
  page.remain = 1;
  // 0 means accepted; any refusal returns the number of its message.
  EXPECT_EQ(page.Accept(record, workArea), 0);
  EXPECT_EQ(record.strFTWorkPath, page.workPath);
  EXPECT_EQ(record.fFTZip, 0);
  EXPECT_EQ(record.optFTRemain, 1);
  // Wrappers made before keep the folder they were made with.
  EXPECT_EQ(workArea.Plugins().GetPlugin(1)->WorkFolder(), wrappersFolder);
}

}  // namespace
