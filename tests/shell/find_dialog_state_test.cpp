/*
 * Follows the search dialog's state from loading to saving. Load fills the histories and box texts
 * from the settings, Validate turns the texts into a request and moves them to the head of the
 * histories, TakeCommandLine overwrites texts, and Save writes the state back together with the
 * attached parts. Keywords are held in code page 932 but stored as UTF-8, so the expectations
 * convert between the two. The fixture supplies a settings environment and a recorder that logs
 * message boxes and answers them.
 */
#include "kelpra/shell/find_dialog_state.h"

#include <gtest/gtest.h>

#include "kelpra/common/messages.h"
#include "kelpra/shell/settings_location.h"
#include "platform/codepage.h"
#include "tests/shell/settings_env.h"
#include "tests/support/recording_hooks.h"

namespace {

std::vector<std::string> Numbered(const char* prefix, int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(prefix + std::to_string(i));
  return items;
}

// PutAtHead pushes earlier texts down, so adding from the highest number backwards leaves t0 at
// the head: Filled(3) gives t0, t1, t2.
CHistory Filled(int count) {
  CHistory history("Str", CHistory::Encoding::kName);
  for (int i = count - 1; i >= 0; --i) history.PutAtHead("t" + std::to_string(i));
  return history;
}

TEST(HistoryTest, PutAtHeadKeepsTwentyOneTextsMostRecentFirst) {
  struct Case {
    const char* name;
    int filled;
    std::string text;
    std::vector<std::string> expected;
  };
  std::vector<std::string> full = Numbered("t", 21);
  std::vector<std::string> newAtHead = {"new"};
  // The list has room for 21 texts, so the new one pushes out t20.
  newAtHead.insert(newAtHead.end(), full.begin(), full.end() - 1);
  std::vector<std::string> lastAtHead = {"t20"};
  // The same slice has another meaning here: t20 leaves its old place at the end, and t0 to t19
  // are all kept behind it.
  lastAtHead.insert(lastAtHead.end(), full.begin(), full.end() - 1);
  const Case cases[] = {
      {"empty text changes nothing", 3, "", {"t0", "t1", "t2"}},
      {"head stays", 3, "t0", {"t0", "t1", "t2"}},
      {"entry moves up", 3, "t2", {"t2", "t0", "t1"}},
      {"new text on a short history", 2, "new", {"new", "t0", "t1"}},
      {"new text drops the oldest", 21, "new", newAtHead},
      {"the 21st moves up without losing another", 21, "t20", lastAtHead},
  };
  for (const Case& c : cases) {
    CHistory history = Filled(c.filled);
    history.PutAtHead(c.text);
    EXPECT_EQ(history.Items(), c.expected) << c.name;
  }
}

class FindDialogStateTest : public ::testing::Test {
 protected:
  // Writes the text to the place where OpenSettings looks for it, so the file must be written
  // before the profile is opened.
  platform::Profile Settings(const std::string& text) {
    env.tree.Write("config/kelpra/kelpra.ini", text);
    return OpenSettings();
  }

