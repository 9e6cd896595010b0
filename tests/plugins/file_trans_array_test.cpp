// Dives through archives: nested members in order, names-only dives, the
// limits that keep a hostile archive from running away, and extracting a
// result entry's chain again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "kelpra/dive/file_condition.h"
#include "kelpra/plugins/dll_arc.h"
#include "kelpra/plugins/file_trans_array.h"
#include "platform/fs.h"
#include "tests/plugins/plugin_fixture.h"
#include "tests/support/dive_harness.h"

namespace {

using testing_support::FakeArchive;
using Harness = testing_support::BasicDiveHarness<CFileTransArray>;

class ArchiveDive : public ::testing::Test, public testing_support::PluginFixture {
 protected:
  void SetUp() override {
    dive.workArea.CreateAll(work, FAKE_ARCHIVER_FOLDER);
    CPluginSettings settings;
    for (int kind = 0; kind < 6; ++kind) settings.switches[static_cast<size_t>(kind)] = true;
    dive.workArea.ApplySettings(settings);
    dive.options.extractedFate = 2;  // keep what was searched, so tests can look at it
  }

  // The file entries of a dive that reports one hit at the start of every file.
  std::vector<std::string> SearchedFiles(const std::string& types = "*.*") {
    EXPECT_TRUE(dive.Prepare("x", types, area));
    dive.Run({{0, 1}});
    return FileEntries();
  }
  std::vector<std::string> ListedFiles(const std::string& types = "*.*") {
    EXPECT_TRUE(dive.Prepare("", types, area));
    dive.Run();
    return FileEntries();
  }
  std::vector<std::string> FileEntries() const {
    std::vector<std::string> files;
    const CListEntryArray& entries = dive.list.Entries();
    for (int i = 0; i < entries.Count(); ++i)
      if (!entries[i].IsHitLine() && !entries[i].IsFolder()) files.push_back(entries[i].path.Path());
    return files;
  }
  // Dives the area with a hit where a file's first block begins with 'x';
  // gives the first block of every file read.
  std::vector<std::string> DiveForLeadingX() {
    std::vector<std::string> read;
    EXPECT_TRUE(dive.Prepare("x", "*.*", area));
    SetDiveRunning(true);
    dive.driver.PrepareDive(dive.request);
    dive.driver.RunDive(
        [&] {
          int n = dive.driver.ReadNext();
          const unsigned char* bytes = dive.driver.Block().bytes;
          read.emplace_back(reinterpret_cast<const char*>(bytes), n > 0 ? static_cast<size_t>(n) : 0);
          if (n > 0 && bytes[0] == 'x') {
            dive.driver.BeginFileEntry(1);
            dive.driver.AddHit(0, 1, bytes, 1);
          }
          return 1;
        },
        dive.options.readSize, 1);
    dive.driver.EndDive();
    return read;
  }
  // Every file below folder, relative to the tree.
  std::vector<std::string> FilesBelow(const std::string& folder) const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    return files;
  }

  Harness dive;
  std::string area = tree.Folder("area");
};

TEST_F(ArchiveDive, NestedMembersComeInOrderBeforeTheRestOfTheOuterArchive) {
  std::string inner = FakeArchive({{"c.txt", "x c"}, {"d.txt", "x d"}});
  WriteArchive("area/a.zip", {{"b.lzh", inner}, {"e.txt", "x e"}});
  EXPECT_EQ(SearchedFiles(), (std::vector<std::string>{"a.zip>b.lzh>c.txt", "a.zip>b.lzh>d.txt", "a.zip>e.txt"}));
  // The extraction chain holds the extracted paths, one per level.
  const CListEntry& c = dive.list.Entries()[1];
  std::string text = c.text.str();
  ASSERT_NE(text.find('>'), std::string::npos);
  EXPECT_TRUE(text.substr(0, text.find('>')).ends_with("/b.lzh"));
  EXPECT_TRUE(text.ends_with("/c.txt"));
  EXPECT_EQ(dive.list.Entries()[0].path.Path(), area + "/");
}

