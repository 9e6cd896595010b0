/*
 * Runs the dive driver and the request checks over temporary folders, with DiveHarness holding the
 * tree, the request, the result list and the recorded front-end calls. A dive test calls Prepare
 * to fill the request, then Run, and reads back list lines, log, panes or counters. The request
 * tests stop after validation and look at the normalised fields. The command line tests turn
 * argument lists into a parsed line, which ApplySwitches lays over a request.
 */
#include "kelpra/dive/dive_driver.h"

#include <gtest/gtest.h>

#include "kelpra/common/messages.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "tests/support/dive_harness.h"

namespace {

using testing_support::DiveHarness;

TEST(DiveDriver, FileListingWalksFilesBeforeSubFolders) {
  DiveHarness dive;
  dive.tree.Write("top.txt", "x");
  dive.tree.Write("empty.txt", "");
  dive.tree.Write("sub/deep/inner.txt", "x");
  dive.tree.Write("sub/.hidden/no.txt", "x");
  dive.tree.Write("other.dat", "x");
  // The empty keyword is what makes this a listing of files and not a search of their text.
  ASSERT_TRUE(dive.Prepare("", "*.txt", dive.tree.Root()));
  EXPECT_EQ(dive.Run(), 1);
  std::vector<std::string> lines = dive.Lines();
  std::string root = dive.tree.Root() + "/";
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], root);
  // The file system decides the order of files within a folder, so the two names of the root are
  // sorted before they are compared. The folder lines keep their places.
  std::sort(lines.begin() + 1, lines.begin() + 3);
  EXPECT_EQ(lines[1], "empty.txt");  // a zero-byte file is listed
  EXPECT_EQ(lines[2], "top.txt");
  EXPECT_EQ(lines[3], root + "sub/deep/");
  EXPECT_EQ(lines[4], "inner.txt");
  EXPECT_TRUE(dive.list.IsFileListing());
  // The list line shows the bare name; the full path comes from joining it with the folder line it
  // stands under.
  EXPECT_EQ(dive.list.EntryLineText(4), root + "sub/deep/inner.txt");
  std::string log = platform::Cp932ToUtf8(dive.Log());
  // Only folders with listed files count as paths: the root and sub/deep make 2, as sub has no
  // file of its own and .hidden is passed over.
  EXPECT_EQ(log, "[KeyWord]  [FileType] *.txt\r\n[Paths]   " + dive.tree.Root() + "\r\n 検索終了: 2 paths - 3 files - 0 lines Found\r\n");
  EXPECT_EQ(dive.hooks.panes[0], "検索終了: 2 paths - 3 files - 0 lines Found");
  EXPECT_EQ(dive.hooks.panes[4], "     3");
  EXPECT_EQ(dive.hooks.panes[5], "*.txt");
  EXPECT_FALSE(IsDiveRunning());
}

TEST(DiveDriver, FrontEndShowingNoProgressGetsTheSummaryButNoCounts) {
  DiveHarness dive;
  dive.hooks.showsProgress = false;
  dive.tree.Write("top.txt", "x");
  dive.tree.Write("sub/inner.txt", "x");
  ASSERT_TRUE(dive.Prepare("", "*.txt", dive.tree.Root()));
  EXPECT_EQ(dive.Run(), 1);
  // Counting goes on without a display: the counter reaches 2 while the count panes 1 to 4 stay
  // empty.
  EXPECT_EQ(dive.list.Counters().scannedFiles, 2u);
  EXPECT_EQ(dive.hooks.panes[0], "検索終了: 2 paths - 2 files - 0 lines Found");
  for (int pane = 1; pane <= 4; ++pane) EXPECT_EQ(dive.hooks.panes[static_cast<size_t>(pane)], "") << pane;
  EXPECT_EQ(dive.hooks.panes[5], "*.txt");
}

