/*
 * Turns menu, tool bar, drop and command line input into calls on the application, the result list
 * and the dialogs. A dive has two halves: StartDive prepares it and queues RunDive on a zero
 * timer, and the global running flag is set in between. UpdateCommands enables what that flag, the
 * entries and the selection allow. Where entries are replaced or dropped here, the list is rebuilt
 * before UpdateCommands looks at the selection. Settings are written straight into the shared
 * option record, and the widgets follow them.
 */
#include "kelpra/gui/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/messages.h"
#include "kelpra/dive/tag_file_name.h"
#include "kelpra/dive/archive_kinds.h"
#include "kelpra/dive/text_output.h"
#include "kelpra/plugins/plugin_table.h"
#include "kelpra/gui/delete_prompt_dialog.h"
#include "kelpra/gui/display_settings_dialog.h"
#include "kelpra/gui/entry_launcher.h"
#include "kelpra/gui/find_dialog.h"
#include "kelpra/gui/gui_hooks.h"
#include "kelpra/gui/icons.h"
#include "kelpra/gui/keyword_entry_dialog.h"
#include "kelpra/gui/options_dialog.h"
#include "kelpra/gui/result_delegate.h"
#include "kelpra/gui/result_list.h"
#include "kelpra/gui/search_log_dialog.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/dive_validation.h"
#include "kelpra/shell/entry_deletion.h"
#include "kelpra/shell/list_display.h"
#include "kelpra/shell/list_zoom.h"
#include "platform/fs.h"

namespace {

// The sample texts that fix the widths of panes 1 to 5.
constexpr std::array<const char*, CMainWindow::kPaneCount> kPaneSamples = {
    "", "000", "0000", "00000", "000000", "01234567890123456789012345678"};

const QString kProgramTitle = QStringLiteral("Kelpra");
const QString kTagFilter = QStringLiteral("ﾀｸﾞﾌｧｲﾙ (*.tax)");
const QString kSupportPage = QStringLiteral("https://github.com/kelpra/kelpra");

// Position i here, displayTypes_[i] and the name and icon tables in CreateActions describe the
// same type, so a change of order has to be made in all of them.
constexpr std::array<CDisplayType, 4> kTypesInMenuOrder = {CDisplayType::kTree, CDisplayType::kFolderGrouped,
                                                            CDisplayType::kList, CDisplayType::kFileGrouped};

}  // namespace

// launcher_ is built from *hooks_, so hooks_ has to be initialised first; the order of the members
// in the class decides that, not the order written here.
CMainWindow::CMainWindow(CKelpraApp& app, CKeywordSetup& keywords)
    : app_(app),
      keywords_(keywords),
      hooks_(std::make_unique<CGuiHooks>(*this)),
      launcher_(std::make_unique<CEntryLauncher>(app, *hooks_)) {
  setWindowIcon(ProgramIcon());
  setAcceptDrops(true);
  COptionRecord& options = app_.Options();
  setGeometry(options.left, options.top, options.width, options.hight);
  list_ = new CResultList(app_.Result(), options, this);
  setCentralWidget(list_);
  // The menus and the tool bar insert the actions made here, and the list gets its two menus once
  // CreateMenus has built them, so the order of these calls matters.
  CreateActions();
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  list_->displayMenu = displayMenu_;
  list_->contextMenu = contextMenu_;
  list_->showMessage = [this](const std::string& text) { SetPane(0, FromUtf8(text)); };
  list_->tagJump = [this](int entry) { launcher_->OpenEntry(entry, true); };
  list_->resolveFile = [this](int entry, bool ctrlHeld) {
    return app_.Result().ResolveEntryFile(entry, false, ctrlHeld ? 2 : 1, app_.FindDialog().request.conditions,
                                          &app_.WorkArea());
  };
  connect(list_->ListView().selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateCommands(); });
  // These members hold the default way to put a question or run a dialog. Replacing one lets a
  // caller answer in the dialog's place.
  askForRequest = [this] { return RunSearchDialog(); };
  runOptionsDialog = [](COptionsDialog& dialog) { return dialog.exec(); };
  runDisplaySettingsDialog = [](CDisplaySettingsDialog& dialog) { return dialog.exec(); };
  runFileDialog = [](QFileDialog& dialog) { return dialog.exec(); };
  moveToTrash = [](const std::string& path) { return QFile::moveToTrash(FromName(path)); };
  runKeywordDialog = [](CKeywordEntryDialog& dialog) { return dialog.exec(); };
  askDelete = [this](const std::string& path, bool offerAll) { return AskBeforeDeleting(path, offerAll, this); };
  setWindowTitle(kProgramTitle);
  // No show() is needed here, unlike in the handler of alwaysOnTop_, since the window is not on
  // the screen yet.
  if (options.fAlwaysTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // The hooks work on this window, so they are installed once it is built.
  InstallUiHooks(hooks_.get());
  UpdateCommands();
}

// The body runs before the members are destroyed, so the hooks are taken out while they still
// exist. Left installed, the pointer would dangle.
CMainWindow::~CMainWindow() { InstallUiHooks(nullptr); }

