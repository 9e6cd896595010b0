/*
 * Drives the main window as a command line or a user would, and checks the rows, status panes,
 * titles, options and files that result. A dive begins either from the arguments given to Start or
 * later through CommandLineDive, and DiveEnds has to be awaited before its result is read. Rows as
 * shown are read from List().View(), while entries and the log come from app->Result(). Message
 * boxes are collected in boxes, and Stop followed by Start on the same folder tree shows what
 * survives a restart.
 */
#include "kelpra/gui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <cstdlib>
#include <filesystem>

#include "kelpra/common/dive_state.h"
#include "kelpra/gui/find_dialog.h"
#include "kelpra/index/sources/source_settings.h"
#include "kelpra/shell/startup_arguments.h"
#include "platform/fs.h"
#include "platform/xdg.h"
#include "tests/gui/window_fixture.h"
#include "tests/support/run_command.h"

namespace {

using testing_support::WindowTest;

// Pane 3 counts the hit lines, and panes 1 and 2 both read 2 here. The counts are trimmed before
// comparing, so padding does not matter. Pane 5 shows the keyword as Unicode, while the dialog's
// history keeps it as CP932 bytes.
TEST_F(WindowTest, ACommandLineWithTheDiveSwitchDivesAtOnceAndCountsInTheStatusBar) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  // Two folders, two files, three hit lines, all shown in the tree type.
  EXPECT_EQ(List().View().ItemCount(), 7);
  EXPECT_EQ(window->PaneText(1).trimmed(), "2");
  EXPECT_EQ(window->PaneText(2).trimmed(), "2");
  EXPECT_EQ(window->PaneText(3).trimmed(), "3");
  EXPECT_EQ(window->PaneText(5), "検索");
  EXPECT_EQ(app->FindDialog().keywords.Head(), platform::Utf8ToCp932("検索"));
  EXPECT_FALSE(IsDiveRunning());
}

TEST_F(WindowTest, TheTitleCountsTheHitLinesWithoutLeadingBlanks) {
  Start();
  QStringList titles;
  // Connected before the dive, because the title with 0 is replaced by the one with 3 and could
  // not be seen afterwards.
  QObject::connect(window.get(), &QWidget::windowTitleChanged, [&](const QString& title) { titles << title; });
  ASSERT_TRUE(DiveAsTheArgumentsSay());
  EXPECT_TRUE(titles.contains("0 - Kelpra")) << titles.join(" | ").toStdString();
  EXPECT_TRUE(titles.contains("3 - Kelpra")) << titles.join(" | ").toStdString();
  for (const QString& title : titles) EXPECT_FALSE(title.startsWith(' ')) << title.toStdString();
}

TEST_F(WindowTest, AFullListSaysTheLimitWasReachedAndWhereToRaiseIt) {
  std::string lines;
  // Each line is one hit, so this file alone brings 60, more than the limit of 50 set below.
  for (int i = 0; i < 60; ++i) lines += "検索\n";
  env.tree.Write("docs/many.txt", platform::Utf8ToCp932(lines));
  Start();
  app->Options().iMaxLines = 50;
  // The record was changed after the start, so it has to be applied before the dive for the new
  // limit to count.
  app->ApplyOptions();
  ASSERT_TRUE(DiveAsTheArgumentsSay());
  QString summary = window->PaneText(0);
  EXPECT_TRUE(summary.startsWith("最大表示行数に達しました: ")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("オプション設定の「表示ﾘｽﾄ」")) << summary.toStdString();
  // Reaching the limit must not be reported as an interrupted dive.
  EXPECT_FALSE(summary.contains("中断")) << summary.toStdString();
}

