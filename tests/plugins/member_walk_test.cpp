// Dives through archives with the real archive libraries: members are read
// from the libraries' member streams in memory, nested archives from their
// outer member's stream, and only a member over the memory bound goes to a
// file of the run's folder, which is gone once the member was searched.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kelpra/dive/document_kinds.h"
#include "kelpra/plugins/file_trans_array.h"
#include "platform/codepage.h"
#include "tests/shell/settings_env.h"
#include "tests/support/dive_harness.h"

namespace {

using Harness = testing_support::BasicDiveHarness<CFileTransArray>;

class MembersInMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    dive.workArea.CreateAll(env.tree.Folder("work"));
    for (int kind = 0; kind < 8; ++kind) settings.switches[static_cast<size_t>(kind)] = true;
    std::string fixtures = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/";
    for (const char* name : {"deflate.zip", "nested.tar", "note.txt.gz"})
      std::filesystem::copy_file(fixtures + name, area + "/" + name);
  }

  // Dives with a hit at the start of every file's first block; notes what
  // the run's folder holds besides its mark while each file is read.
  std::vector<std::string> Dive() {
    dive.workArea.ApplySettings(settings);
    EXPECT_TRUE(dive.Prepare("x", "*.*", area));
    dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("rtf"))] = 1;
    SetDiveRunning(true);
    dive.driver.PrepareDive(dive.request);
    dive.driver.RunDive(
        [&] {
          for (const auto& entry : std::filesystem::recursive_directory_iterator(dive.workArea.RunFolder()))
            if (entry.path().filename() != ".kelpra-run") heldWhileRead.push_back(entry.path().filename().string());
          int n = dive.driver.ReadNext();
          if (n > 0 && dive.driver.BeginFileEntry(1)) dive.driver.AddHit(0, 1, dive.driver.Block().bytes, 1);
          while (n > 0) n = dive.driver.ReadNext();
          return 1;
        },
        dive.options.readSize, 1);
    dive.driver.EndDive();
    return dive.Lines();
  }
  std::vector<std::string> RunFolderFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dive.workArea.RunFolder()))
      if (entry.path().filename() != ".kelpra-run") files.push_back(entry.path().string());
    return files;
  }

  testing_support::SettingsEnvironment env;
  Harness dive;
  CPluginSettings settings;
  std::string area = env.tree.Folder("area");
  std::vector<std::string> heldWhileRead;
};

TEST_F(MembersInMemory, MembersAreSearchedWithTheirChainsAndNothingIsWritten) {
  std::vector<std::string> expected{area + "/"};
  for (const char* zip : {"deflate.zip", "nested.tar>sjis.zip"})
    for (const auto& [member, line] : {std::pair{">hello.txt", "hello, archive"},
                                       {">dir/sub/note.txt", "line 0 of the note"}, {">日本語/メモ.txt", "検索テスト"}}) {
      expected.push_back(zip + std::string(member));
      expected.push_back("(1)" + platform::Utf8ToCp932(line));
    }
  expected.insert(expected.end(), {"note.txt.gz>note.txt", "(1)line 0 of the note"});
  EXPECT_EQ(Dive(), expected);
  EXPECT_EQ(heldWhileRead, std::vector<std::string>{});
  EXPECT_EQ(RunFolderFiles(), std::vector<std::string>{});
}

// A member read through a converter: a document through a file of the
// run's folder named with its extension (the converter knows its format by
// it), a text of another kanji code from memory; both are labelled as files
// are, and nothing stays.
TEST_F(MembersInMemory, MembersThroughConvertersAreLabelledAsFilesAre) {
  std::filesystem::remove(area + "/deflate.zip");
  std::filesystem::remove(area + "/nested.tar");
  std::filesystem::remove(area + "/note.txt.gz");
  env.tree.Write("docs/d.rtf", "{\\rtf1 Hello first\\par World\\par}");
  env.tree.Write("docs/e.txt", "\xB8\xA1\xBA\xF7\n");  // 検索 in EUC-JP
  ASSERT_EQ(std::system(("tar -C '" + env.tree.Path("docs") + "' -cf '" + area + "/docs.tar' d.rtf e.txt").c_str()), 0);
  EXPECT_EQ(Dive(), (std::vector<std::string>{area + "/", "docs.tar>d.rtf <rtf>", "(1)Hello first", "docs.tar>e.txt <euc>",
                                              "(1)" + platform::Utf8ToCp932("検索")}));
  ASSERT_EQ(heldWhileRead.size(), 1u);
  EXPECT_TRUE(heldWhileRead[0].starts_with("member-") && heldWhileRead[0].ends_with(".rtf")) << heldWhileRead[0];
  EXPECT_EQ(RunFolderFiles(), std::vector<std::string>{});
}