void CMainWindow::CreateActions() {
  auto make = [this](const QString& text, QKeySequence key = {}) {
    auto* action = new QAction(text, this);
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
  };
  open_ = make(QStringLiteral("開く(&O)..."), QKeySequence::Open);
  open_->setIcon(ToolIcon(CToolIcon::kOpen));
  save_ = make(QStringLiteral("上書き保存(&S)"), QKeySequence::Save);
  save_->setIcon(ToolIcon(CToolIcon::kSave));
  saveAs_ = make(QStringLiteral("名前を付けて保存(&A)..."));
  anotherInstance_ = make(QStringLiteral("ほかのイルカを放つ"));
  alwaysOnTop_ = make(QStringLiteral("常に手前に表示"));
  alwaysOnTop_->setCheckable(true);
  // The stored setting is taken over before the toggled signal is connected further down, so no
  // handler runs for it. The other checkable options set from the record in this part follow the
  // same order.
  alwaysOnTop_->setChecked(app_.Options().fAlwaysTop);
  exit_ = make(QStringLiteral("終了(&X)"));
  dive_ = make(QStringLiteral("ダイビング(&D)..."), QKeySequence(Qt::CTRL | Qt::Key_F));
  dive_->setIcon(ToolIcon(CToolIcon::kDive));
  stop_ = make(QStringLiteral("ダイビング中止"), QKeySequence(Qt::Key_Escape));
  stop_->setIcon(ToolIcon(CToolIcon::kStop));
  // Escape then works with another of the program's windows active too. While no dive runs the
  // action is disabled and leaves the key to others.
  stop_->setShortcutContext(Qt::ApplicationShortcut);
  optionsDialog_ = make(QStringLiteral("オプション設定"), QKeySequence(Qt::CTRL | Qt::Key_N));
  iconize_ = make(QStringLiteral("検索時アイコン指定"));
  iconize_->setCheckable(true);
  iconize_->setChecked(app_.Options().fIcon);
  keywordDialog_ = make(QStringLiteral("キーワードの登録編集(&K)"));
  searchLog_ = make(QStringLiteral("検索ログ表示"), QKeySequence(Qt::CTRL | Qt::Key_G));
  showToolBar_ = make(QStringLiteral("ツールバー(&T)"));
  showToolBar_->setCheckable(true);
  showStatusBar_ = make(QStringLiteral("ステータスバー(&S)"));
  showStatusBar_->setCheckable(true);
  help_ = make(QStringLiteral("オンラインヘルプ"), QKeySequence(Qt::Key_F1));
  about_ = make(QStringLiteral("バージョン情報(&A)..."));
  folderOpen_ = make(QStringLiteral("ﾌｫﾙﾀﾞを開く"));
  folderOpen_->setIcon(ToolIcon(CToolIcon::kFolder));
  closeAll_ = make(QStringLiteral("フォルダへ格納"), QKeySequence(Qt::CTRL | Qt::Key_P));
  openFolders_ = make(QStringLiteral("ファイルへ格納"), QKeySequence(Qt::CTRL | Qt::Key_L));
  openAll_ = make(QStringLiteral("ライン表示"), QKeySequence(Qt::CTRL | Qt::Key_A));
  copyLine_ = make(QStringLiteral("1行コピー"));
  // One action under two names: the tool bar's folder button and the menu entry are the same
  // object, so they are enabled together.
  openFolder_ = folderOpen_;
  tagJump_ = make(QStringLiteral("タグジャンプ"));
  openWith_ = make(QStringLiteral("アプリで開く"));
  startEditor_ = make(QStringLiteral("エディタ起動"));
  deleteFile_ = make(QStringLiteral("ファイルの削除"));
  displaySettings_ = make(QStringLiteral("リスト表示設定(&L)"));
  textOutput_ = make(QStringLiteral("テキストに出力"), QKeySequence(Qt::CTRL | Qt::Key_T));
  zoomIn_ = make(QStringLiteral("拡大表示"), QKeySequence::ZoomIn);
  zoomOut_ = make(QStringLiteral("縮小表示"), QKeySequence::ZoomOut);
  listFont_ = make(QStringLiteral("リストフォント..."));
  headerBar_ = make(QStringLiteral("ヘッダーバー"));
  headerBar_->setCheckable(true);
  headerBar_->setChecked(app_.Options().HeaderBar != 0);
  clearSelection_ = make(QStringLiteral("リストの選択クリア"));
  // The doubled && is drawn as a single &; one alone would mark an access key.
  dragServer_ = make(QStringLiteral("Drag&&Drop･ｻｰﾊﾞｰ"));
  dragServer_->setCheckable(true);
  dragServer_->setChecked(app_.Options().fDragServer != 0);
  kanjiTranslation_ = make(QStringLiteral("漢字コード変換"));
  kanjiTranslation_->setCheckable(true);
  kanjiTranslation_->setChecked(app_.Options().fKftTransFileView != 0);

  // An action group is exclusive unless told otherwise, so checking one type unchecks the other
  // three.
  typeGroup_ = new QActionGroup(this);
  const std::array<QString, 4> typeNames = {QStringLiteral("ﾂﾘｰﾀｲﾌﾟ"), QStringLiteral("ﾌｫﾙﾀﾞ分類ﾀｲﾌﾟ"),
                                            QStringLiteral("ﾘｽﾄﾀｲﾌﾟ"), QStringLiteral("ﾌｧｲﾙ分類ﾀｲﾌﾟ")};
  const std::array<CToolIcon, 4> typeIcons = {CToolIcon::kTree, CToolIcon::kFolderGrouped, CToolIcon::kList,
                                              CToolIcon::kFileGrouped};
  for (size_t i = 0; i < 4; ++i) {
    QAction* action = make(typeNames[i]);
    action->setIcon(ToolIcon(typeIcons[i]));
    action->setCheckable(true);
    typeGroup_->addAction(action);
    CDisplayType type = kTypesInMenuOrder[i];
    // Listens to triggered, which a click emits, and not to toggled: UpdateCommands sets the check
    // mark itself, and toggled would call SetDisplayType again from there.
    connect(action, &QAction::triggered, this, [this, type] { SetDisplayType(type); });
    displayTypes_[i] = action;
  }
  const std::array<QString, 4> sortNames = {QStringLiteral("名前順"), QStringLiteral("拡張子順"),
                                            QStringLiteral("サイズ順"), QStringLiteral("日付順")};
  for (size_t i = 0; i < 4; ++i) {
    sorts_[i] = make(sortNames[i]);
    // Sort keys count from 1: i = 0, by name, gives 1, and i = 3, by date, gives 4.
    int key = static_cast<int>(i) + 1;
    connect(sorts_[i], &QAction::triggered, this, [this, key] { list_->SortBy(key); });
  }

  connect(open_, &QAction::triggered, this, &CMainWindow::OpenCommand);
  connect(save_, &QAction::triggered, this, &CMainWindow::SaveCommand);
  connect(saveAs_, &QAction::triggered, this, &CMainWindow::SaveAsCommand);
  connect(anotherInstance_, &QAction::triggered, this, [this] {
    // Started detached, so the new program goes on when this one ends.
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {}))
      hooks_->ShowText(QStringLiteral("プログラムを起動できませんでした。"), CBoxButtons::kOk, CBoxIcon::kStop);
  });
  connect(alwaysOnTop_, &QAction::toggled, this, [this](bool on) {
    app_.Options().fAlwaysTop = on;
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides the window, so it has to be shown again.
    show();
  });
  connect(exit_, &QAction::triggered, this, &QWidget::close);
  connect(dive_, &QAction::triggered, this, &CMainWindow::DiveCommand);
  connect(stop_, &QAction::triggered, this, &CMainWindow::StopCommand);
  connect(iconize_, &QAction::toggled, this, [this](bool on) {
    app_.Options().fIcon = on;
    app_.ApplyOptions();
  });
  connect(showToolBar_, &QAction::toggled, this, [this](bool on) {
    app_.Options().ToolBar = on;
    toolBar_->setVisible(on);
  });
  connect(showStatusBar_, &QAction::toggled, this, [this](bool on) {
    app_.Options().StatusBar = on;
    statusBar()->setVisible(on);
  });
  connect(help_, &QAction::triggered, this, [] { QDesktopServices::openUrl(QUrl(kSupportPage)); });
  connect(about_, &QAction::triggered, this, [this] {
    QMessageBox::about(this, QStringLiteral("バージョン情報"),
                       QStringLiteral("Kelpra\n全文検索ツール\n\n%1").arg(kSupportPage));
  });
  // The two numbers are the open flags for folders and for files. 0, 0 closes both, 1, 0 opens the
  // folders but leaves the files closed, and 1, 1 opens everything down to the lines.
  connect(closeAll_, &QAction::triggered, this, [this] { SetAllOpenFlags(0, 0); });
  connect(openFolders_, &QAction::triggered, this, [this] { SetAllOpenFlags(1, 0); });
  connect(openAll_, &QAction::triggered, this, [this] { SetAllOpenFlags(1, 1); });
  connect(copyLine_, &QAction::triggered, this, &CMainWindow::CopyLineCommand);
  connect(tagJump_, &QAction::triggered, this, [this] { launcher_->OpenEntry(list_->SelectedEntry(), true); });
  connect(openWith_, &QAction::triggered, this, &CMainWindow::OpenWithCommand);
  connect(deleteFile_, &QAction::triggered, this, &CMainWindow::DeleteCommand);
  connect(optionsDialog_, &QAction::triggered, this, &CMainWindow::OptionsCommand);
  connect(displaySettings_, &QAction::triggered, this, &CMainWindow::DisplaySettingsCommand);
  connect(keywordDialog_, &QAction::triggered, this, &CMainWindow::KeywordDialogCommand);
  connect(textOutput_, &QAction::triggered, this, &CMainWindow::TextOutputCommand);
  connect(zoomIn_, &QAction::triggered, this, [this] { ZoomCommand(true); });
  connect(zoomOut_, &QAction::triggered, this, [this] { ZoomCommand(false); });
  connect(listFont_, &QAction::triggered, this, &CMainWindow::ListFontCommand);
  connect(headerBar_, &QAction::toggled, this, [this](bool on) {
    app_.Options().HeaderBar = on;
    list_->Header().setVisible(on);
    list_->setFocus();
  });
  connect(clearSelection_, &QAction::triggered, this, [this] { list_->SelectItem(-1); });
  connect(dragServer_, &QAction::toggled, this, [this](bool on) {
    app_.Options().fDragServer = on;
    list_->ListView().setDragEnabled(on);
  });
  connect(kanjiTranslation_, &QAction::toggled, this, [this](bool on) {
    app_.Options().fKftTransFileView = on;
    app_.ApplyOptions();
  });
  connect(searchLog_, &QAction::triggered, this, [this] {
    CSearchLogDialog(app_.Result().Log(), list_->Delegate().Style().font.family(), this).exec();
  });
  connect(startEditor_, &QAction::triggered, this, [this] { launcher_->StartEditor(); });
  connect(openFolder_, &QAction::triggered, this, [this] { launcher_->ShowInFolder(list_->SelectedEntry()); });
  // This action is in no menu, so it must be added to the window itself for Ctrl+W to work.
  auto* closeWindow = make(QString(), QKeySequence(Qt::CTRL | Qt::Key_W));
  addAction(closeWindow);
  connect(closeWindow, &QAction::triggered, this, &QWidget::close);
}