// Three dives over the same folder: one plain, one that asks for an index that is not there, and
// one after the index was made. The first gives the rows and the log the others are measured
// against.
TEST_F(WindowTest, TheIndexBoxDivesThroughTheIndexToThePlainDivesResult) {
  Start();
  ASSERT_TRUE(DiveAsTheArgumentsSay());
  int plainItems = List().View().ItemCount();
  // Copied into a string, since the view refers to the log of the current result and the next dive
  // brings another.
  std::string plainLog(app->Result().Log().Text().view());
  app->FindDialog().request.indexed = 1;
  // No index yet: the window dives as ever and says why.
  ASSERT_TRUE(DiveAsTheArgumentsSay());
  EXPECT_EQ(List().View().ItemCount(), plainItems);
  EXPECT_TRUE(window->PaneText(0).contains("searched without the index")) << window->PaneText(0).toStdString();
  // Indexed by the console program, in the same place.
  ASSERT_EQ(testing_support::RunCommand(platform::ExecutableFolder() + "/kelpra-cli --index '" + env.tree.Path("docs") +
                                        "' 2>&1")
                .status,
            0);
  ASSERT_TRUE(DiveAsTheArgumentsSay());
  EXPECT_EQ(List().View().ItemCount(), plainItems);
  EXPECT_EQ(std::string(app->Result().Log().Text().view()), plainLog);
  // With an index in place the pane no longer mentions it: the note belongs to the fallback alone.
  EXPECT_FALSE(window->PaneText(0).contains("index")) << window->PaneText(0).toStdString();
}

// The order matters: the index is made first and the damaged archive copied in afterwards, so the
// index cannot know the archive until the window's dive refreshes it.
TEST_F(WindowTest, TheIndexBoxSaysWhatAnArchiveReadByTheWindowsRefreshSaysAsThePlainDiveDoes) {
  ASSERT_EQ(testing_support::RunCommand(platform::ExecutableFolder() + "/kelpra-cli --index '" + env.tree.Path("docs") +
                                        "' 2>&1")
                .status,
            0);
  // Come after the index was made: the window's own refresh reads it, and
  // meets its damage.
  std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/truncated.zip",
                             env.tree.Path("docs/truncated.zip"));
  Start();
  ASSERT_TRUE(DiveAsTheArgumentsSay());
  int plainItems = List().View().ItemCount();
  std::string plainLog(app->Result().Log().Text().view());
  // The plain dive has to report the damage, or the comparisons below could succeed with two logs
  // that both say nothing.
  ASSERT_NE(plainLog.find("arc file error"), std::string::npos) << plainLog;
  app->FindDialog().request.indexed = 1;
  // Read by the refresh, then from what the index kept of it.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(DiveAsTheArgumentsSay());
    EXPECT_EQ(List().View().ItemCount(), plainItems) << round;
    EXPECT_EQ(std::string(app->Result().Log().Text().view()), plainLog) << round;
  }
}

TEST_F(WindowTest, TheIndexBoxDivesThroughTheListedIndexSourcesWhenThereAreAny) {
  // The blank in the name is why the command below puts the paths in quotes, and it checks that a
  // source's path may contain one.
  std::string database = env.tree.Path("served index");
  ASSERT_EQ(testing_support::RunCommand(platform::ExecutableFolder() + "/kelpra-cli --index --index-db '" + database +
                                        "' '" + env.tree.Path("docs") + "' 2>&1")
                .status,
            0);
  platform::Profile settings(env.SettingsFolder() + "/kelpra.ini");
  // The folder has to exist before the settings are saved, and the settings have to be saved
  // before Start.
  std::filesystem::create_directories(env.SettingsFolder());
  ASSERT_TRUE(kindex::SaveSourceSettings(settings, {{database}, {}}));
  Start();
  app->FindDialog().request.indexed = 1;
  // The area's folder holds no hit; the listed source, searched whole, does.
  auto dive = [&] {
    // The words pass through the same splitting as startup arguments, and only the part meant for
    // the dive is parsed.
    window->CommandLineDive(ParseCommandLine(
        SplitStartupArguments({"-K:検索", "-P:" + env.tree.Path("other"), "-S1", "-D"}).DiveWords()));
    return DiveEnds();
  };
  ASSERT_TRUE(dive());
  // The three hits lie under docs, although the area named is other: the source decides what is
  // searched.
  EXPECT_EQ(window->PaneText(3).trimmed(), "3");
  std::vector<std::string> files;
  const auto& entries = app->Result().Entries();
  for (int i = 0; i < entries.Count(); ++i)
    if (!entries[i].IsHitLine()) files.push_back(entries[i].path.Path());
  // A folder entry holds its full path with a slash at the end, a file entry only its name, in the
  // order of the list.
  EXPECT_EQ(files, (std::vector<std::string>{env.tree.Path("docs/"), "a.txt", env.tree.Path("docs/sub/"), "b.txt"}));
  EXPECT_NE(std::string(app->Result().Log().Text().view()).find(database), std::string::npos);
  EXPECT_EQ(app->FindDialog().request.area.Path().find("served"), std::string::npos) << "the dialog's area was changed";
  // One the parser refuses: the window dives the area as ever and says why.
  ASSERT_TRUE(kindex::SaveSourceSettings(settings, {{"ssh:fs1:index"}, {}}));
  // The settings were changed while the window was open, so this dive also shows that the sources
  // are read again without a restart. The path after fs1 is index, which has no leading slash and
  // is refused.
  ASSERT_TRUE(dive());
  // Back on its own area, the dive finds nothing in other.
  EXPECT_EQ(List().View().ItemCount(), 0);
  EXPECT_TRUE(window->PaneText(0).contains("ssh:fs1:index: the server's path must be absolute"))
      << window->PaneText(0).toStdString();
}

