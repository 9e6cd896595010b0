// The commands that start other programs from the result: the tag jump at a
// hit line, its fall-backs, archive members, and file names that a shell
// would take apart.
#include "kelpra/gui/entry_launcher.h"

#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

#include "kelpra/shell/exe_params.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/profile.h"
#include "platform/xdg.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

// Replaces the launcher's ways out of the program with recorders, so a test can dive, act on a row
// and compare the command lines that would have run.
class LauncherTest : public WindowTest {
 protected:
  // Has to follow Start, because the hooks are set on the launcher of the window. They point back
  // into the fixture, so later changes to startsLeft or sources take effect.
  void StartRecording() {
    // Every attempt is recorded, even one reported as failed. With startsLeft at 1 the first
    // command succeeds and the next ones fail; at 0 all fail, which drives the launcher through
    // its fall-backs.
    window->Launcher().start = [this](const CCommandLine& command) {
      started.push_back(command);
      return startsLeft-- > 0;
    };
    // Reports failure each time, so the fall-back to opening the folder is exercised too.
    window->Launcher().showItem = [this](const std::string& file) {
      shown.push_back(file);
      return false;
    };
    window->Launcher().editorSources = [this] { return sources; };
  }
  // Runs the whole preparation in the order it needs: window, recorders, finished dive, rebuilt
  // list. Extra options can be changed after it returns and before the row is opened.
  void DiveInto(const std::string& folder) {
    Start({"-K:検索", "-P:" + folder, "-F:*.*", "-S1", "-C1", "-D"});
    StartRecording();
    ASSERT_TRUE(DiveEnds());
    List().Rebuild(false);
  }
  // The item of the first hit line below the file entry whose name ends with name.
  int HitLineItemOf(const std::string& name) {
    // Walks the rows as shown. A file's hit lines follow its entry, so the row after the match is
    // its first hit. Comparing the end of the path lets callers pass "a.txt" or "sample.doc
    // <doc>"; the first such file wins.
    const CResultView& view = List().View();
    for (int item = 0; item < view.ItemCount(); ++item) {
      const CListEntry& entry = app->Result().Entries()[view.EntryAt(item)];
      if (!entry.IsHitLine() && entry.path.Path().ends_with(name)) return item + 1;
    }
    return -1;
  }
  // The setting for editors that want Shift_JIS text under the source's name.
  void KeepShiftJisForTheEditor() {
    // The option alone is not enough: ApplyOptions has to follow before the file is opened. Needs
    // a started app, so tests call it after DiveInto.
    app->Options().fEditorUtf8 = 0;
    app->ApplyOptions();
  }
  void CopyFixture(const std::string& fixture, const std::string& to) {
    // copy_file does not create missing folders, so the target's parent is made first.
    std::filesystem::create_directories(std::filesystem::path(env.tree.Path(to)).parent_path());
    std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/" + fixture,
                               env.tree.Path(to));
  }
  // Line n of a UTF-8 text with LF line ends, from 1.
  static std::string LineOf(const std::string& text, int n) {
    std::istringstream lines(text);
    std::string line;
    // For n = 2 the loop reads line one at i = 0 and line two at i = 1, then stops with line two
    // in hand. An n of 0 reads nothing and gives an empty text.
    for (int i = 0; i < n && std::getline(lines, line);) ++i;
    return line;
  }
  void DoubleClick(int item) {
    List().SelectItem(item);
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // list view around it.
    QRect rect = List().ListView().visualRect(List().ListView().model()->index(item, 0));
    QTest::mouseDClick(List().ListView().viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }
  // The one command a tag jump on the first hit line below name started:
  // program, line option, line, file; empty when there was none.
  CCommandLine TagJumpOnHitOf(const std::string& name) {
    int item = HitLineItemOf(name);
    if (item <= 0) return {};
    DoubleClick(item);
    // Anything but exactly one command of four parts gives an empty result. Callers check for that
    // first and may then index up to 3.
    return started.size() == 1 && started[0].size() == 4 ? started[0] : CCommandLine{};
  }

  static std::string FakeSsh() { return std::string(std::getenv("KELPRA_SOURCE")) + "/tests/index/sources/fake_ssh.sh"; }
  // Makes the folder first, as no window may have run yet. Tests write their entries before Start
  // so that the window finds them.
  platform::Profile Settings() {
    std::filesystem::create_directories(env.SettingsFolder());
    return platform::Profile(env.SettingsFolder() + "/kelpra.ini");
  }
  // A result saved from a dive over docs' index reached "through ssh" (the
  // tests' stand-in runs the server here): its paths are localhost:/...
  std::string DiveThroughSsh() {
    // Builds an index of docs with the command line program, then dives over it as a remote source
    // and saves the hits in a tag file. The path is returned even when a step fails; the EXPECTs
    // report that.
    std::string cli = platform::ExecutableFolder() + "/kelpra-cli";
    std::string database = env.tree.Path("index"), result = env.tree.Path("served.tax");
    EXPECT_EQ(std::system((cli + " --index --index-db '" + database + "' '" + env.tree.Path("docs") + "' 2>/dev/null").c_str()), 0);
    // KELPRA_SSH is set for this one command only and does not reach the test's own process.
    std::string dive = "KELPRA_SSH='" + FakeSsh() + "' " + cli + " --indexed --index-source 'ssh:localhost:" + database +
                       "' -K:検索 -o '" + result + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(dive.c_str()), 0);
    return result;
  }

  std::vector<CCommandLine> started;
  std::vector<std::string> shown;
  int startsLeft = 1;
  // The editor need not exist, as the recorder takes the command before a process would start.
  CEditorSources sources{"/opt/ed/kate", DefaultEntries(), {}, {}, {}};

  static std::vector<std::string> DefaultEntries() {
    std::vector<std::string> entries;
    AppendDefaultExeParams(entries);
    return entries;
  }
};