void CMainWindow::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  file->addAction(open_);
  file->addAction(save_);
  file->addAction(saveAs_);
  file->addAction(textOutput_);
  file->addSeparator();
  file->addAction(anotherInstance_);
  file->addAction(alwaysOnTop_);
  file->addAction(startEditor_);
  file->addSeparator();
  recentMenu_ = file->addMenu(QStringLiteral("最近使ったファイル"));
  recentMenu_->setObjectName(QStringLiteral("recentFiles"));
  // Filled each time it is about to open, so the entries follow the list of recent files and
  // whether a dive is running.
  connect(recentMenu_, &QMenu::aboutToShow, this, &CMainWindow::FillRecentFiles);
  file->addSeparator();
  file->addAction(exit_);

  QMenu* dive = menuBar()->addMenu(QStringLiteral("検索(&S)"));
  dive->addAction(dive_);
  dive->addAction(stop_);

  QMenu* action = menuBar()->addMenu(QStringLiteral("アクション(&A)"));
  action->addAction(tagJump_);
  action->addAction(openWith_);
  action->addAction(openFolder_);

  displayMenu_ = menuBar()->addMenu(QStringLiteral("表示(&V)"));
  for (QAction* type : displayTypes_) displayMenu_->addAction(type);
  displayMenu_->addSeparator();
  for (QAction* sort : sorts_) displayMenu_->addAction(sort);
  displayMenu_->addSeparator();
  displayMenu_->addAction(closeAll_);
  displayMenu_->addAction(openFolders_);
  displayMenu_->addAction(openAll_);
  displayMenu_->addSeparator();
  displayMenu_->addAction(displaySettings_);
  displayMenu_->addAction(listFont_);
  displayMenu_->addAction(zoomIn_);
  displayMenu_->addAction(zoomOut_);
  displayMenu_->addAction(clearSelection_);
  displayMenu_->addSeparator();
  displayMenu_->addAction(dragServer_);
  displayMenu_->addAction(kanjiTranslation_);
  displayMenu_->addSeparator();
  displayMenu_->addAction(showToolBar_);
  displayMenu_->addAction(headerBar_);
  displayMenu_->addAction(showStatusBar_);

  QMenu* options = menuBar()->addMenu(QStringLiteral("オプション(&O)"));
  options->addAction(optionsDialog_);
  options->addAction(iconize_);
  options->addAction(keywordDialog_);
  options->addAction(searchLog_);

  QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  help->addAction(help_);
  help->addAction(about_);

  contextMenu_ = new QMenu(this);
  // The same command under the list's own name for it.
  auto* contextTagJump = new QAction(QStringLiteral("ｴﾃﾞｨﾀで開く"), contextMenu_);
  // The click is passed on to tagJump_, so one handler serves both, and the enabled state follows
  // by signal. Both actions start enabled, and the constructor calls UpdateCommands after this
  // connection is made, so they agree from the beginning.
  connect(contextTagJump, &QAction::triggered, tagJump_, &QAction::trigger);
  connect(tagJump_, &QAction::enabledChanged, contextTagJump, &QAction::setEnabled);
  contextMenu_->addAction(openFolder_);
  contextMenu_->addAction(copyLine_);
  contextMenu_->addAction(contextTagJump);
  contextMenu_->addAction(deleteFile_);
}