TEST_F(WindowTest, TheIndexBoxKeepsADiveOverSourcesToTheServersPathsAmongTheFolders) {
  std::string database = env.tree.Path("served-index");
  ASSERT_EQ(testing_support::RunCommand(platform::ExecutableFolder() + "/kelpra-cli --index --index-db '" + database +
                                        "' '" + env.tree.Path("docs") + "' 2>&1")
                .status,
            0);
  // Reached "through ssh": the tests' stand-in runs the server here, and
  // the source lists its paths as localhost:/...
  ::setenv("KELPRA_SSH", (std::string(std::getenv("KELPRA_SOURCE")) + "/tests/index/sources/fake_ssh.sh").c_str(), 1);
  // The setting goes in before Start. The source is written as ssh, the host and the database's
  // absolute path, joined by colons.
  platform::Profile settings(env.SettingsFolder() + "/kelpra.ini");
  std::filesystem::create_directories(env.SettingsFolder());
  ASSERT_TRUE(kindex::SaveSourceSettings(settings, {{"ssh:localhost:" + database}, {}}));
  Start();
  // A refused request starts no dive: its wait is short.
  auto dive = [&](const std::string& folders, int indexed, int wait = 20000) {
    // Set before each dive, so that the last one can go without the index in the same window.
    app->FindDialog().request.indexed = indexed;
    window->CommandLineDive(
        ParseCommandLine(SplitStartupArguments({"-K:検索", "-P:" + folders, "-S1", "-D"}).DiveWords()));
    return DiveEnds(wait);
  };
  auto files = [&] {
    std::vector<std::string> listed;
    const auto& entries = app->Result().Entries();
    for (int i = 0; i < entries.Count(); ++i)
      if (!entries[i].IsHitLine()) listed.push_back(entries[i].path.Path());
    return listed;
  };
  // Host, colon and absolute path: the form in which the source lists its folders.
  std::string sub = "localhost:" + env.tree.Path("docs/sub");
  // A folder of this machine beside it is not the servers'.
  ASSERT_TRUE(dive(env.tree.Path("docs") + ";" + sub, 1));
  // a.txt lies directly in docs, which was named only as a local folder, so its absence shows that
  // this part of the area was left out.
  EXPECT_EQ(files(), (std::vector<std::string>{sub + "/", "b.txt"})) << window->PaneText(0).toStdString() << platform::Cp932ToUtf8(app->Result().Log().Text().view());
  EXPECT_TRUE(boxes.empty());
  // A server no source lists paths of gives nothing, and the log says so.
  ASSERT_TRUE(dive("fs9:/srv/share", 1));
  // An unknown server is no refusal: the dive runs to its end with an empty list, and the
  // explanation goes to the log.
  EXPECT_TRUE(files().empty());
  std::string log = platform::Cp932ToUtf8(app->Result().Log().Text().view());
  EXPECT_NE(log.find("fs9:/srv/share/: no index source lists its paths"), std::string::npos) << log;
  // Without the index a server's path is a folder this machine lacks.
  EXPECT_FALSE(dive(sub, 0, 300));
  // No box had appeared up to the first indexed dive, so a single one here belongs to the dive
  // without the index.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith("指定したﾌｫﾙﾀﾞが見つかりません。")) << boxes[0].toStdString();
}

