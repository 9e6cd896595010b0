// Tag files as the window's document: Save As with the proposed name, Save,
// a cancelled dialog, opening a saved result, and the recently used files
// of the File menu kept in kelpra.ini.
#include <QFileDialog>
#include <QMenu>
#include <filesystem>

#include "kelpra/dive/find_list.h"
#include "kelpra/gui/text_codec.h"
#include "platform/fs.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

// Runs a test in its own current folder, where Save As proposes its names,
// and goes back to the previous one afterwards.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : previous_(platform::CurrentFolder()) {
    platform::SetCurrentFolder(folder);
  }
  ~CurrentFolder() { platform::SetCurrentFolder(previous_); }

 private:
  std::string previous_;
};

class DocumentTest : public WindowTest {
 protected:
  // The next file dialogs are answered with answer (empty: cancelled); what
  // each one offered and its title are recorded.
  void AnswerFileDialogs(const std::string& answer) {
    window->runFileDialog = [this, answer](QFileDialog& dialog) {
      offered.push_back(ToName(dialog.selectedFiles().value(0)));
      titles.push_back(dialog.windowTitle());
      if (answer.empty()) return static_cast<int>(QDialog::Rejected);
      dialog.selectFile(FromName(answer));
      return static_cast<int>(QDialog::Accepted);
    };
  }
  void SaveAs(const std::string& path) {
    AnswerFileDialogs(path);
    window->SaveAsCommand();
  }
  // Every entry as the copy commands write it, and the four counters.
  std::vector<std::string> Result() {
    const CFindList& result = app->Result();
    std::vector<std::string> lines;
    for (int i = 0; i < result.Entries().Count(); ++i) lines.push_back(result.EntryLineText(i));
    const CFindCounters& counters = result.Counters();
    for (auto counter : {counters.folderEntries, counters.fileEntries, counters.hitLines, counters.scannedFiles})
      lines.push_back(std::to_string(counter));
    return lines;
  }
  std::vector<std::string> RecentMenuTexts() {
    auto* menu = window->findChild<QMenu*>(QStringLiteral("recentFiles"));
    EXPECT_NE(menu, nullptr);
    if (!menu) return {};
    emit menu->aboutToShow();
    std::vector<std::string> texts;
    for (QAction* action : menu->actions()) texts.push_back(action->text().toStdString());
    return texts;
  }
  void OpenFromRecentMenu(size_t place) {
    auto* menu = window->findChild<QMenu*>(QStringLiteral("recentFiles"));
    emit menu->aboutToShow();
    menu->actions().at(static_cast<qsizetype>(place))->trigger();
  }
  std::vector<std::string> TaxFilesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder))
      if (file.path().extension() == ".tax") found.push_back(file.path().string());
    return found;
  }

  std::vector<std::string> offered;
  std::vector<QString> titles;
};

TEST_F(DocumentTest, SaveAsProposesTheKeywordAndWritesATagFileThatOpensToTheSameResult) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  CurrentFolder here(env.tree.Folder("saved"));
  std::vector<std::string> before = Result();
  // Typed without its extension: the dialog adds it.
  SaveAs(env.tree.Path("saved/result"));
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], env.tree.Path("saved/検索.tax"));
  EXPECT_EQ(titles[0], "名前を付けて保存");
  std::string saved = env.tree.Path("saved/result.tax");
  ASSERT_TRUE(platform::FileExists(saved));
  EXPECT_EQ(app->DocumentPath(), saved);
  EXPECT_EQ(window->windowTitle(), "result.tax - Kelpra");

  Stop();
  std::filesystem::remove(AutoTagFile());
  Start();
  ASSERT_EQ(List().View().ItemCount(), 0);
  window->SetPane(0, "検索終了: a summary of another dive");
  AnswerFileDialogs(saved);
  window->OpenCommand();
  EXPECT_EQ(window->PaneText(0), "2 paths - 2 files - 3 lines");
  EXPECT_EQ(titles.back(), "開く");
  EXPECT_EQ(Result(), before);
  EXPECT_EQ(List().View().ItemCount(), 7);
  EXPECT_EQ(window->PaneText(3).trimmed(), "3");
  EXPECT_EQ(app->FindDialog().keywords.Head(), platform::Utf8ToCp932("検索"));
  EXPECT_EQ(window->windowTitle(), "result.tax - Kelpra");
}

TEST_F(DocumentTest, TheProposedNameAvoidsBadCharactersAndExistingFiles) {
  Start();
  CurrentFolder here(env.tree.Folder("names"));
  app->FindDialog().request.keyword = CDString("a*b?");
  AnswerFileDialogs("");
  window->SaveAsCommand();
  env.tree.Write("names/a_b_.tax", "");
  window->SaveAsCommand();
  EXPECT_EQ(offered, (std::vector<std::string>{env.tree.Path("names/a_b_.tax"), env.tree.Path("names/a_b_0.tax")}));
}