TEST_F(ArchiveDive, ADiveOutsideArchivesBindsNoLibrary) {
  tree.Write("area/a.txt", "x");
  WriteArchive("area/b.zip", {{"x.txt", "x"}});
  // Files come in the file system's order.
  auto sorted = [](std::vector<std::string> files) {
    std::sort(files.begin(), files.end());
    return files;
  };
  dive.request.archives = 0;
  EXPECT_EQ(sorted(SearchedFiles()), (std::vector<std::string>{"a.txt", "b.zip"}));
  EXPECT_EQ(sorted(ListedFiles()), (std::vector<std::string>{"a.txt", "b.zip"}));
  for (int kind = 0; kind < kPluginKindCount; ++kind)
    EXPECT_FALSE(dive.workArea.Plugins().Wrapper(kind)->IsBound()) << kind;
  // Archives on: the dive asks for the archive kinds switched on.
  dive.request.archives = 1;
  EXPECT_EQ(sorted(SearchedFiles()), (std::vector<std::string>{"a.txt", "b.zip>x.txt"}));
  EXPECT_TRUE(dive.workArea.Plugins().Wrapper(1)->IsBound());
}

TEST_F(ArchiveDive, AWrapperBindsWhenItsKindIsFirstAskedFor) {
  CDLLArray plugins;
  plugins.CreateAll(work, FAKE_ARCHIVER_FOLDER);
  std::array<bool, kPluginKindCount> switches{};
  switches[1] = true;
  plugins.SetSwitches(switches);
  EXPECT_FALSE(plugins.IsAvailable(0));  // switched off: not even loaded
  EXPECT_FALSE(plugins.Wrapper(0)->IsBound());
  EXPECT_FALSE(plugins.Wrapper(1)->IsBound());
  EXPECT_TRUE(plugins.IsAvailable(1));
  EXPECT_TRUE(plugins.Wrapper(1)->IsBound());
  EXPECT_TRUE(plugins.GetPlugin(3)->IsBound());  // asked for by kind, whatever its switch
  EXPECT_FALSE(plugins.GetPlugin(2)->IsBound());  // no stand-in library: tried once, stays unbound
  EXPECT_EQ(plugins.GetPlugin(2)->WorkFolder(), work);
  EXPECT_EQ(plugins.GetPlugin(kPluginKindCount), nullptr);
  EXPECT_FALSE(plugins.IsAvailable(-1));
}

TEST_F(ArchiveDive, AnEmptyArchiveGivesNoTargetAndIsNotSearched) {
  WriteArchive("area/empty.zip", {});
  EXPECT_TRUE(SearchedFiles().empty());
  EXPECT_EQ(dive.list.Counters().scannedFiles, 0u);
}

TEST_F(ArchiveDive, ANamesOnlyDiveListsMembersWithoutExtractingThem) {
  WriteArchive("area/a.zip", {{"x.txt", "x"}, {"b.lzh", FakeArchive({{"y.txt", "y"}})}});
  EXPECT_EQ(ListedFiles(), (std::vector<std::string>{"a.zip>x.txt", "a.zip>b.lzh>y.txt"}));
  for (const std::string& file : FilesBelow(work)) EXPECT_FALSE(file.ends_with(".txt")) << file;
}

TEST_F(ArchiveDive, ASecondDiveReusesTheMemberList) {
  std::string path = WriteArchive("area/a.zip", {{"x.txt", "x"}});
  EXPECT_EQ(ListedFiles(), (std::vector<std::string>{"a.zip>x.txt"}));
  WriteArchive("area/a.zip", {{"other.txt", "x"}});
  EXPECT_EQ(ListedFiles(), (std::vector<std::string>{"a.zip>x.txt"}));
}

TEST_F(ArchiveDive, MembersPassTheFileTypesAndArchiveOnlyDivesTakeEveryMember) {
  WriteArchive("area/a.zip", {{"x.txt", "x"}, {"y.md", "y"}, {"dir/", ""}});
  EXPECT_EQ(SearchedFiles("*.txt"), (std::vector<std::string>{"a.zip>x.txt"}));
  EXPECT_EQ(SearchedFiles("*.zip"), (std::vector<std::string>{"a.zip>x.txt", "a.zip>y.md"}));
}

TEST_F(ArchiveDive, NestingEndsAtAFixedDepth) {
  // Each level holds a text and the next level, 20 deep.
  std::string archive = FakeArchive({{"t.txt", "x"}});
  for (int level = 0; level < 20; ++level) archive = FakeArchive({{"t.txt", "x"}, {"n.zip", archive}});
  tree.Write("area/n.zip", archive);
  std::vector<std::string> files = SearchedFiles();
  EXPECT_EQ(files.size(), static_cast<size_t>(CFileTransArray::kMaxNesting));
  // Named by the chain a user sees, not by a file of the work folder.
  std::string chain = tree.Path("area/n.zip");
  for (int level = 0; level < CFileTransArray::kMaxNesting; ++level) chain += ">n.zip";
  EXPECT_NE(dive.Log().find(chain + " arc nesting too deep:"), std::string::npos) << dive.Log();
}