TEST_F(WindowTest, AMissingFolderOnTheCommandLineStartsNoDive) {
  Start({"-K:検索", "-P:" + env.tree.Path("gone"), "-D"});
  // A short wait is enough, since the folder is refused before a dive starts and DiveEnds can only
  // run out.
  EXPECT_FALSE(DiveEnds(300));
  EXPECT_EQ(List().View().ItemCount(), 0);
  // Asserted rather than expected, because the next line reads the first box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].startsWith("指定したﾌｫﾙﾀﾞが見つかりません。")) << boxes[0].toStdString();
}

TEST_F(WindowTest, ASearchDialogOpenedByACommandLineWithoutTypesShowsTheDefaultTypes) {
  Start();
  // If the hook below were never called, this value would remain and fail the comparison.
  QString shownTypes = "unset";
  window->askForRequest = [&] {
    CFindDialogContext context{keywords->Language(), app->Options(), false, true};
    CFindDialog dialog(app->FindDialog(), context, window->Hooks(), window.get());
    shownTypes = dialog.TypesBox().currentText();
    // False means the request was given up, so no dive follows.
    return false;
  };
  // Without -D the window asks for the request instead of diving, and without -F the types box has
  // to fill itself.
  window->CommandLineDive(ParseCommandLine({"-K:検索", "-P:" + env.tree.Path("docs")}));
  EXPECT_EQ(shownTypes, "*.txt");
  EXPECT_FALSE(IsDiveRunning());
}

// A dive's panes are shown ten times a second, not at every file; what
// is shown at last is what was set last, during the dive or after it.
TEST_F(WindowTest, ADivesPaneTextsAreShownTogetherAndTheLastOneSetStays) {
  Start();
  window->SetPane(0, "before");
  // Only the state is set; no dive runs, so the test alone decides when pending texts are shown.
  SetDiveRunning(true);
  window->Hooks().SetPaneName(0, "a.txt");
  window->Hooks().SetPaneText(4, CDString("12"));
  EXPECT_EQ(window->PaneText(0), "before");
  window->Hooks().ShowPending();
  EXPECT_EQ(window->PaneText(0), "a.txt");
  EXPECT_EQ(window->PaneText(4), "12");
  // This text is still waiting when the dive ends. The later direct one has to discard it, or
  // ShowPending would put b.txt back over it.
  window->Hooks().SetPaneName(0, "b.txt");
  SetDiveRunning(false);
  window->Hooks().SetPaneName(0, "after");
  EXPECT_EQ(window->PaneText(0), "after");
  window->Hooks().ShowPending();
  EXPECT_EQ(window->PaneText(0), "after");
}

// Rows added out of sight during a dive join the list at its end: the list
// shows every row the result has.
TEST_F(WindowTest, AfterADiveTheListShowsEveryRowAlsoThoseAddedOutOfSight) {
  // 300 hits here and the 3 of the usual files make the 303 in the summary. The item count is
  // higher still, as folders and files have rows too.
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += "検索\n";
  env.tree.Write("docs/many.txt", platform::Utf8ToCp932(lines));
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  ASSERT_GT(List().View().ItemCount(), 300);
  // The Qt model keeps its own row count and can lag behind the view during a dive; at the end
  // both must agree.
  EXPECT_EQ(List().ListView().model()->rowCount(), List().View().ItemCount());
  EXPECT_TRUE(window->PaneText(0).contains("303 lines Found")) << window->PaneText(0).toStdString();
}