  testing_support::SettingsEnvironment env;
  testing_support::RecordingHooks hooks;
};

// A stored part that counts its loads and saves.
struct CountingPart : CStoredSettings {
  void Load(const platform::Profile&) override { ++loads; }
  bool Save(const platform::Profile&) const override {
    ++saves;
    return true;
  }
  int loads = 0;
  // Mutable because Save is const in the interface and still has to count its calls.
  mutable int saves = 0;
};

TEST_F(FindDialogStateTest, FreshSettingsGiveTheDefaults) {
  CFindDlgState state;
  // The start folder fills both the area box and the empty area history, without its end slash.
  // The keyword history gets no such default.
  state.Load(Settings(""), "/home/user/");
  EXPECT_EQ(state.request.subFolders, 1);
  EXPECT_EQ(state.request.archives, 1);
  EXPECT_EQ(state.request.expressionMode, 0);
  EXPECT_EQ(state.texts.keyword, "");
  EXPECT_EQ(state.texts.fileTypes, "*.txt");
  EXPECT_EQ(state.texts.area, "/home/user");
  EXPECT_EQ(state.areas.Items(), std::vector<std::string>{"/home/user"});
  EXPECT_TRUE(state.keywords.Items().empty());
}

TEST_F(FindDialogStateTest, HistoriesKeepTheirNonEmptyEntriesInOrder) {
  CFindDlgState state;
  // Slots run from 0 to 20. Empty and absent ones are skipped and the rest close up, so Str0 and
  // Str2 become neighbours, Path20 is still read and Str21 is ignored.
  state.Load(Settings("[FindDlg]\nfSubDir=0\nfArc=0\nfMetaChars=1\nStr0=検索\nStr1=\nStr2=b\nStr21=never\n"
                      "File3=*.md\nPath0=/data\nPath20=/last\n"),
             "/home");
  EXPECT_EQ(state.request.subFolders, 0);
  EXPECT_EQ(state.request.archives, 0);
  EXPECT_EQ(state.request.expressionMode, 1);
  EXPECT_EQ(state.keywords.Items(), (std::vector<std::string>{platform::Utf8ToCp932("検索"), "b"}));
  EXPECT_EQ(state.texts.keyword, CDString(platform::Utf8ToCp932("検索")));
  EXPECT_EQ(state.texts.fileTypes, "*.md");
  EXPECT_EQ(state.areas.Items(), (std::vector<std::string>{"/data", "/last"}));
  EXPECT_EQ(state.texts.area, "/data");
}

TEST_F(FindDialogStateTest, SaveAndLoadRoundTrip) {
  platform::Profile profile = Settings("");
  CountingPart part;
  CFindDlgState state;
  // The part has to be attached before Load, or it would miss the loading and its count would stay
  // at 0.
  state.Attach(part);
  state.Load(profile, "/start");
  EXPECT_EQ(part.loads, 1);
  state.request.subFolders = 0;
  state.request.conditions.hidden = 1;
  state.keywords.PutAtHead(platform::Utf8ToCp932("ｷｰﾜｰﾄﾞ"));
  state.fileTypes.PutAtHead("*.c");
  state.areas.PutAtHead("/src");
  ASSERT_TRUE(state.Save(profile));
  EXPECT_EQ(part.saves, 1);
  EXPECT_EQ(profile.GetString("FindDlg", "Str0"), "ｷｰﾜｰﾄﾞ");
  EXPECT_EQ(profile.Keys("FindDlg").front(), "fSubDir");

  CFindDlgState again;
  again.Load(profile, "/elsewhere");
  EXPECT_EQ(again.request.subFolders, 0);
  EXPECT_EQ(again.request.conditions.hidden, 1);
  EXPECT_EQ(again.keywords.Items(), state.keywords.Items());
  EXPECT_EQ(again.fileTypes.Items(), state.fileTypes.Items());
  // A stored history wins over the start folder passed to Load, so /elsewhere does not appear.
  EXPECT_EQ(again.areas.Items(), (std::vector<std::string>{"/src", "/start"}));
}

TEST_F(FindDialogStateTest, FailingFirstWriteAsksTheUser) {
  platform::Profile unwritable("/nonexistent-folder/kelpra.ini");
  struct Case {
    std::vector<CBoxAnswer> answers;
    size_t boxes;
    int partSaves;
  };
  // Abort ends the save at the first box, before the part is reached. After Retry the write fails
  // again and brings the second box; Ignore then goes on to the part without asking about later
  // failures. Save returns false both times, because the settings did not reach the disk.
  for (const Case& c : {Case{{CBoxAnswer::kAbort}, 1, 0}, Case{{CBoxAnswer::kRetry, CBoxAnswer::kIgnore}, 2, 1}}) {
    CountingPart part;
    CFindDlgState state;
    state.Attach(part);
    // The recorder serves both rounds, so the boxes of the first must go before those of the
    // second are counted.
    hooks.boxes.clear();
    hooks.answers = c.answers;
    EXPECT_FALSE(state.Save(unwritable));
    ASSERT_EQ(hooks.boxes.size(), c.boxes);
    EXPECT_EQ(hooks.boxes.front(), MessageUtf8(msg::kDiskError));
    EXPECT_EQ(part.saves, c.partSaves);
  }
}

TEST_F(FindDialogStateTest, ValidRequestGoesToTheHeadOfTheHistories) {
  std::string folder = env.tree.Folder("area");
  CFindDlgState state;
  state.Load(Settings(""), "/start");
  state.texts = {CDString("key"), "*.TXT", folder + "/"};
  // Message 0 means the texts were accepted. They are tidied on the way: the history gets the
  // types in lower case, and the folder loses its end slash in the history and in the box.
  ASSERT_EQ(state.Validate().message, 0);
  EXPECT_EQ(state.keywords.Head(), "key");
  EXPECT_EQ(state.fileTypes.Head(), "*.txt");
  EXPECT_EQ(state.areas.Head(), folder);
  EXPECT_EQ(state.texts.area, folder);
}

TEST_F(FindDialogStateTest, NarrowingSearchKeepsItsTextAndAnEmptyArea) {
  CFindDlgState state;
  state.Load(Settings(""), "/start");
  // NarrowingText stands in the area box in place of a folder. The request gets an empty area for
  // it, while the box and the history keep the text. An empty keyword is accepted as well.
  state.texts = {CDString(""), "*.TXT", NarrowingText()};
  ASSERT_EQ(state.Validate().message, 0);
  EXPECT_TRUE(state.request.area.IsEmpty());
  EXPECT_EQ(state.request.fileTypes.Text(), "*.TXT");
  EXPECT_EQ(state.areas.Head(), NarrowingText());
  EXPECT_EQ(state.texts.area, NarrowingText());
}

TEST_F(FindDialogStateTest, MissingFolderChangesNoHistory) {
  CFindDlgState state;
  state.Load(Settings(""), "/start");
  // The keyword would be acceptable by itself, yet it is not recorded: a request that fails on its
  // folder leaves the histories as they were.
  state.texts = {CDString("key"), "*.txt", env.tree.Path("nothere")};
  EXPECT_EQ(state.Validate().message, msg::kFolderNotFound);
  EXPECT_TRUE(state.keywords.Items().empty());
  EXPECT_EQ(state.areas.Items(), std::vector<std::string>{"/start"});
}

TEST_F(FindDialogStateTest, SearchMethodsAreStoredWithTheDialog) {
  platform::Profile profile = Settings("");
  CFindDlgState state;
  state.Load(profile, "/start");
  EXPECT_EQ(state.methods.Count(), 2u);
  EXPECT_EQ(state.request.searchMethod, 0);
  state.request.searchMethod = 1;
  state.texts = {CDString(""), "*.txt", NarrowingText()};
  // The chosen method must come through validation unchanged, as Save then stores its number under
  // StrSpec and not under FindDlg.
  ASSERT_EQ(state.Validate().message, 0);
  ASSERT_TRUE(state.Save(profile));
  EXPECT_EQ(profile.GetInt("StrSpec", "FindStrSel", -1), 1);

  CFindDlgState again;
  again.Load(profile, "/start");
  EXPECT_EQ(again.request.searchMethod, 1);
}

}  // namespace