TEST(DiveDriver, TitleSaysPathWithoutSubFoldersWhateverTheFolderCount) {
  DiveHarness dive;
  std::string a = dive.tree.Folder("a"), b = dive.tree.Folder("b");
  ASSERT_TRUE(dive.Prepare("", "*.*", a + ";" + b));
  dive.request.subFolders = 0;
  dive.Run();
  std::string log = platform::Cp932ToUtf8(dive.Log());
  // The inner find gives the end of the first line and the outer one starts after its two-byte
  // line end, so substr takes exactly the first two lines. Two folders still read "[Path]" because
  // sub-folders are off.
  EXPECT_EQ(log.substr(0, log.find("\r\n", log.find("\r\n") + 2)),
            "[KeyWord]  [FileType] *.*\r\n[Path]    " + a + ";" + b);
  EXPECT_NE(log.find("見つかりませんでした: 0 paths - 0 files - 0 lines Found"), std::string::npos);
}

TEST(DiveDriver, NarrowingSearchKeepsFilesThatStillExistAndPass) {
  DiveHarness dive;
  dive.tree.Write("a.txt", "x");
  std::string moved = dive.tree.Write("b.txt", "x");
  dive.tree.Write("c.doc", "x");
  dive.tree.Write("sub/d.txt", "x");
  ASSERT_TRUE(dive.Prepare("", "*.*", dive.tree.Root()));
  dive.Run();
  ASSERT_EQ(dive.list.Counters().fileEntries, 4u);
  // Removed between the two dives, so the first result still names a file that is gone. c.doc
  // drops out for another reason: it exists but fails the new type.
  platform::DeleteFile(moved);
  ASSERT_TRUE(dive.Prepare("", "*.txt", NarrowingText()));
  // The narrowing text leaves no folder to walk; the second dive takes its files from the list of
  // the first.
  EXPECT_TRUE(dive.request.area.IsEmpty());
  dive.Run();
  std::vector<std::string> lines = dive.Lines();
  std::string root = dive.tree.Root() + "/";
  EXPECT_EQ(lines, (std::vector<std::string>{root, "a.txt", root + "sub/", "d.txt"}));
}

TEST(DiveDriver, EscapeStopsTheDiveWithTheInterruptedSummary) {
  // Over a folder, and over files named one by one: the stop comes while
  // the file is searched and finds nothing there.
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named files" : "a folder");
    DiveHarness dive;
    std::string a = dive.tree.Write("a.txt", "KEY\n");
    std::string b = dive.tree.Write("b.txt", "KEY\n");
    CRequestTexts texts{CDString("k"), "*.txt", dive.tree.Root()};
    if (named) texts.paths = {a, b};
    ASSERT_EQ(ValidateRequest(texts, dive.request).message, 0);
    int searched = 0;
    // The steps are spelled out here, as the test needs its own search callback: prepare, raise
    // the running flag, run, end.
    dive.driver.PrepareDive(dive.request);
    SetDiveRunning(true);
    int result = dive.driver.RunDive(
        [&] {
          ++searched;
          SetDiveRunning(false);  // what Esc does
          return dive.AskForHits({});
        },
        1024, 1);
    dive.driver.EndDive();
    // A dive that runs to its end returns 1, a stopped one 0.
    EXPECT_EQ(result, 0);
    // Both files match the request, so a count of 1 shows that the second was not begun after the
    // flag fell.
    EXPECT_EQ(searched, 1);
    // rfind from position 0 tests only the start of the text, since the counts follow it.
    EXPECT_EQ(dive.hooks.panes[0].rfind("処理は中断されました", 0), 0u) << dive.hooks.panes[0];
  }
}

TEST(DiveDriver, ArchiveOnlyTypesListArchivesAsFilesInAFileListing) {
  DiveHarness dive;
  dive.tree.Write("a.zip", "PK");
  dive.tree.Write("b.lzh", "x");
  ASSERT_TRUE(dive.Prepare("", "*.lzh;*.zip", dive.tree.Root()));
  dive.Run();
  EXPECT_EQ(dive.list.Counters().fileEntries, 2u);
}