void CMainWindow::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("ツールバー"));
  toolBar_->setObjectName(QStringLiteral("toolBar"));
  toolBar_->setIconSize(QSize(24, 24));
  toolBar_->addAction(folderOpen_);
  toolBar_->addAction(dive_);
  toolBar_->addAction(stop_);
  toolBar_->addSeparator();
  for (QAction* type : displayTypes_) toolBar_->addAction(type);
  toolBar_->addSeparator();
  toolBar_->addAction(open_);
  toolBar_->addAction(save_);
  bool shown = app_.Options().ToolBar != 0;
  // Set directly, because a new action is unchecked already and setChecked(false) would emit
  // nothing to hide the bar.
  toolBar_->setVisible(shown);
  // Comes after toolBar_ is set, since a stored "shown" emits toggled, and its handler uses
  // toolBar_.
  showToolBar_->setChecked(shown);
}

void CMainWindow::CreateStatusBar() {
  QFontMetrics metrics(statusBar()->font());
  for (size_t pane = 0; pane < panes_.size(); ++pane) {
    auto* label = new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Pane 0 takes the messages and stretches over the room the others leave.
    if (pane == 0) {
      label->setMinimumWidth(40);
      statusBar()->addWidget(label, 1);
    } else {
      // The width is that of the pane's sample text plus 10 pixels, so changing contents do not
      // shift the panes. Pane 2, for example, has room for "0000".
      label->setFixedWidth(metrics.horizontalAdvance(QString::fromLatin1(kPaneSamples[pane])) + 10);
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      statusBar()->addPermanentWidget(label);
    }
    panes_[pane] = label;
  }
  // The loop aligned panes 1 to 5 to the right; the last one goes back to the left.
  panes_[5]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  bool shown = app_.Options().StatusBar != 0;
  statusBar()->setVisible(shown);
  showStatusBar_->setChecked(shown);
}