TEST_F(ArchiveDive, AnArchiveHoldingItselfEnds) {
  // Inside the run's folder an archive's member can be the archive itself:
  // the first archive record's members go to <run>/1/<stamp>/.
  dive.options.extractedFate = 0;  // the searched member leaves the area at once
  std::string path = WriteArchive("elsewhere/a.zip", {{"a.zip", "placeholder"}, {"t.txt", "x"}});
  CDLLArc* zip = dive.workArea.Plugins().Archiver(1);
  ASSERT_EQ(zip->Attach(path), 1);
  std::string own = dive.workArea.RunFolder() + "/1/" + zip->Stamp();
  std::filesystem::create_directories(own);
  std::filesystem::rename(path, own + "/a.zip");
  area = own;
  EXPECT_EQ(SearchedFiles(), (std::vector<std::string>{"a.zip>t.txt"}));
}

TEST_F(ArchiveDive, ExtractionStopsAtTheArchivesLimitWithALogLine) {
  CPluginSettings settings;
  for (int kind = 0; kind < 6; ++kind) settings.switches[static_cast<size_t>(kind)] = true;
  settings.expandLimit = 20;
  dive.workArea.ApplySettings(settings);
  WriteArchive("area/a.zip", {{"1.txt", "x 123456"}, {"2.txt", "x 123456"}, {"3.txt", "x 123456"}});
  EXPECT_EQ(SearchedFiles(), (std::vector<std::string>{"a.zip>1.txt", "a.zip>2.txt"}));
  EXPECT_NE(dive.Log().find("a.zip arc expand limit:"), std::string::npos);
}

TEST_F(ArchiveDive, ADamagedArchiveGivesWhatCouldBeReadAndALogLine) {
  std::string whole = FakeArchive({{"1.txt", "x"}, {"2.txt", "x 2"}});
  tree.Write("area/a.zip", whole.substr(0, whole.size() - 1));
  EXPECT_EQ(SearchedFiles(), (std::vector<std::string>{"a.zip>1.txt"}));
  EXPECT_NE(dive.Log().find("a.zip arc file error:"), std::string::npos);
}

TEST_F(ArchiveDive, HostileMemberNamesWriteNothingOutsideTheWorkFolder) {
  WriteArchive("area/a.zip", {{"../../../escape.txt", "x"}, {"/tmp/kelpra-absolute.txt", "x"}});
  // A name beginning with '.' is skipped like a hidden file; the other lands below the base.
  EXPECT_EQ(SearchedFiles(), (std::vector<std::string>{"a.zip>/tmp/kelpra-absolute.txt"}));
  std::vector<std::string> outside = FilesBelow(tree.Root());
  for (const std::string& file : outside)
    if (!file.ends_with("commands.log") && !file.ends_with("/area/a.zip")) {
      EXPECT_TRUE(file.starts_with(work + "/")) << file;
    }
  EXPECT_FALSE(platform::FileExists("/tmp/kelpra-absolute.txt"));
}

TEST_F(ArchiveDive, SearchedMembersGoAsOptFTRemainSays) {
  WriteArchive("area/a.zip", {{"hit.txt", "x"}, {"miss.txt", "y"}});
  struct Case {
    int fate;
    bool hitKept, missKept;
  };
  for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
    dive.options.extractedFate = c.fate;
    // Only hit.txt begins with the hit byte; miss.txt gives no hit.
    DiveForLeadingX();
    std::string base = dive.workArea.RunFolder() + "/1/" + dive.workArea.Plugins().Archiver(1)->Stamp() + "/";
    EXPECT_EQ(platform::FileExists(base + "hit.txt"), c.hitKept) << c.fate;
    EXPECT_EQ(platform::FileExists(base + "miss.txt"), c.missKept) << c.fate;
  }
}