TEST_F(WindowTest, TheHeaderFollowsTheSelectionAndStoresDraggedWidths) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  auto titles = [&] {
    std::vector<QString> shown;
    auto* model = List().Header().model();
    // Column 0 is passed over; the titles compared start at column 1.
    for (int i = 1; i < model->columnCount(); ++i) shown.push_back(model->headerData(i, Qt::Horizontal).toString());
    return shown;
  };
  List().SelectItem(1);  // a file
  EXPECT_EQ(titles(), (std::vector<QString>{"Name", "Size", "Date", "Attr"}));
  List().SelectItem(2);  // a hit line
  EXPECT_EQ(titles(), (std::vector<QString>{"Line", "Text"}));
  // Section 1 is Line while a hit line is selected, so the width goes to that title's option and
  // not to that of Name.
  List().Header().resizeSection(1, 61);
  EXPECT_EQ(app->Options().cxLine, 61);
  List().SetDisplayType(CDisplayType::kList);
  EXPECT_EQ(titles(), (std::vector<QString>{"Path", "Name", "Line", "Text"}));
  // The plain list shows hit lines only: of the 7 items the 2 folders and 2 files are gone, and
  // the options record this as fDir and fFile being 0.
  EXPECT_EQ(List().View().ItemCount(), 3);
  EXPECT_EQ(app->Options().fDir, 0);
  EXPECT_EQ(app->Options().fFile, 0);
}

TEST_F(WindowTest, ClosingDuringADiveIsIgnored) {
  Start();
  SetDiveRunning(true);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  // A refused close must not write the automatic tag file, which would hold a half-finished
  // result.
  EXPECT_FALSE(platform::FileExists(AutoTagFile()));
  SetDiveRunning(false);
  EXPECT_TRUE(window->close());
}

TEST_F(WindowTest, TheAutomaticTagFileIsWrittenAtCloseAndReadAtStart) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  Stop();
  ASSERT_TRUE(platform::FileExists(AutoTagFile()));
  Start();
  // Started without arguments, so the 7 items can only come from the file written at close.
  EXPECT_EQ(List().View().ItemCount(), 7);
  EXPECT_EQ(window->windowTitle(), "Kelpra");
  // Save asks for a name rather than writing over the automatic tag file.
  EXPECT_EQ(app->SavePath(), "");
}

TEST_F(WindowTest, ATagFileNamedOnTheCommandLineOpens) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  std::string saved = env.tree.Path("result.tax");
  ASSERT_EQ(app->SaveTagFileAs(saved), CTagFileStatus::kOk);
  // Closing writes the automatic tag file with the same rows. The count below could not tell the
  // two files apart; the document path and the title do.
  Stop();
  Start({saved});
  EXPECT_EQ(app->DocumentPath(), saved);
  EXPECT_EQ(List().View().ItemCount(), 7);
  EXPECT_EQ(window->windowTitle(), "result.tax - Kelpra");
}

TEST_F(WindowTest, DroppedFilesMakeTheLastOnesFolderTheArea) {
  Start();
  // The last path decides. A folder is taken itself, and a file, as in the second drop, gives the
  // folder that holds it.
  window->TakeDroppedPaths({env.tree.Path("docs/a.txt"), env.tree.Path("other")});
  EXPECT_EQ(app->FindDialog().texts.area, env.tree.Path("other"));
  window->TakeDroppedPaths({env.tree.Path("other"), env.tree.Path("docs/a.txt")});
  EXPECT_EQ(app->FindDialog().texts.area, env.tree.Path("docs"));
  EXPECT_EQ(app->FindDialog().areas.Head(), env.tree.Path("docs"));
  EXPECT_EQ(requestsAsked, 2);  // each drop shows the search dialog
}

TEST_F(WindowTest, OpeningAndClosingAFolderWithTheKeyboard) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  List().SelectItem(0);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(&List().ListView(), &left);
  // Of the 7 items, the folder's file and its 2 hit lines are hidden, which leaves 4.
  EXPECT_EQ(List().View().ItemCount(), 4);  // the first folder closed
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(&List().ListView(), &right);
  // Opening goes one level at a time: the file returns, its 2 hit lines do not, so 4 becomes 5.
  EXPECT_EQ(List().View().ItemCount(), 5);  // its file shown closed
  EXPECT_EQ(window->PaneText(0), "1 files in this path");
}

}  // namespace