// A pane number out of range is ignored here, and PaneText answers it with an empty text.
void CMainWindow::SetPane(int pane, const QString& text) {
  if (pane >= 0 && pane < kPaneCount) panes_[static_cast<size_t>(pane)]->setText(text);
}

QString CMainWindow::PaneText(int pane) const {
  return pane >= 0 && pane < kPaneCount ? panes_[static_cast<size_t>(pane)]->text() : QString();
}

// Null for a type that the table does not hold, which UpdateCommands tests for.
QAction* CMainWindow::DisplayTypeAction(CDisplayType type) const {
  for (size_t i = 0; i < kTypesInMenuOrder.size(); ++i)
    if (kTypesInMenuOrder[i] == type) return displayTypes_[i];
  return nullptr;
}

// Works everything out afresh from the running flag, the number of entries and the selection, so
// it can be called at any moment and more than once. Nothing watches the flag or the entries, so
// code that changes them has to call this; a new selection does so by signal.
void CMainWindow::UpdateCommands() {
  bool running = IsDiveRunning();
  bool hasEntries = app_.Result().Entries().Count() > 0;
  int entry = list_->SelectedEntry();
  // A negative entry means nothing is selected, so it is tested before the entries are indexed.
  bool hitLine = entry >= 0 && app_.Result().Entries()[entry].IsHitLine();
  dive_->setEnabled(!running);
  stop_->setEnabled(running);
  open_->setEnabled(!running);
  save_->setEnabled(!running);
  saveAs_->setEnabled(!running);
  iconize_->setEnabled(!running);
  for (QAction* type : displayTypes_) type->setEnabled(hasEntries && !running);
  for (QAction* sort : sorts_) sort->setEnabled(hasEntries && !running);
  for (QAction* flags : {closeAll_, openFolders_, openAll_}) flags->setEnabled(hasEntries && !running);
  copyLine_->setEnabled(hitLine);
  // Files and hit lines both count, as either can be opened in a program; a folder cannot.
  bool fileOrLine = entry >= 0 && !app_.Result().Entries()[entry].IsFolder();
  openFolder_->setEnabled(entry >= 0);
  for (QAction* onFile : {tagJump_, openWith_}) onFile->setEnabled(fileOrLine);
  deleteFile_->setEnabled(entry >= 0 && !running);
  textOutput_->setEnabled(hasEntries && !running);
  clearSelection_->setEnabled(entry >= 0);
  kanjiTranslation_->setEnabled(app_.WorkArea().IsAvailable(kKanjiConverterKind));
  if (QAction* current = DisplayTypeAction(list_->View().Type())) current->setChecked(true);
}

void CMainWindow::SetDisplayType(CDisplayType type) {
  list_->SetDisplayType(type);
  app_.ApplyOptions();
  // Moves the check mark, which matters when the type comes from OptionsCommand and not from a
  // click on the action.
  UpdateCommands();
}

void CMainWindow::SetAllOpenFlags(int folders, int files) {
  SetPane(0, FromUtf8(list_->View().SetAllOpenFlags(folders, files)));
  // Rebuild gets true where the entries are the same and just their display has changed, and false
  // after entries were dropped or a document was opened.
  list_->Rebuild(true);
}

void CMainWindow::CopyLineCommand() {
  int entry = list_->SelectedEntry();
  // Tested here as well as in UpdateCommands, so a direct call without a hit line does nothing and
  // never indexes with a negative number.
  if (entry < 0 || !app_.Result().Entries()[entry].IsHitLine()) return;
  QApplication::clipboard()->setText(FromSjis(app_.Result().Entries()[entry].text.view()));
}

// With no programs in the settings the entry goes straight to its associated application.
// Otherwise a menu offers the programs, with the associated one at the end.
void CMainWindow::OpenWithCommand() {
  int entry = list_->SelectedEntry();
  const std::vector<std::string>& programs = app_.Options().KickApps;
  if (programs.empty()) {
    launcher_->OpenEntry(entry, false);
    return;
  }
  // exec returns after the menu has closed and the chosen handler has run, so the menu can live on
  // the stack. The handlers hold copies of the entry and the program name.
  QMenu menu(this);
  for (const std::string& program : programs)
    connect(menu.addAction(FromName(program)), &QAction::triggered, this,
            [this, entry, program] { launcher_->OpenEntryWith(entry, program); });
  connect(menu.addAction(QStringLiteral("関連ｱﾌﾟﾘｹｰｼｮﾝ")), &QAction::triggered, this,
          [this, entry] { launcher_->OpenEntry(entry, false); });
  menu.exec(QCursor::pos());
}

void CMainWindow::DeleteCommand() {
  int entry = list_->SelectedEntry();
  if (entry < 0 || IsDiveRunning()) return;
  // The conditions are those now in the find dialog's state. The trash mover is passed on if the
  // option asks for it; otherwise an empty one goes in its place.
  CEntryDeletion deletion = DeleteEntry(app_.Result(), entry, app_.FindDialog().request.conditions, askDelete,
                                        app_.Options().fDeleteToTrash ? moveToTrash : CTrashMover());
  if (!deletion.message.empty())
    hooks_->ShowText(FromUtf8(deletion.message), CBoxButtons::kOk, CBoxIcon::kExclamation);
  // A message does not rule out a change on disk, so anything but a refusal brings the list up to
  // date.
  if (deletion.result != CDeleteResult::kRefused) ShowWhatIsLeft(deletion.path);
}