TEST_F(ArchiveDive, AResolvedChainIsExtractedAgainAndStopsAtRarForAnApplication) {
  WriteArchive("area/a.zip", {{"b.rar", FakeArchive({{"c.txt", "x"}})}});
  CChainRecord chain;
  chain.folder = area + "/";
  chain.displayChain = "a.zip>b.rar>c.txt";
  ASSERT_EQ(dive.workArea.ResolveChain(chain, false), 1);
  EXPECT_TRUE(chain.currentFile.Path().ends_with("/b.rar"));
  EXPECT_TRUE(platform::FileExists(chain.currentFile.Path()));
  ASSERT_EQ(dive.workArea.ResolveChain(chain, true), 1);
  EXPECT_TRUE(chain.currentFile.Path().ends_with("/c.txt"));
  EXPECT_TRUE(platform::FileExists(chain.currentFile.Path()));
  EXPECT_EQ(chain.extractionChain.substr(chain.extractionChain.find('>') + 1), chain.currentFile.Path());
  chain.displayChain = "a.zip>missing.txt";
  EXPECT_EQ(dive.workArea.ResolveChain(chain, true), 0);
}

TEST_F(ArchiveDive, AnEntryWhoseFileIsGoneIsExtractedAgainWhenResolved) {
  dive.options.extractedFate = 0;  // every searched member is deleted after the search
  WriteArchive("area/a.zip", {{"b.rar", FakeArchive({{"c.txt", "x c"}})}});
  ASSERT_EQ(SearchedFiles(), (std::vector<std::string>{"a.zip>b.rar>c.txt"}));
  const CFileCondition conditions;
  std::string gone = dive.list.Entries()[1].text.str();
  ASSERT_FALSE(platform::FileExists(gone.substr(gone.rfind('>') + 1)));
  EXPECT_EQ(dive.list.ResolveEntryFile(1, false, 1, conditions), "");  // no work area: nothing to open
  std::string path = dive.list.ResolveEntryFile(2, false, 1, conditions, &dive.workArea);
  EXPECT_TRUE(path.ends_with("/c.txt"));
  EXPECT_TRUE(platform::FileExists(path));
  EXPECT_TRUE(dive.list.Entries()[1].text.str().ends_with(">" + path));
  EXPECT_EQ(dive.list.ResolveEntryFile(1, false, 0, conditions, &dive.workArea), "a.zip>b.rar>c.txt");
  platform::DeleteFile(path);
  // Opening with an application stops at the RAR archive.
  EXPECT_TRUE(dive.list.ResolveEntryFile(1, false, 2, conditions, &dive.workArea).ends_with("/b.rar"));
}

TEST_F(ArchiveDive, AnArchiveOfASwitchedOffKindIsSearchedAsAFile) {
  CPluginSettings settings;
  settings.switches[0] = true;  // LHA only
  dive.workArea.ApplySettings(settings);
  WriteArchive("area/a.zip", {{"x.txt", "x"}});
  EXPECT_EQ(SearchedFiles(), (std::vector<std::string>{"a.zip"}));
}

// A member with an archive's extension that does not open as one is
// searched once as a file, and the members after it still are, at any
// depth.
TEST_F(ArchiveDive, AMemberThatIsNoArchiveIsSearchedOnceAsAFile) {
  std::string inner = FakeArchive({{"c.txt", "x c"}, {"fake.zip", "x not an archive"}});
  WriteArchive("area/a.zip", {{"notreally.zip", "x text"}, {"b.lzh", inner}, {"text.tgz", "x"}, {"e.txt", "x e"}});
  EXPECT_EQ(SearchedFiles(), (std::vector<std::string>{"a.zip>notreally.zip", "a.zip>b.lzh>c.txt",
                                                       "a.zip>b.lzh>fake.zip", "a.zip>text.tgz", "a.zip>e.txt"}));
  EXPECT_EQ(dive.list.Counters().hitLines, 5u);
  // Without a hit the dive ends too, having read every member once.
  ASSERT_TRUE(dive.Prepare("x", "*.*", area));
  dive.Run();
  EXPECT_EQ(dive.list.Counters().scannedFiles, 5u);
}

// Archives of one name, size and time in two folders each give their own
// members: nothing extracted for one is taken for the other.
TEST_F(ArchiveDive, ArchivesOfOneNameAndStampKeepTheirOwnMembers) {
  std::string a = WriteArchive("area/A/r.zip", {{"inner.zip", FakeArchive({{"note.txt", "x from A"}})}});
  std::string b = WriteArchive("area/B/r.zip", {{"inner.zip", FakeArchive({{"note.txt", "y from B"}})}});
  std::filesystem::last_write_time(b, std::filesystem::last_write_time(a));
  std::vector<std::string> hits;
  for (int pass = 0; pass < 2; ++pass) {  // a second dive reads the same again
    std::vector<std::string> read = DiveForLeadingX();
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (std::vector<std::string>{"x from A", "y from B"})) << pass;
    const CListEntryArray& entries = dive.list.Entries();
    ASSERT_EQ(entries.Count(), 3) << pass;
    EXPECT_EQ(entries[0].path.Path(), area + "/A/");
    EXPECT_EQ(entries[1].path.Path(), "r.zip>inner.zip>note.txt");
  }
}