TEST(DiveRequest, ValidationNormalisesAndChecksFolders) {
  DiveHarness dive;
  std::string a = dive.tree.Folder("a");
  // The same folder typed twice, once with a trailing separator, comes out once and without it.
  EXPECT_TRUE(dive.Prepare("", "", a + "/;" + a));
  EXPECT_EQ(dive.request.fileTypes.Text(), "*.*");
  EXPECT_EQ(dive.request.area.Path(), a);
  EXPECT_TRUE(dive.Prepare("word", "*.TXT;*.C", a));
  EXPECT_EQ(dive.request.fileTypes.Text(), "*.txt;*.c");
  EXPECT_EQ(dive.request.keywordEmpty, 0);
  // One missing folder fails the whole request, even beside one that exists.
  EXPECT_FALSE(dive.Prepare("", "*.*", a + ";" + dive.tree.Path("missing")));
  EXPECT_EQ(dive.message, msg::kFolderNotFound);
}

TEST(DiveRequest, RelativeFoldersBecomeFullPaths) {
  DiveHarness dive;
  dive.tree.Folder("rel");
  std::string previous = platform::CurrentFolder();
  ASSERT_TRUE(platform::SetCurrentFolder(dive.tree.Root()));
  // EXPECT, not ASSERT: a failure here must still reach the next line, because the current folder
  // is shared by the whole process.
  EXPECT_TRUE(dive.Prepare("", "*.*", "rel"));
  platform::SetCurrentFolder(previous);
  EXPECT_EQ(dive.request.area.Path(), dive.tree.Path("rel"));
}

TEST(DiveRequest, FoldersAndPathsAreTidied) {
  DiveHarness dive;
  std::string a = dive.tree.Folder("a");
  EXPECT_TRUE(dive.Prepare("", "", a + "/../a/./"));
  EXPECT_EQ(dive.request.area.Path(), a);
  EXPECT_TRUE(dive.request.areaPaths.empty());
}

TEST(DiveRequest, PathsAreTakenWholeAndMustExist) {
  DiveHarness dive;
  std::string semi = dive.tree.Folder("a;b");
  std::string file = dive.tree.Write("f.txt", "x");
  CRequestTexts texts{CDString(""), "", ""};
  texts.paths = {semi + "/./", dive.tree.Root() + "/a;b/../f.txt"};
  ASSERT_EQ(ValidateRequest(texts, dive.request).message, 0);
  // The ';' inside a name does not split it, and the closing separator of a folder is kept here,
  // unlike in the area text.
  EXPECT_EQ(dive.request.areaPaths, (std::vector<std::string>{semi + "/", file}));
  // This joined text could not be split back correctly, as one name holds a ';' itself; areaPaths
  // keeps the paths apart.
  EXPECT_EQ(dive.request.area.Path(), semi + ";" + file);
  texts.paths = {semi, dive.tree.Path("missing")};
  CValidation validation = ValidateRequest(texts, dive.request);
  EXPECT_EQ(validation.message, msg::kFolderNotFound);
  EXPECT_EQ(validation.badFolder, dive.tree.Path("missing"));
  EXPECT_EQ(dive.request.areaPaths.size(), 2u);
}

TEST(DiveRequest, AServersPathIsLeftToTheIndexSourcesOnlyThroughTheIndex) {
  DiveHarness dive;
  std::string here = dive.tree.Folder("here");
  CRequestTexts texts{CDString(""), "", here + ";fs1:/srv/share;::1:/srv/x/"};
  dive.request.indexed = 1;
  ASSERT_EQ(ValidateRequest(texts, dive.request).message, 0);
  EXPECT_EQ(dive.request.area.Path(), here + ";fs1:/srv/share;::1:/srv/x");
  // Without the index it is a folder this machine does not have.
  dive.request.indexed = 0;
  CValidation validation = ValidateRequest(texts, dive.request);
  EXPECT_EQ(validation.message, msg::kFolderNotFound);
  // The first path that fails is the one reported, with a closing separator added and no current
  // folder put in front.
  EXPECT_EQ(validation.badFolder, "fs1:/srv/share/");
}