TEST_F(LauncherTest, DoubleClickOnAHitLineOpensTheEditorAtItsLine) {
  DiveInto(env.tree.Path("docs"));
  int item = HitLineItemOf("a.txt");
  ASSERT_GT(item, 0);
  DoubleClick(item);
  ASSERT_EQ(started.size(), 1u);
  // The first hit in a.txt is on its second line, hence "2"; the line and the file are arguments
  // of their own.
  EXPECT_EQ(started[0], (CCommandLine{"/opt/ed/kate", "-l", "2", env.tree.Path("docs/a.txt")}));
}

TEST_F(LauncherTest, EnterOnAHitLineFallsBackToXdgOpenAndReportsWhenNothingStarts) {
  // Without an editor the launcher has only "vis" and then xdg-open to try. Both are made to fail
  // below, so the order of attempts and the final message can be checked.
  sources.editor.clear();
  sources.visual = {"vis"};
  DiveInto(env.tree.Path("docs"));
  startsLeft = 0;
  List().SelectItem(HitLineItemOf("b.txt"));
  QTest::keyClick(&List().ListView(), Qt::Key_Return);
  std::string file = env.tree.Path("docs/sub/b.txt");
  EXPECT_EQ(started, (std::vector<CCommandLine>{{"vis", file}, {"xdg-open", file}}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith("未設定のﾌｧｲﾙﾀｲﾌﾟまたは")) << boxes[0].toStdString();
}

TEST_F(LauncherTest, AMemberTwoArchivesDeepOpensExtractedAtTheLine) {
  CopyFixture("archives/nested.tar", "arc/nested.tar");
  DiveInto(env.tree.Path("arc"));
  KeepShiftJisForTheEditor();
  int item = HitLineItemOf("メモ.txt");
  ASSERT_GT(item, 0) << "no hit in the nested member";
  // Each '>' steps one archive deeper: the tar holds the zip, and the zip holds the text.
  EXPECT_TRUE(app->Result().EntryLineText(List().View().EntryAt(item)).starts_with(env.tree.Path("arc/nested.tar>sjis.zip>")));
  DoubleClick(item);
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(started[0].size(), 4u);
  EXPECT_EQ(started[0][2], "1");
  const std::string& extracted = started[0][3];
  EXPECT_TRUE(extracted.ends_with("/メモ.txt")) << extracted;
  EXPECT_FALSE(extracted.starts_with(env.tree.Path("arc"))) << "extracted into the work area, not the area";
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(extracted, text));
  // With the Shift_JIS setting the member arrives byte for byte, its CR LF line end included.
  EXPECT_EQ(text, platform::Utf8ToCp932("検索テスト\r\n"));
}

TEST_F(LauncherTest, AWordDocumentOpensAsItsConvertedText) {
  CopyFixture("office/sample.doc", "word/sample.doc");
  DiveInto(env.tree.Path("word"));
  // Same document as in the next test, but the converted text has to come out in Shift_JIS under
  // this setting.
  KeepShiftJisForTheEditor();
  CCommandLine command = TagJumpOnHitOf("sample.doc <doc>");
  ASSERT_FALSE(command.empty()) << "no tag jump on a hit in the document";
  EXPECT_EQ(command[2], "1");
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(command[3], text)) << command[3];
  EXPECT_NE(text.find(platform::Utf8ToCp932("全文検索のテスト")), std::string::npos);
}