TEST_F(DocumentTest, ACancelledDialogWritesNothing) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  CurrentFolder here(env.tree.Folder("saved"));
  AnswerFileDialogs("");
  window->SaveAsCommand();
  // Without a file of its own, Save asks for a name too.
  window->SaveCommand();
  EXPECT_EQ(offered.size(), 2u);
  EXPECT_EQ(TaxFilesIn(env.tree.Root()), std::vector<std::string>{});
  EXPECT_EQ(app->DocumentPath(), "");
  EXPECT_TRUE(app->RecentFiles().Items().empty());
  EXPECT_EQ(window->windowTitle(), "Kelpra");
}

TEST_F(DocumentTest, AFailedSaveIsReportedAndLeavesTheDocumentAsItWas) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  std::string kept = env.tree.Path("kept.tax");
  SaveAs(kept);
  // The folder chosen in the dialog is gone when the file is written.
  std::string folder = env.tree.Folder("gone");
  window->runFileDialog = [folder](QFileDialog& dialog) {
    dialog.selectFile(FromName(folder + "/result.tax"));
    std::filesystem::remove(folder);
    return static_cast<int>(QDialog::Accepted);
  };
  window->SaveAsCommand();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "TAXファイルを書き込めません。");
  EXPECT_EQ(app->DocumentPath(), kept);
  EXPECT_EQ(app->RecentFiles().Items(), std::vector<std::string>{kept});
  EXPECT_EQ(window->windowTitle(), "kept.tax - Kelpra");
  EXPECT_EQ(TaxFilesIn(env.tree.Root()), std::vector<std::string>{kept});
}

TEST_F(DocumentTest, SaveWritesTheDocumentsOwnFileWithoutAskingButNeverTheAutomaticOne) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  std::string saved = env.tree.Path("result.tax");
  SaveAs(saved);
  std::filesystem::remove(saved);
  window->SaveCommand();
  EXPECT_EQ(offered.size(), 1u);
  EXPECT_TRUE(platform::FileExists(saved));

  Stop();
  Start();  // the automatic tag file is the document now
  ASSERT_EQ(List().View().ItemCount(), 7);
  AnswerFileDialogs("");
  window->SaveCommand();
  EXPECT_EQ(offered.size(), 2u);
}

TEST_F(DocumentTest, RecentFilesAreMostRecentFirstOnceEachFourAtMostAndKeptInTheSettings) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  std::vector<std::string> files;
  for (int i = 1; i <= 5; ++i) {
    files.push_back(env.tree.Path("r&" + std::to_string(i) + ".tax"));
    SaveAs(files.back());
  }
  using Paths = std::vector<std::string>;
  EXPECT_EQ(app->RecentFiles().Items(), (Paths{files[4], files[3], files[2], files[1]}));
  ASSERT_TRUE(window->OpenDocument(files[2]));
  SaveAs(files[4]);
  Paths expected{files[4], files[2], files[3], files[1]};
  EXPECT_EQ(app->RecentFiles().Items(), expected);
  // An '&' of a name is doubled so that it shows.
  auto entry = [](int number, std::string path) {
    for (size_t at = path.find('&'); at != std::string::npos; at = path.find('&', at + 2)) path.insert(at, "&");
    return "&" + std::to_string(number) + " " + path;
  };
  EXPECT_EQ(RecentMenuTexts(), (Paths{entry(1, files[4]), entry(2, files[2]), entry(3, files[3]), entry(4, files[1])}));

  Stop();
  Start();
  // The automatic tag file opened at start is the program's own: it does not
  // push the user's files down.
  ASSERT_EQ(app->DocumentPath(), AutoTagFile());
  EXPECT_EQ(app->RecentFiles().Items(), expected);
  OpenFromRecentMenu(2);
  EXPECT_EQ(app->DocumentPath(), files[3]);
  EXPECT_EQ(app->RecentFiles().Head(), files[3]);
}

TEST_F(DocumentTest, ARecentFileThatIsGoneIsReportedAndTakenOffTheList) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  std::string kept = env.tree.Path("kept.tax");
  std::string gone = env.tree.Path("gone.tax");
  SaveAs(kept);
  SaveAs(gone);
  std::filesystem::remove(gone);
  List().SelectItem(2);
  OpenFromRecentMenu(0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "TAXファイルを開けません。");
  // The list keeps what it showed.
  EXPECT_EQ(List().View().ItemCount(), 7);
  EXPECT_EQ(app->RecentFiles().Items(), std::vector<std::string>{kept});
  EXPECT_EQ(RecentMenuTexts(), std::vector<std::string>{"&1 " + kept});

  Stop();
  Start();
  EXPECT_EQ(app->RecentFiles().Items(), std::vector<std::string>{kept});
}

}  // namespace