// Each found archive has one budget for everything nested in it, spent by
// the bytes really read (a nested archive's own bytes too); where it runs
// out the log names the member and the rest of that archive is left.
TEST_F(MembersInMemory, TheExpansionBudgetStopsEachFoundArchiveWhereItRunsOut) {
  settings.expandLimit = 2000;
  std::vector<std::string> lines = Dive();
  EXPECT_EQ(lines, (std::vector<std::string>{area + "/", "deflate.zip>hello.txt", "(1)hello, archive",
                                             "nested.tar>sjis.zip>hello.txt", "(1)hello, archive",
                                             "note.txt.gz>note.txt", "(1)line 0 of the note"}));
  std::string log = dive.Log();
  EXPECT_NE(log.find(area + "/deflate.zip arc expand limit: 0 MB, stopped at dir/sub/note.txt"), std::string::npos) << log;
  EXPECT_NE(log.find(area + "/nested.tar arc expand limit: 0 MB, stopped at sjis.zip>dir/sub/note.txt"), std::string::npos)
      << log;
}

// A compressed single file declares no size: its entry shows the bytes read.
TEST_F(MembersInMemory, EveryMemberShowsItsSizeThoseOfCompressedFilesToo) {
  Dive();
  std::map<std::string, uint64_t> sizes;
  const CListEntryArray& entries = dive.list.Entries();
  for (int i = 0; i < entries.Count(); ++i)
    if (!entries[i].IsHitLine() && !entries[i].IsFolder()) sizes[entries[i].path.Path()] = entries[i].path.Size();
  uint64_t note = std::filesystem::file_size(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/note.txt.gz");
  EXPECT_GT(sizes["note.txt.gz>note.txt"], note) << "the uncompressed size, not the file's";
  EXPECT_EQ(sizes["note.txt.gz>note.txt"], sizes["deflate.zip>dir/sub/note.txt"]);
  EXPECT_EQ(sizes["deflate.zip>dir/sub/note.txt"], 1990u);
  EXPECT_EQ(sizes["nested.tar>sjis.zip>hello.txt"], 15u);
}

// The bound lowered below a member's size: that member is read from a file
// of the run's folder, which keeps its extension and goes once it was
// searched; the result is the one a dive in memory gives.
TEST_F(MembersInMemory, AMemberOverTheBoundIsSearchedFromAFileThatGoesAfterwards) {
  std::vector<std::string> inMemory = Dive();
  ASSERT_EQ(heldWhileRead, std::vector<std::string>{});
  settings.memberMemory = 1024;  // note.txt (1,990 bytes) is over it, the others are not
  std::vector<std::string> spilled = Dive();
  EXPECT_EQ(spilled, inMemory);
  ASSERT_EQ(heldWhileRead.size(), 3u);  // the two dir/sub/note.txt and note.txt.gz>note.txt
  for (const std::string& name : heldWhileRead) {
    EXPECT_TRUE(name.starts_with("member-")) << name;
    EXPECT_TRUE(name.ends_with(".txt")) << name;
  }
  EXPECT_EQ(RunFolderFiles(), std::vector<std::string>{});
}

// A found archive at least as large as the bound is opened and decoded on
// a reading thread: nested, damaged, compressed and budget-limited
// archives give the result, log and messages of a walk on the dive's thread.
TEST_F(MembersInMemory, OnAReadingThreadArchivesGiveWhatTheyGiveOnTheDiveThread) {
  std::string fixtures = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/";
  for (const char* name : {"truncated.tar.gz", "note.txt.bz2", "truncated.zip", "gzip.tgz"})
    std::filesystem::copy_file(fixtures + name, area + "/" + name);
  for (uint64_t budget : {settings.expandLimit, uint64_t{2000}}) {
    settings.expandLimit = budget;
    settings.readingThreadSize = UINT64_MAX;
    std::vector<std::string> here = Dive();
    std::string hereLog = dive.Log();
    std::vector<std::string> hereErrors = std::exchange(dive.hooks.pathErrors, {});
    settings.readingThreadSize = 0;
    EXPECT_EQ(Dive(), here) << budget;
    EXPECT_EQ(dive.Log(), hereLog) << budget;
    EXPECT_EQ(std::exchange(dive.hooks.pathErrors, {}), hereErrors) << budget;
    EXPECT_GT(here.size(), 10u);
    EXPECT_FALSE(hereErrors.empty()) << "the damaged archives say so";
  }
}

}  // namespace