void CMainWindow::ShowWhatIsLeft(const std::string& deleted) {
  // The position is noted before the entries go, so the selection can stay near it. If item 4 was
  // the last of five and goes, four remain and min(4, 3) selects item 3. An emptied list gives -1,
  // which clears the selection.
  int item = list_->SelectedItem();
  if (!app_.Result().DropDeletedEntries(deleted, app_.FindDialog().request.conditions)) return;
  list_->Rebuild(false);
  list_->SelectItem(std::min(item, list_->View().ItemCount() - 1));
  UpdateCommands();
}

void CMainWindow::OptionsCommand() {
  // The dialog works on app_ itself, so the code below reads the new values from its options and
  // not from the dialog.
  COptionsDialog dialog(app_, keywords_.metaChars, this);
  if (runOptionsDialog(dialog) != QDialog::Accepted) return;
  // The settings are in force: the window follows them at once.
  const COptionRecord& options = app_.Options();
  // When a value has changed, setChecked emits toggled, and the handler writes the same value back
  // into the record.
  iconize_->setChecked(options.fIcon);
  dragServer_->setChecked(options.fDragServer);
  kanjiTranslation_->setChecked(options.fKftTransFileView);
  list_->ListView().setDragEnabled(options.fDragServer != 0);
  list_->ApplyStyle();
  CDisplayType type = DisplayTypeOf(options.fDir != 0, options.fFile != 0);
  // A new type goes through SetDisplayType so that the check mark moves too. With the same type
  // the list still has to be rebuilt for the other settings.
  if (type != list_->View().Type())
    SetDisplayType(type);
  else
    list_->Rebuild(true);
}

void CMainWindow::DisplaySettingsCommand() {
  CDisplaySettingsDialog dialog(app_.Options(), this);
  if (runDisplaySettingsDialog(dialog) == QDialog::Accepted) list_->ApplyStyle();
}

void CMainWindow::KeywordDialogCommand() {
  // Only fills the parameter of EditKeywords; what comes back in it is dropped.
  CDString none;
  EditKeywords(none, true);
}

// False means the dialog was cancelled, with the keyword and the registered entries untouched. If
// saving fails, a message says so, but the new entries stay in use while the program runs and the
// answer is still true.
bool CMainWindow::EditKeywords(CDString& keyword, bool listOnly) {
  CKeywordEntryDialog dialog(keyword, keywords_.registered, keywords_.metaChars, listOnly, this);
  if (runKeywordDialog(dialog) != QDialog::Accepted) return false;
  keywords_.registered.SetEntries(dialog.Entries());
  if (!keywords_.registered.Save())
    hooks_->ShowText(FromUtf8(MessageUtf8(msg::kDiskError)), CBoxButtons::kOk, CBoxIcon::kExclamation);
  keyword = dialog.Keyword();
  return true;
}

void CMainWindow::TextOutputCommand() {
  const std::string& folder = app_.ProgramFolder();
  // The file cannot be created in a missing folder, so the folder comes first. Mode 0700 gives it
  // to its owner alone.
  platform::CreateFolders(folder, 0700);
  std::string path = folder + "/" + kTextOutputName;
  int message = 0;
  switch (WriteTextOutput(app_.Result(), list_->View(), path)) {
    // The one case that returns from here; the others leave the switch with the number of a
    // message to show.
    case CTextOutputStatus::kWritten: launcher_->OpenInEditor(path); return;
    case CTextOutputStatus::kCannotCreate: message = msg::kTextOutputNotCreated; break;
    case CTextOutputStatus::kWriteFailed: message = msg::kTextOutputNotWritten; break;
    case CTextOutputStatus::kNothingToWrite: message = msg::kTextOutputEmpty; break;
  }
  hooks_->ShowText(FromUtf8(MessageUtf8(message)), CBoxButtons::kOk, CBoxIcon::kExclamation);
}

void CMainWindow::ZoomCommand(bool in) {
  // Zooming starts from the widths the user sees, also where a default
  // follows the font.
  for (CWidthKey key : {CWidthKey::kName, CWidthKey::kDate})
    ColumnWidth(app_.Options(), key) = list_->Delegate().ShownWidth(key);
  ZoomList(app_.Options(), in);
  list_->ApplyStyle();
}

void CMainWindow::ListFontCommand() {
  bool chosen = false;
  QFont font = QFontDialog::getFont(&chosen, list_->ListView().font(), this, QStringLiteral("リストフォント"));
  if (chosen) SetListFont(font);
}

// The height is stored negative, as a character height: a font of 20 pixels gives -20, which
// ListStyleOf turns back into 20. QFontInfo is asked because QFont::pixelSize answers -1 for a
// font sized in points. The lower bound of 1 avoids a stored 0, which would mean the default of 13
// pixels.
void CMainWindow::SetListFont(const QFont& font) {
  COptionRecord& options = app_.Options();
  options.lfFaceName = font.family().toStdString();
  options.lfHeight = -std::max(QFontInfo(font).pixelSize(), 1);
  list_->ApplyStyle();
}