TEST(DiveDriver, AFolderThatCannotBeReadIsReported) {
  DiveHarness dive;
  std::string gone = dive.tree.Folder("gone");
  ASSERT_TRUE(dive.Prepare("", "*.txt;*.c", gone));
  // Removed only after Prepare has accepted it, so the error arises in the walk and not in
  // validation.
  ASSERT_TRUE(platform::RemoveFolder(gone));
  EXPECT_EQ(dive.Run(), 1);
  // Two file types are asked for, yet the folder is reported once.
  EXPECT_EQ(dive.hooks.pathErrors, std::vector<std::string>{gone + ": No such file or directory"});
}

TEST(DiveDriver, AFileWhoseHitBlockHoldsNulIsMarkedBinary) {
  DiveHarness dive;
  // The length 4 keeps the NUL byte; built from the literal alone, the string would end before it.
  dive.tree.Write("bin.txt", std::string("KEY\0", 4));
  dive.tree.Write("text.txt", "KEY!");
  ASSERT_TRUE(dive.Prepare("KEY", "*.txt", dive.tree.Root()));
  // The same hit, bytes 0 to 3, is handed out for both files, so only their content differs.
  dive.Run({{0, 3}});
  const CListEntryArray& entries = dive.list.Entries();
  std::vector<std::string> binary;
  int hitLines = 0;
  for (int i = 0; i < entries.Count(); ++i) {
    if (entries[i].binary) binary.push_back(entries[i].path.Path());
    hitLines += entries[i].IsHitLine();
  }
  // The mark sits on the file's entry alone, not on its hit line, and the hit line is still
  // listed.
  EXPECT_EQ(binary, std::vector<std::string>{"bin.txt"});
  EXPECT_EQ(hitLines, 2);
}

TEST(CommandLine, SwitchShapesAndTheFileArgument) {
  testing_support::TempTree tree;
  std::string file = tree.Write("docs/a.txt", "x");
  CCommandLineRequest line = ParseCommandLine({file, "/S1", "/C0", "/Kabc", "/S:1", "/T3", "/M2", "/Fx", "-F:*.txt"});
  // A file argument stands for the folder it lies in.
  EXPECT_EQ(line.texts.area, tree.Path("docs"));
  EXPECT_EQ(line.subFolders, 1);
  EXPECT_EQ(line.archives, 0);
  EXPECT_EQ(line.texts.keyword, CDString("bc"));  // the third character is the separator
  EXPECT_EQ(line.searchMethod, 3);
  EXPECT_EQ(line.expressionMode, 1);
  EXPECT_EQ(line.texts.fileTypes, "*.txt");  // /Fx is too short to count
  EXPECT_FALSE(line.diveAtOnce);

  CCommandLineRequest folder = ParseCommandLine({tree.Path("docs"), "-D", "-K:日本"});
  EXPECT_EQ(folder.texts.area, tree.Path("docs"));
  EXPECT_TRUE(folder.diveAtOnce);
  EXPECT_EQ(folder.texts.keyword, CDString("\x93\xfa\x96\x7b"));

  // A '/' word that names an existing path is a path, not a switch.
  std::string odd = tree.Folder("/Dx");
  CCommandLineRequest path = ParseCommandLine({odd});
  EXPECT_FALSE(path.diveAtOnce);
}

TEST(CommandLine, SwitchesOverrideTheRequestOnlyWhenGiven) {
  CDiveRequest request;
  request.subFolders = 1;
  request.archives = 1;
  // Both switches start at 1, so the untouched one shows that a switch not given leaves the
  // request alone.
  ApplySwitches(ParseCommandLine({"-S0"}), request);
  EXPECT_EQ(request.subFolders, 0);
  EXPECT_EQ(request.archives, 1);
}

}  // namespace