// By default the editor gets UTF-8 text with LF line ends, named with
// ".txt" added, in the work folder, at the result's line.
TEST_F(LauncherTest, AWordDocumentOpensAsUtf8TextNamedWithTxtAddedAtTheLine) {
  CopyFixture("office/sample.doc", "word/sample.doc");
  DiveInto(env.tree.Path("word"));
  CCommandLine command = TagJumpOnHitOf("sample.doc <doc>");
  ASSERT_FALSE(command.empty()) << "no tag jump on a hit in the document";
  const std::string& file = command[3];
  EXPECT_TRUE(file.ends_with("/sample.doc.txt")) << file;
  // The added slash keeps a sibling folder whose name merely begins alike from passing.
  EXPECT_TRUE(file.starts_with(app->WorkArea().RunFolder() + "/")) << "converted in the work folder: " << file;
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(file, text)) << file;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // Looks the hit up in the very file handed over, which proves that the line number fits the
  // converted text and not some other form of the document.
  EXPECT_NE(LineOf(text, std::stoi(command[2])).find("全文検索のテスト"), std::string::npos) << text;
}

TEST_F(LauncherTest, AShiftJisMemberOpensAsAUtf8CopyAtItsLine) {
  CopyFixture("archives/nested.tar", "arc/nested.tar");
  DiveInto(env.tree.Path("arc"));
  CCommandLine command = TagJumpOnHitOf("メモ.txt");
  ASSERT_FALSE(command.empty()) << "no tag jump on a hit in the nested member";
  EXPECT_EQ(command[2], "1");
  const std::string& copy = command[3];
  // The copy sits in a UTF8 folder and gets a second ".txt", which keeps it apart from the
  // extracted member; its CR LF becomes LF.
  EXPECT_TRUE(copy.ends_with("/UTF8/メモ.txt.txt")) << copy;
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(copy, text)) << copy;
  EXPECT_EQ(text, "検索テスト\n");
  // Dragged, the member is still the member itself.
  std::string dragged = app->Result().ResolveEntryFile(List().SelectedEntry(), false, kResolveText,
                                                       app->FindDialog().request.conditions, &app->WorkArea());
  EXPECT_TRUE(dragged.ends_with("/メモ.txt")) << dragged;
}

TEST_F(LauncherTest, OpenFolderShowsTheFileAndFallsBackToTheFolder) {
  DiveInto(env.tree.Path("docs"));
  List().SelectItem(HitLineItemOf("b.txt"));
  window->Launcher().ShowInFolder(List().SelectedEntry());
  EXPECT_EQ(shown, (std::vector<std::string>{env.tree.Path("docs/sub/b.txt")}));
  // The recorder refused to show the file, so the folder holding it is opened instead.
  EXPECT_EQ(started, (std::vector<CCommandLine>{{"xdg-open", env.tree.Path("docs/sub")}}));
}

TEST_F(LauncherTest, OpenFolderKeepsAGreaterThanSignOfARealName) {
  // '>' normally parts an archive from its member. Here it belongs to a real file name, and
  // cutting there would show a file "a" that does not exist.
  env.tree.Write("gt/a>b.txt", platform::Utf8ToCp932("検索\n"));
  DiveInto(env.tree.Path("gt"));
  List().SelectItem(HitLineItemOf("a>b.txt"));
  window->Launcher().ShowInFolder(List().SelectedEntry());
  EXPECT_EQ(shown, (std::vector<std::string>{env.tree.Path("gt/a>b.txt")}));
}

