// CMainWindow: the single-document main frame. It carries the menus, the
// tool bar, the six-pane status bar and the result list; it starts dives
// from the event loop's idle turn, takes dropped folders and tag files, and
// keeps its placement and the automatic tag file at close.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "kelpra/dive/dive_request.h"
#include "kelpra/dive/result_view.h"
#include "kelpra/index/indexed_dive.h"
#include "kelpra/index/sources/listed_sources_dive.h"
#include "kelpra/shell/deletion.h"
#include "kelpra/shell/kelpra_app.h"
#include "kelpra/shell/keyword_setup.h"

class QAction;
class QActionGroup;
class QFileDialog;
class QLabel;
class QMenu;
class CEntryLauncher;
class CKeywordEntryDialog;
class COptionsDialog;
class CDisplaySettingsDialog;
class CGuiHooks;
class CResultList;

class CMainWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kPaneCount = 6;

  CMainWindow(CKelpraApp& app, CKeywordSetup& keywords);
  ~CMainWindow() override;

  CResultList& List() { return *list_; }
  CGuiHooks& Hooks() { return *hooks_; }
  CEntryLauncher& Launcher() { return *launcher_; }
  void SetPane(int pane, const QString& text);
  QString PaneText(int pane) const;
  bool IsClosing() const { return closing_; }

  // A command-line dive: the texts go into the search dialog; with the dive
  // switch the request is checked and the dive starts, otherwise the search
  // dialog opens.
  void CommandLineDive(const CCommandLineRequest& line);
  // Opens a tag file as the document; false when it could not be read.
  bool OpenDocument(const std::string& path);
  // Takes dropped paths: a tag file opens, anything else sets the area.
  void TakeDroppedPaths(const std::vector<std::string>& paths);
  // Starts the dive of the search dialog's validated request at the next
  // idle turn of the event loop.
  void StartDive();
  // Shows the search dialog and dives when it is accepted.
  void DiveCommand();
  void StopCommand();
  // Shows the search dialog for the request; true when it was accepted.
  // Tests put their own answer here.
  std::function<bool()> askForRequest;
  // Runs the options dialog; tests work the dialog here instead.
  std::function<int(COptionsDialog&)> runOptionsDialog;
  void OptionsCommand();
  // Runs the list display settings; tests work the dialog here instead.
  std::function<int(CDisplaySettingsDialog&)> runDisplaySettingsDialog;
  void DisplaySettingsCommand();
  // Runs the open and save dialogs of tag files; tests work the dialog here
  // instead.
  std::function<int(QFileDialog&)> runFileDialog;
  void OpenCommand();
  void SaveCommand();
  void SaveAsCommand();
  // Runs the keyword entry dialog on the registered keywords alone; tests
  // work the dialog here instead.
  std::function<int(CKeywordEntryDialog&)> runKeywordDialog;
  void KeywordDialogCommand();
  // The keyword entry dialog on keyword; on OK the registered keywords are
  // kept and keyword takes the composed one.
  bool EditKeywords(CDString& keyword, bool listOnly);
  // Takes the list font the user chose.
  void SetListFont(const QFont& font);
  // Moves a deleted file to the desktop's trash; tests put their own here.
  CTrashMover moveToTrash;
  // Asks before a file is deleted; tests put their own answer here.
  std::function<CDeleteAnswer(const std::string& path, bool offerAll)> askDelete;
  // The window title for the current document.
  void ShowDocumentTitle();

 signals:
  // Emitted after every dive, when the dive-running flag is clear again.
  void DiveEnded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void RunDive();
  // The dialog's request, or the one over the index sources.
  const CDiveRequest& DiveRequest();
  bool RunSearchDialog();
  void UpdateCommands();
  void FillRecentFiles();
  // The tag file chosen in the open or save dialog; empty when cancelled.
  QString ChooseTagFile(bool saving, const QString& proposed);
  void CopyLineCommand();
  void OpenWithCommand();
  void DeleteCommand();
  // The list without the entries of the deleted files.
  void ShowWhatIsLeft(const std::string& deleted);
  void TextOutputCommand();
  void ZoomCommand(bool in);
  void ListFontCommand();
  void SetDisplayType(CDisplayType type);
  void SetAllOpenFlags(int folders, int files);
  QAction* DisplayTypeAction(CDisplayType type) const;

  CKelpraApp& app_;
  CKeywordSetup& keywords_;
  std::unique_ptr<CGuiHooks> hooks_;
  std::unique_ptr<CEntryLauncher> launcher_;
  // While a dive through the index runs; and why one went without it.
  std::unique_ptr<kindex::CIndexedDive> indexed_;
  std::string indexNote_;
  // While a dive over the index sources of kelpra.ini runs.
  std::unique_ptr<kindex::CListedSourcesDive> overSources_;
  CResultList* list_;
  std::array<QLabel*, kPaneCount> panes_{};
  QToolBar* toolBar_ = nullptr;
  bool closing_ = false;

  QAction* open_;
  QAction* save_;
  QAction* saveAs_;
  QAction* anotherInstance_;
  QAction* alwaysOnTop_;
  QAction* exit_;
  QAction* dive_;
  QAction* stop_;
  QAction* optionsDialog_;
  QAction* iconize_;
  QAction* keywordDialog_;
  QAction* searchLog_;
  QAction* showToolBar_;
  QAction* showStatusBar_;
  QAction* help_;
  QAction* about_;
  QAction* folderOpen_;
  QAction* closeAll_;
  QAction* openFolders_;
  QAction* openAll_;
  QAction* copyLine_;
  QAction* openFolder_;
  QAction* tagJump_;
  QAction* openWith_;
  QAction* startEditor_;
  QAction* deleteFile_;
  QAction* displaySettings_;
  QAction* textOutput_;
  QAction* zoomIn_;
  QAction* zoomOut_;
  QAction* listFont_;
  QAction* headerBar_;
  QAction* clearSelection_;
  QAction* dragServer_;
  QAction* kanjiTranslation_;
  std::array<QAction*, 4> displayTypes_{};
  std::array<QAction*, 4> sorts_{};
  QActionGroup* typeGroup_;
  QMenu* recentMenu_;
  QMenu* displayMenu_;
  QMenu* contextMenu_;
};