// One budget for a found archive and everything nested in it, spent by the
// bytes really extracted, each once; the next found archive has its own.
TEST_F(ArchiveDive, TheExpansionLimitCountsEachExtractedByteOnce) {
  testing_support::FakeMembers members;
  for (int i = 0; i < 30; ++i) members.push_back({std::to_string(i) + ".txt", "x 123456"});
  std::string inner = FakeArchive(members);
  WriteArchive("area/a.zip", {{"b.lzh", inner}});
  WriteArchive("area/c.zip", {{"d.txt", "x"}});
  CPluginSettings settings;
  for (int kind = 0; kind < 6; ++kind) settings.switches[static_cast<size_t>(kind)] = true;
  settings.expandLimit = inner.size() + 30 * 8;  // the nested archive and each member once
  dive.workArea.ApplySettings(settings);
  EXPECT_EQ(SearchedFiles().size(), 31u);
  EXPECT_EQ(dive.Log().find("arc expand limit"), std::string::npos);
  // A byte less: the last member is the one that does not fit, and the log says so.
  settings.expandLimit -= 1;
  dive.workArea.ApplySettings(settings);
  std::vector<std::string> files = SearchedFiles();
  EXPECT_EQ(files.size(), 30u);
  EXPECT_EQ(files.back(), "c.zip>d.txt");
  EXPECT_NE(dive.Log().find("a.zip arc expand limit: 0 MB, stopped at b.lzh>29.txt"), std::string::npos) << dive.Log();
  // Standard error names the member too.
  EXPECT_EQ(dive.hooks.pathErrors.back(),
            area + "/a.zip>b.lzh>29.txt: arc expand limit: 0 MB: the rest of the archive is not searched");
}

TEST(WorkAreaLifetime, ExtractedFilesAreRemovedAtTheEnd) {
  testing_support::PluginFixture fixture;
  fixture.WriteArchive("area/a.zip", {{"x.txt", "x"}});
  {
    Harness dive;
    dive.workArea.CreateAll(fixture.work, FAKE_ARCHIVER_FOLDER);
    CPluginSettings settings;
    settings.switches[1] = true;
    dive.workArea.ApplySettings(settings);
    dive.options.extractedFate = 2;
    ASSERT_TRUE(dive.Prepare("x", "*.*", fixture.tree.Path("area")));
    dive.Run({{0, 1}});
    EXPECT_TRUE(platform::FileExists(dive.workArea.RunFolder() + "/1/" +
                                     dive.workArea.Plugins().Archiver(1)->Stamp() + "/x.txt"));
  }
  EXPECT_TRUE(platform::FolderExists(fixture.work));
  EXPECT_TRUE(std::filesystem::is_empty(fixture.work));
}

// The user's own folders in the work folder are never touched, whatever
// their names: only the run's folder goes.
TEST(WorkAreaLifetime, AUsersFolderNamedLikeAnArchiveStays) {
  testing_support::PluginFixture fixture;
  fixture.WriteArchive("area/report.zip", {{"x.txt", "x"}});
  fixture.tree.Write("work/report.zip/mine.txt", "keep");
  fixture.tree.Write("work/report.zip/2021_03_04_09_15_30_10/x.txt", "keep too");
  {
    Harness dive;
    dive.workArea.CreateAll(fixture.work, FAKE_ARCHIVER_FOLDER);
    CPluginSettings settings;
    settings.switches[1] = true;
    dive.workArea.ApplySettings(settings);
    ASSERT_TRUE(dive.Prepare("x", "*.*", fixture.tree.Path("area")));
    dive.Run({{0, 1}});
    EXPECT_EQ(dive.list.Counters().hitLines, 1u);
  }
  EXPECT_TRUE(platform::FileExists(fixture.work + "/report.zip/mine.txt"));
  EXPECT_TRUE(platform::FileExists(fixture.work + "/report.zip/2021_03_04_09_15_30_10/x.txt"));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(fixture.work)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"report.zip"});
}

}  // namespace