TEST_F(LauncherTest, AFileNameAShellWouldSplitReachesTheEditorWhole) {
  // A real editor stand-in writes each argument it gets on its own line.
  std::string editor = env.tree.Write("bin/ed", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.log\"\n");
  ::chmod(editor.c_str(), 0755);
  // Holds a command substitution, blanks, a semicolon and a tilde; a shell would expand or split
  // each of them.
  std::string name = "$(touch pwned) a;rm -rf ~.txt";
  env.tree.Write("odd/" + name, platform::Utf8ToCp932("x\n検索\n"));
  // Does not go through DiveInto, whose recorder would keep the process from starting. Only the
  // editor sources are replaced, and a real program runs.
  Start({"-K:検索", "-P:" + env.tree.Path("odd"), "-S1", "-D"});
  ASSERT_TRUE(DiveEnds());
  List().Rebuild(false);
  // \L stands for the line and \F for the file, so "-n\L" becomes "-n2" and the path stays one
  // argument despite its blanks.
  sources = {editor, {"ED -n\\L \\F"}, {}, {}, {}};
  window->Launcher().editorSources = [this] { return sources; };
  DoubleClick(HitLineItemOf("~.txt"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(editor + ".log"); }, 10000));
  std::string written;
  // The other process creates the log before it has written it all, so the wait goes on until the
  // last argument's end is there.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return platform::ReadWholeFile(editor + ".log", written) && written.ends_with(".txt\n"); }, 10000));
  EXPECT_EQ(written, "-n2\n" + env.tree.Path("odd/" + name) + "\n");
  EXPECT_FALSE(std::filesystem::exists(env.tree.Path("odd/pwned")));
  // A relative touch would land in the current folder of whatever ran it, so both likely places
  // are checked.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(LauncherTest, AFileListedFromAServersIndexOpensWhereItsShareIsMounted) {
  std::string result = DiveThroughSsh();
  std::filesystem::copy(env.tree.Path("docs"), env.tree.Path("mounted"), std::filesystem::copy_options::recursive);
  platform::Profile settings = Settings();
  // The listed prefix is exchanged for the local one: localhost:<tree>/docs/a.txt opens as
  // <tree>/mounted/a.txt. The original docs folder still exists, so the expected path shows that
  // the mapping was used.
  settings.WriteString("Index", "strMapFrom0", "localhost:" + env.tree.Path("docs"));
  settings.WriteString("Index", "strMapTo0", env.tree.Path("mounted"));

  Start({result});
  StartRecording();
  List().Rebuild(false);
  int item = HitLineItemOf("a.txt");
  ASSERT_GT(item, 0);
  DoubleClick(item);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (CCommandLine{"/opt/ed/kate", "-l", "2", env.tree.Path("mounted/a.txt")}));
}

TEST_F(LauncherTest, AFileListedFromAServersIndexOpensAsItsStoredTextWhereItsShareIsNotMounted) {
  std::string result = DiveThroughSsh();
  std::string listed = "localhost:" + env.tree.Path("docs/a.txt");
  // The server's files are not here: only its index is.
  std::filesystem::remove_all(env.tree.Path("docs"));
  platform::Profile settings = Settings();
  // No mapping is given, only the source of the index, so the text can come from nowhere but what
  // the index stored.
  settings.WriteString("Index", "strSource0", "ssh:localhost:" + env.tree.Path("index"));
  ::setenv("KELPRA_SSH", FakeSsh().c_str(), 1);

  Start({result});
  StartRecording();
  List().Rebuild(false);
  int item = HitLineItemOf("a.txt");
  ASSERT_GT(item, 0);
  DoubleClick(item);
  ASSERT_EQ(started.size(), 1u) << (boxes.empty() ? "" : boxes[0].toStdString());
  ASSERT_EQ(started[0].size(), 4u);
  EXPECT_EQ(started[0][2], "2");
  const std::string& copy = started[0][3];
  // The server read the Shift_JIS file through the kanji code converter:
  // its text reaches the editor as UTF-8, as a converted text does.
  EXPECT_TRUE(copy.ends_with("/a.txt.txt")) << copy;
  std::string copyText;
  ASSERT_TRUE(platform::ReadWholeFile(copy, copyText));
  EXPECT_EQ(copyText, "一行目\n全文検索の例\n検索と検索\n");
  struct stat status {};
  ASSERT_EQ(::stat(copy.c_str(), &status), 0);
  // 0222 covers the write bits of owner, group and others; none may be set.
  EXPECT_EQ(status.st_mode & 0222, 0u) << "the copy is read-only";
  QString pane = window->PaneText(0);
  EXPECT_TRUE(pane.contains(QString::fromStdString(listed)) && pane.contains(QStringLiteral("Opened a read-only copy")))
      << pane.toStdString();

  // The file's own application wants the file itself, which is not here.
  window->Launcher().OpenEntry(List().View().EntryAt(item), false);
  // A failed attempt would have been recorded as well, so an unchanged count means that no program
  // was tried at all.
  EXPECT_EQ(started.size(), 1u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith(QString::fromStdString(listed)) && boxes[0].contains(QStringLiteral("not mounted here")))
      << boxes[0].toStdString();

  // Without a source of that server nothing opens, and the window says why.
  settings.WriteString("Index", "strSource0", "");
  DoubleClick(item);
  EXPECT_EQ(started.size(), 1u);
  // Boxes add up over the test: the first is from opening the file itself, the second from this
  // double click.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[1].startsWith(QString::fromStdString(listed)) && boxes[1].contains(QStringLiteral("no index source")))
      << boxes[1].toStdString();
}

}  // namespace