namespace {

TEST(FindDialogStateCommandLine, TheCommandLineTextsReplaceTheBoxesButAnAreaNotGivenStays) {
  // Nothing is loaded here, so the histories start out empty and the box texts are those assigned
  // below.
  CFindDlgState dialog;
  dialog.texts.keyword = CDString("old");
  dialog.texts.fileTypes = "*.c";
  dialog.texts.area = "/old";
  dialog.TakeCommandLine(ParseCommandLine({"-K:new", "-S0"}));
  EXPECT_EQ(dialog.texts.keyword, "new");
  EXPECT_EQ(dialog.texts.fileTypes, "*.c");  // the dialog opens with the current types
  EXPECT_EQ(dialog.texts.area, "/old");
  EXPECT_EQ(dialog.request.subFolders, 0);
  EXPECT_EQ(dialog.keywords.Head(), "new");
  // The keyword of the preceding call does not carry over: without -K the box is emptied. -P sets
  // the area box and also enters the area history.
  dialog.TakeCommandLine(ParseCommandLine({"-P:/new"}));
  EXPECT_EQ(dialog.texts.keyword, "");  // a file listing
  EXPECT_EQ(dialog.texts.area, "/new");
  EXPECT_EQ(dialog.areas.Head(), "/new");
  dialog.TakeCommandLine(ParseCommandLine({"-K:new", "-D"}));
  EXPECT_EQ(dialog.texts.fileTypes, "");  // a dive at once: every file at validation
}

TEST_F(FindDialogStateTest, ACommandLineDialogWithoutFileTypesOrHistoryShowsTheDefaultTypes) {
  platform::Profile profile = Settings("");
  CFindDlgState dialog;
  dialog.Load(profile, "/start");
  // Load has already put the default types into the box, and a command line without -F leaves them
  // there.
  dialog.TakeCommandLine(ParseCommandLine({"-K:new", "-P:/new"}));
  EXPECT_EQ(dialog.texts.fileTypes, "*.txt");
  dialog.TakeCommandLine(ParseCommandLine({"-K:new", "-F:*.c", "-P:/new"}));
  EXPECT_EQ(dialog.texts.fileTypes, "*.c");
  EXPECT_EQ(dialog.fileTypes.Head(), "*.c");
}

}  // namespace