void CMainWindow::StartDive() {
  if (IsDiveRunning()) return;
  // Set before anything is prepared, so UpdateCommands disables the commands that must wait, and a
  // second StartDive returns at its first line.
  SetDiveRunning(true);
  UpdateCommands();
  CFindDlgState& dialog = app_.FindDialog();
  // A note left from the last dive would be shown again and would keep the default index below
  // from being tried.
  indexNote_.clear();
  if (dialog.request.indexed) {
    // The sources kelpra.ini lists, as kelpra-cli --indexed takes them.
    overSources_ = std::make_unique<kindex::CListedSourcesDive>(app_.Driver());
    // False with an empty note leads on to the default index. False with a note means that no
    // index is used: the dive runs on the dialog's own request, and RunDive adds the note to pane
    // 0.
    if (!overSources_->Begin(dialog.request, dialog.methods, keywords_.Language(), app_.Settings(), indexNote_))
      overSources_.reset();
  }
  if (dialog.request.indexed && !overSources_ && indexNote_.empty()) {
    // The window shows no read errors, so none marks a file for the index.
    indexed_ = std::make_unique<kindex::CIndexedDive>(app_.Driver());
    indexed_->Begin(dialog.request, dialog.methods, keywords_.Language(), kindex::DefaultIndexFolder(),
                    app_.DiveOptions().readSize, indexNote_);
    // Stopped while the index was being prepared, so RunDive will not be queued. Its closing steps
    // are done here, DiveEnded included, for those who wait for that signal.
    if (indexed_->Stopped()) {
      indexed_.reset();
      app_.EndDive();
      hooks_->ShowPending();
      UpdateCommands();
      emit DiveEnded();
      return;
    }
    // Reading in what changed was a dive of its own.
    SetDiveRunning(true);
  }
  // Has to follow the index stages, because DiveRequest answers with the request of overSources_
  // when there is one.
  app_.Driver().PrepareDive(DiveRequest());
  if (app_.Options().fIcon) showMinimized();
  // The dive itself runs when the event loop next has nothing to do.
  QTimer::singleShot(0, this, &CMainWindow::RunDive);
}

void CMainWindow::RunDive() {
  hooks_->StartPumpClock();
  CFindDlgState& dialog = app_.FindDialog();
  // Returns when the dive is over. DiveRequest must give the same request here as it gave
  // PrepareDive, so overSources_ is left alone between the two.
  RunPreparedDive(app_.Driver(), DiveRequest(), dialog.methods, keywords_.Language(), app_.DiveOptions().readSize);
  app_.EndDive();
  hooks_->ShowPending();
  // Dropped after the dive and not before, as its request came from overSources_ if the listed
  // sources were used.
  indexed_.reset();
  overSources_.reset();
  // Added to the text already in pane 0, so the dive's own message stays readable; the index note
  // may follow as a third part.
  if (app_.Result().LimitReached()) SetPane(0, PaneText(0) + FromUtf8(MessageUtf8(msg::kMaxLinesWhereToRaise)));
  if (!indexNote_.empty()) SetPane(0, PaneText(0) + QStringLiteral(" - ") + FromUtf8(indexNote_));
  UpdateCommands();
  emit DiveEnded();
}

// The answer is a reference, and with listed sources it is good until overSources_ is reset.
const CDiveRequest& CMainWindow::DiveRequest() { return overSources_ ? overSources_->Request() : app_.FindDialog().request; }

bool CMainWindow::RunSearchDialog() {
  bool archives = false;
  // One available archive kind is enough to make this true.
  for (int kind = 0; kind < kArchiveKindCount; ++kind) archives = archives || app_.WorkArea().IsAvailable(kind);
  // The dialog reaches the keyword editor through this callback. listOnly is false there, so the
  // keyword composed comes back through the reference.
  CFindDialogContext context{keywords_.Language(), app_.Options(), app_.Result().Entries().Count() > 0, archives,
                             [this](CDString& keyword) { return EditKeywords(keyword, false); }};
  CFindDialog dialog(app_.FindDialog(), context, *hooks_, this);
  return dialog.exec() == QDialog::Accepted;
}

// Clears the flag and nothing more; tidying up and DiveEnded are left to StartDive and RunDive.
void CMainWindow::StopCommand() { SetDiveRunning(false); }

void CMainWindow::DiveCommand() {
  // An empty askForRequest counts as a cancel, since calling an empty std::function throws.
  if (IsDiveRunning() || !askForRequest || !askForRequest()) return;
  StartDive();
}

// Without diveAtOnce the command line merely fills in the search dialog, which then opens as
// usual. With it the dialog is skipped, so the request is checked here before the dive starts.
void CMainWindow::CommandLineDive(const CCommandLineRequest& line) {
  CFindDlgState& dialog = app_.FindDialog();
  dialog.TakeCommandLine(line);
  if (!line.diveAtOnce) {
    DiveCommand();
    return;
  }
  CDiveCheck check = CheckDiveRequest(dialog, keywords_.Language());
  if (!check.Valid()) {
    QString text = FromUtf8(MessageUtf8(check.validation.message));
    if (!check.validation.badFolder.empty()) text += QStringLiteral("\n") + FromName(check.validation.badFolder);
    hooks_->ShowText(text, CBoxButtons::kOk, CBoxIcon::kExclamation);
    return;
  }
  StartDive();
}

void CMainWindow::ShowDocumentTitle() {
  const std::string& path = app_.DocumentPath();
  // The automatic tag file counts as no document, so its name stays out of the title.
  if (path.empty() || path == app_.AutoTagFile())
    setWindowTitle(kProgramTitle);
  else
    setWindowTitle(FromName(CDFile(path).NamePart()) + QStringLiteral(" - ") + kProgramTitle);
}

// The list, title and commands are refreshed after a failure too, so the window shows whatever the
// attempt left in the result. The answer lets FillRecentFiles forget a path that does not open.
bool CMainWindow::OpenDocument(const std::string& path) {
  bool opened = app_.OpenTagFile(path) == CTagFileStatus::kOk;
  list_->Rebuild(false);
  ShowDocumentTitle();
  UpdateCommands();
  return opened;
}

QString CMainWindow::ChooseTagFile(bool saving, const QString& proposed) {
  QFileDialog dialog(this, saving ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"), QString(), kTagFilter);
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // A name typed without an extension gets this one: "hits" becomes "hits.tax".
  dialog.setDefaultSuffix(QStringLiteral("tax"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!proposed.isEmpty()) dialog.selectFile(proposed);
  if (runFileDialog(dialog) != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

void CMainWindow::OpenCommand() {
  QString chosen = ChooseTagFile(false, {});
  if (!chosen.isEmpty()) OpenDocument(ToName(chosen));
}

void CMainWindow::SaveCommand() {
  std::string path = app_.SavePath();
  // An empty path means there is no file to save over, so the user is asked for a name.
  if (path.empty()) {
    SaveAsCommand();
    return;
  }
  app_.SaveTagFileAs(path);
  ShowDocumentTitle();
}

void CMainWindow::SaveAsCommand() {
  QString chosen = ChooseTagFile(true, FromName(app_.ProposedSaveAsName()));
  if (chosen.isEmpty()) return;
  app_.SaveTagFileAs(ToName(chosen));
  ShowDocumentTitle();
}

void CMainWindow::FillRecentFiles() {
  recentMenu_->clear();
  int number = 1;
  for (const std::string& path : app_.RecentFiles().Items()) {
    // An '&' in the path is shown, not taken as the entry's access key.
    QString shown = FromName(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The number serves as the access key, so the first entry reads "&1 /home/me/a.tax". It is put
    // in before the path, so a "%1" within a path is left as it is.
    QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(shown));
    action->setEnabled(!IsDiveRunning());
    // The path is copied into the handler, because forgetting it alters the list it came from.
    connect(action, &QAction::triggered, this, [this, path] {
      if (!OpenDocument(path)) app_.ForgetRecentFile(path);
    });
  }
  if (recentMenu_->isEmpty()) recentMenu_->addAction(QStringLiteral("(なし)"))->setEnabled(false);
}

void CMainWindow::TakeDroppedPaths(const std::vector<std::string>& paths) {
  if (paths.empty() || IsDiveRunning()) return;
  // A tag file is opened as a document if it comes alone. Among several paths it is treated like
  // any other file.
  if (paths.size() == 1 && IsTagFileName(paths.front()) && platform::FileExists(paths.front())) {
    OpenDocument(paths.front());
    return;
  }
  // A folder stands for itself, a file for its folder; the last one counts.
  CDFile last(paths.back());
  // The separator makes FolderPart answer the folder itself and not its parent: /srv/docs becomes
  // /srv/docs/ and ends as /srv/docs, the same area that /srv/docs/a.txt gives.
  if (platform::FolderExists(last.Path())) last.AddTrailingSeparator();
  CDFile area(last.FolderPart());
  area.RemoveTrailingSeparator();
  CFindDlgState& dialog = app_.FindDialog();
  dialog.texts.area = area.Path();
  // The area is put in the text and at the head of the remembered areas, and DiveCommand then
  // opens the dialog with it; the drop alone starts no dive.
  dialog.areas.PutAtHead(dialog.texts.area);
  DiveCommand();
}

void CMainWindow::closeEvent(QCloseEvent* event) {
  // The running dive still uses this window and its result, so it has to be stopped before the
  // window can close.
  if (IsDiveRunning()) {
    event->ignore();
    return;
  }
  closing_ = true;
  app_.SaveAutoTagFile();
  COptionRecord& options = app_.Options();
  // A window minimised from maximised comes back maximised as well.
  options.Maximized = windowState().testFlag(Qt::WindowMaximized) ? 1 : 0;
  // A minimised or maximised window does not have the size the user gave it, so the numbers stored
  // earlier are kept.
  if (!isMinimized() && !isMaximized()) {
    // geometry() leaves out the window frame, as setGeometry in the constructor does, so the
    // window does not creep from one start to the next.
    QRect frame = geometry();
    options.left = frame.left();
    options.top = frame.top();
    options.width = frame.width();
    options.hight = frame.height();
  }
  event->accept();
}

void CMainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && !IsDiveRunning()) event->acceptProposedAction();
}

void CMainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  // Addresses that are not local files are left out. If none remain, TakeDroppedPaths gets an
  // empty list and does nothing.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(ToName(url.toLocalFile()));
  event->acceptProposedAction();
  TakeDroppedPaths(paths);
}

// The keyboard is of use in the list, so the window hands any focus it gets on to it.
void CMainWindow::focusInEvent(QFocusEvent*) { list_->setFocus(); }
