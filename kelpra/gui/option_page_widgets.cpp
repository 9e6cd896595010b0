/*
 * Moves settings between Qt widgets and the working copies that a COptionWork refers to, one
 * tabbed page at a time. A constructor only builds empty widgets, so Load has to run before Save,
 * or Save would read blanks. Most pages pass their values through a short-lived core page object,
 * which Load fills from the record and Save fills from the widgets; the core object then decides
 * whether the values may be stored. The metacharacter page works on a copy of the set instead.
 * Refusals go through Accepted, whose false result becomes Save's own and tells the caller to stay
 * on the page.
 */
#include "kelpra/gui/option_page_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "kelpra/common/messages.h"
#include "kelpra/gui/string_list_editor.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/file_trans_page.h"
#include "kelpra/shell/option_pages.h"
#include "kelpra/shell/option_record.h"

namespace {

// Spin boxes take any number, so that the page's own check can refuse it.
constexpr int kSpinLimit = 999999;

// Returns the pointer it was given with its own type kept, so a widget can be created, named and
// assigned in one expression. The name is read as Latin-1, so keep it to plain ASCII.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QCheckBox* Check(const QString& text, const char* name, QWidget* parent) {
  return Named(new QCheckBox(text, parent), name);
}

QSpinBox* Spin(const char* name, QWidget* parent) {
  auto* spin = Named(new QSpinBox(parent), name);
  // A new QSpinBox covers only 0 to 99 and setValue clamps to the range: without this line a
  // stored 256 would show as 99 and be saved as 99.
  spin->setRange(-kSpinLimit, kSpinLimit);
  return spin;
}

}  // namespace

// The refusal is UTF-8 text. Focus moves only after showMessage has returned, so the keyboard ends
// up in the box to be corrected and not with the message. focus may be null; showMessage has to be
// set, because calling an empty std::function throws.
bool COptionPage::Accepted(const std::string& refusal, QWidget* focus) {
  if (refusal.empty()) return true;
  work_.showMessage(FromUtf8(refusal));
  if (focus) focus->setFocus();
  return false;
}

CDiveOptionPage::CDiveOptionPage(COptionWork& work, QWidget* parent) : COptionPage(work, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* size = new QHBoxLayout;
  readSize_ = Spin("readSize", this);
  size->addWidget(readSize_);
  size->addWidget(new QLabel(QStringLiteral("KB"), this));
  size->addStretch();
  form->addRow(QStringLiteral("検索ﾊﾞｯﾌｧ"), size);
  auto* workers = new QHBoxLayout;
  workers_ = Spin("workers", this);
  workers->addWidget(workers_);
  workers->addWidget(new QLabel(QStringLiteral("(0: CPU数)"), this));
  workers->addStretch();
  form->addRow(QStringLiteral("並列検索ｽﾚｯﾄﾞ数"), workers);
  layout->addLayout(form);
  sound_ = Check(QStringLiteral("音で知らせる"), "sound", this);
  toTop_ = Check(QStringLiteral("ｳｨﾝﾄﾞｳをﾄｯﾌﾟにする"), "toTop", this);
  icon_ = Check(QStringLiteral("ｱｲｺﾝ状態で検索"), "icon", this);
  metaHelp_ = Check(QStringLiteral("正規表現:ｷｰﾜｰﾄﾞﾀﾞｲｱﾛｸﾞの連動"), "metaHelp", this);
  // The user can't change this box, yet Load still sets it and Save still reads it, so the flag
  // travels through the page instead of being reset.
  metaHelp_->setEnabled(false);
  noErrors_ = Check(QStringLiteral("検索中ｴﾗｰを表示しない"), "noErrors", this);
  for (QCheckBox* box : {sound_, toTop_, icon_, metaHelp_, noErrors_}) layout->addWidget(box);
  auto* excludedForm = new QFormLayout;
  excluded_ = Named(new QLineEdit(this), "excluded");
  excludedForm->addRow(QStringLiteral("検索除外ﾌｧｲﾙ"), excluded_);
  layout->addLayout(excludedForm);
  fileEntries_ = Named(new CStringListEditor(FromUtf8(MessageUtf8(msg::kFileEntries)), 0, this), "fileEntries");
  layout->addWidget(fileEntries_);
  layout->addStretch();
}

// The core page takes the exclusion text as a separate argument, because that text lives beside
// the record and not in it.
void CDiveOptionPage::Load() {
  CDivePage page;
  page.Load(work_.record, work_.excluded);
  readSize_->setValue(page.readSizeKb);
  workers_->setValue(page.workers);
  sound_->setChecked(page.sound);
  toTop_->setChecked(page.toTopWin);
  icon_->setChecked(page.icon);
  metaHelp_->setChecked(page.metaHelp);
  noErrors_->setChecked(page.noErrDsp);
  excluded_->setText(FromName(page.extraFileSpec));
  fileEntries_->SetEntries(page.fileEntries);
}

// The exclusion text does not go through the core page here: page.Save receives the record alone,
// so the text is stored by hand afterwards.
bool CDiveOptionPage::Save() {
  CDivePage page;
  page.readSizeKb = readSize_->value();
  page.workers = workers_->value();
  page.sound = sound_->isChecked();
  page.toTopWin = toTop_->isChecked();
  page.icon = icon_->isChecked();
  page.metaHelp = metaHelp_->isChecked();
  page.noErrDsp = noErrors_->isChecked();
  page.fileEntries = fileEntries_->Entries();
  std::string refusal = page.Save(work_.record);
  // The refusal doesn't say which number it concerns, so the worker count is tested again: if it
  // is outside kWorkers its box gets the focus, otherwise the read size is taken as the cause.
  if (!Accepted(refusal, CDivePage::kWorkers.Holds(page.workers) ? readSize_ : workers_)) return false;
  // Reached only after acceptance, so a refused page leaves the exclusion text as it was.
  work_.excluded = ToName(excluded_->text());
  return true;
}

CListOptionPage::CListOptionPage(COptionWork& work, QWidget* parent) : COptionPage(work, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* shown = new QGroupBox(QStringLiteral("表示項目"), this);
  auto* shownLayout = new QHBoxLayout(shown);
  folders_ = Check(QStringLiteral("ﾃﾞｨﾚｸﾄﾘ"), "folders", shown);
  files_ = Check(QStringLiteral("ﾌｧｲﾙ"), "files", shown);
  documents_ = Check(QStringLiteral("検索文書"), "documents", shown);
  for (QCheckBox* box : {folders_, files_, documents_}) shownLayout->addWidget(box);
  layout->addWidget(shown);
  auto* positionLayout = new QHBoxLayout;
  // The position is always shown; only its form can be chosen.
  auto* position = new QCheckBox(QStringLiteral("検索位置"), this);
  position->setChecked(true);
  position->setEnabled(false);
  // Radio buttons with the same parent exclude each other by default, so these two need no button
  // group. Another pair placed directly under this page would join them and break the choice.
  lineNumber_ = Named(new QRadioButton(QStringLiteral("行番号表示"), this), "lineNumber");
  bytePosition_ = Named(new QRadioButton(QStringLiteral("ﾊﾞｲﾄ位置表示"), this), "bytePosition");
  positionLayout->addWidget(position);
  positionLayout->addWidget(lineNumber_);
  positionLayout->addWidget(bytePosition_);
  positionLayout->addStretch();
  layout->addLayout(positionLayout);
  // A doubled ampersand shows as one; a single one would vanish and turn the next character into a
  // shortcut.
  dragServer_ = Check(QStringLiteral("Drag&&Drop･ｻｰﾊﾞｰ"), "dragServer", this);
  layout->addWidget(dragServer_);
  auto* form = new QFormLayout;
  maxLines_ = Spin("maxLines", this);
  form->addRow(QStringLiteral("最大表示行数"), maxLines_);
  layout->addLayout(form);
  autoLoad_ = Check(QStringLiteral("終了状態の自動読込み"), "autoLoad", this);
  layout->addWidget(autoLoad_);
  toTrash_ = Check(QStringLiteral("削除したﾌｧｲﾙをごみ箱へ移す"), "toTrash", this);
  layout->addWidget(toTrash_);
  layout->addStretch();
}

// Of the two position buttons only the wanted one is checked, since Qt then clears the other.
void CListOptionPage::Load() {
  CListPage page;
  page.Load(work_.record);
  folders_->setChecked(page.dir);
  files_->setChecked(page.file);
  documents_->setChecked(page.dispDoc);
  (page.bytePosition ? bytePosition_ : lineNumber_)->setChecked(true);
  dragServer_->setChecked(page.dragServer);
  maxLines_->setValue(page.maxLines);
  autoLoad_->setChecked(page.defTagAuto);
  toTrash_->setChecked(page.deleteToTrash);
}

bool CListOptionPage::Save() {
  CListPage page;
  page.dir = folders_->isChecked();
  page.file = files_->isChecked();
  page.dispDoc = documents_->isChecked();
  // One button is enough to read: exactly one of the pair is checked after Load, so false here
  // means line numbers.
  page.bytePosition = bytePosition_->isChecked();
  page.dragServer = dragServer_->isChecked();
  page.maxLines = maxLines_->value();
  page.defTagAuto = autoLoad_->isChecked();
  page.deleteToTrash = toTrash_->isChecked();
  // The line count is the page's only free number, so it gets the focus on a refusal.
  return Accepted(page.Save(work_.record), maxLines_);
}

CLaunchOptionPage::CLaunchOptionPage(COptionWork& work, QWidget* parent) : COptionPage(work, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("エディタ設定"), this);
  auto* groupLayout = new QVBoxLayout(group);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("起動エディタ"), group));
  editor_ = Named(new QLineEdit(group), "editor");
  row->addWidget(editor_, 1);
  auto* browse = new QPushButton(QStringLiteral("参照"), group);
  row->addWidget(browse);
  groupLayout->addLayout(row);
  crIsNewLine_ = Check(QStringLiteral("CRコードを改行と数える"), "crIsNewLine", group);
  groupLayout->addWidget(crIsNewLine_);
  editorUtf8_ = Check(QStringLiteral("文書と書庫内のﾌｧｲﾙをUTF-8(LF)でｴﾃﾞｨﾀに渡す"), "editorUtf8", group);
  groupLayout->addWidget(editorUtf8_);
  layout->addWidget(group);
  exeParams_ = Named(new CStringListEditor(QStringLiteral("ﾀｸﾞｼﾞｬﾝﾌﾟﾊﾟﾗﾒｰﾀ"), 0, this), "exeParams");
  // This list is built with kMostKickApps, where the parameter list above passes 0.
  kickApps_ = Named(new CStringListEditor(QStringLiteral("起動ｱﾌﾟﾘｹｰｼｮﾝ"), CLaunchPage::kMostKickApps, this),
                    "kickApps");
  layout->addWidget(exeParams_);
  layout->addWidget(kickApps_);
  layout->addStretch();
  // textEdited fires for typing but not for setText. Load can therefore fill in the path without
  // the suggestion overwriting the stored CR choice. While the user types, each change sets the
  // box anew, so a choice made by hand lasts only until the path is edited again.
  connect(editor_, &QLineEdit::textEdited, this, [this](const QString& path) {
    crIsNewLine_->setChecked(CLaunchPage::SuggestsCrIsNewLine(ToName(path)));
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    // The current path is the starting point, so the file dialog opens where the present editor
    // is.
    QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("起動エディタ"), editor_->text(),
                                                  QStringLiteral("All Files (*)"));
    // An empty result means the file dialog was cancelled; the path and the CR box stay as they
    // are.
    if (chosen.isEmpty()) return;
    editor_->setText(chosen);
    // setText does not emit textEdited, so the suggestion has to be repeated here for a chosen
    // file.
    crIsNewLine_->setChecked(CLaunchPage::SuggestsCrIsNewLine(ToName(chosen)));
  });
}

void CLaunchOptionPage::Load() {
  CLaunchPage page;
  page.Load(work_.record);
  editor_->setText(FromName(page.editor));
  crIsNewLine_->setChecked(page.crIsNewLine);
  editorUtf8_->setChecked(page.editorUtf8);
  exeParams_->SetEntries(page.exeParams);
  kickApps_->SetEntries(page.kickApps);
}

bool CLaunchOptionPage::Save() {
  CLaunchPage page;
  page.editor = ToName(editor_->text());
  page.crIsNewLine = crIsNewLine_->isChecked();
  page.editorUtf8 = editorUtf8_->isChecked();
  page.exeParams = exeParams_->Entries();
  page.kickApps = kickApps_->Entries();
  // Whatever the reason for a refusal, the focus goes to the editor path.
  return Accepted(page.Save(work_.record), editor_);
}

namespace {

// slot is the index into both CMetaChars and boxes_. An empty label marks the second half of a
// bracket pair, which has no row of its own.
struct CSlotLabel {
  int slot;
  const char* label;
};
// Show and Save walk all slots through boxes_, which starts out as null pointers, so each slot has
// to stand in one of these two tables. An entry with an empty label must directly follow its
// partner and can't come first in a table.
constexpr CSlotLabel kBetweenKeywords[] = {{2, "ＡかつＢ"},          {3, "ＡまたはＢ"}, {4, "ＡまたはＢ一方のみ"},
                                           {5, "Ａを含まない"},      {6, "関連括弧"},   {7, ""}};
constexpr CSlotLabel kInsideKeyword[] = {{0, "任意の１文字"}, {1, "任意の０個以上の文字列"}, {8, "ﾌﾟﾚﾌｨｯｸｽ文字"},
                                         {9, "関連括弧"},     {10, ""},                     {11, "またはＪ"},
                                         {12, "Ｊ以外"}};

}  // namespace

CMetaCharsOptionPage::CMetaCharsOptionPage(COptionWork& work, QWidget* parent) : COptionPage(work, parent) {
  auto* layout = new QVBoxLayout(this);
  // The labels are taken as const auto& so that each table keeps its array type; they differ in
  // length, and the range loop needs to know it.
  auto group = [&](const QString& title, const auto& labels) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const CSlotLabel& slot : labels) {
      auto* edit = new QLineEdit(box);
      edit->setObjectName(QStringLiteral("slot%1").arg(slot.slot));
      // Slots 2 to 5 take three characters and the others one: slot 5 gets 3, slot 6 gets 1. The
      // limit counts UTF-16 units, not Shift_JIS bytes, and it also cuts text put in by setText,
      // so a longer stored operator would be shortened by Show and then saved that way.
      edit->setMaxLength(slot.slot >= 2 && slot.slot <= 5 ? 3 : 1);  // the word operators
      edit->setFixedWidth(48);
      boxes_[static_cast<size_t>(slot.slot)] = edit;
      // The second bracket of a pair sits beside the first.
      if (*slot.label == '\0') {
        // row has already moved on to the next free line, hence the minus one. In the first table
        // slot 6 goes to row 4 and row becomes 5, so slot 7 lands in row 4, column 2.
        grid->addWidget(edit, row - 1, 2);
        continue;
      }
      grid->addWidget(new QLabel(QString::fromUtf8(slot.label), box), row, 0);
      grid->addWidget(edit, row++, 1);
    }
    // The unused fourth column takes all spare width, which keeps the boxes close to their labels.
    grid->setColumnStretch(3, 1);
    layout->addWidget(box);
  };
  group(QStringLiteral("ｷｰﾜｰﾄﾞ関連"), kBetweenKeywords);
  group(QStringLiteral("ｷｰﾜｰﾄﾞ内部"), kInsideKeyword);
  auto* buttons = new QHBoxLayout;
  auto* standard = new QPushButton(QStringLiteral("ｽﾀﾝﾀﾞｰﾄﾞ(&K)"), this);
  auto* wordStyle = new QPushButton(QStringLiteral("ﾍﾞｰｼｯｸ風(&B)"), this);
  buttons->addWidget(standard);
  buttons->addWidget(wordStyle);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addStretch();
  // Fills a fresh set with the given member function and only displays it. The working copy stays
  // unchanged until Save, so a preset can still be edited or abandoned.
  auto preset = [this](void (CMetaChars::*fill)()) {
    CMetaChars set;
    (set.*fill)();
    Show(set);
    boxes_[0]->setFocus();
  };
  // preset is captured by value because it is a local of the constructor and is gone by the time a
  // button is clicked.
  connect(standard, &QPushButton::clicked, this, [preset] { preset(&CMetaChars::SetStandard); });
  connect(wordStyle, &QPushButton::clicked, this, [preset] { preset(&CMetaChars::SetWordStyle); });
}

void CMetaCharsOptionPage::Show(const CMetaChars& set) {
  for (int slot = 0; slot < CMetaChars::kSlotCount; ++slot)
    boxes_[static_cast<size_t>(slot)]->setText(FromSjis(set[slot].text.view()));
}

void CMetaCharsOptionPage::Load() { Show(work_.metaChars); }

bool CMetaCharsOptionPage::Save() {
  // Starts from the working set, not an empty one, so whatever a slot holds besides its text is
  // kept. The edits stay in this copy until they have been validated.
  CMetaChars set = work_.metaChars;
  for (int slot = 0; slot < CMetaChars::kSlotCount; ++slot) set[slot].text = ToSjis(boxes_[static_cast<size_t>(slot)]->text());
  // Zero means valid; any other result is the slot number plus one, so that slot 0 can be reported
  // too. A result of 3 puts the focus on the box of slot 2.
  int invalid = set.Validate();
  if (invalid != 0)
    return Accepted(std::string(MessageUtf8(msg::kEnterText)), boxes_[static_cast<size_t>(invalid - 1)]);
  work_.metaChars = set;
  return true;
}

namespace {

// The position in this table is the kind number, shared with kLibraryLabels, switches_ and the
// core page's switches. Reordering one of them alone would attach a label to the wrong setting.
constexpr std::array<const char*, 8> kSwitchLabels = {"&LHA書庫",    "&ZIP書庫",  "AR&J書庫",  "&tar/gzip書庫",
                                                       "&CAB書庫",    "&RAR書庫",  "漢字ｺｰﾄﾞ翻訳", "文書変換"};
constexpr std::array<const char*, 8> kLibraryLabels = {"[UNLHA32.DLL]", "[UNZIP32.DLL]", "[UNARJ32J.DLL]",
                                                        "[TAR32.DLL]",   "[CAB32J.DLL]",  "[UNRAR32.DLL]",
                                                        "[TOZURI.DLL]",  "[VORANA.OCX]"};

}  // namespace

CFileTransOptionPage::CFileTransOptionPage(COptionWork& work, QWidget* parent) : COptionPage(work, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("圧縮書庫/解凍変換"), this);
  auto* grid = new QGridLayout(group);
  // The loop runs over switches_ but also indexes both label tables, so all three have to keep the
  // same length of 8.
  for (size_t kind = 0; kind < switches_.size(); ++kind) {
    switches_[kind] = new QCheckBox(QString::fromUtf8(kSwitchLabels[kind]), group);
    switches_[kind]->setObjectName(QStringLiteral("kind%1").arg(kind));
    grid->addWidget(switches_[kind], static_cast<int>(kind), 0);
    grid->addWidget(new QLabel(QString::fromLatin1(kLibraryLabels[kind]), group), static_cast<int>(kind), 1);
  }
  grid->setColumnStretch(2, 1);
  layout->addWidget(group);
  auto* form = new QFormLayout;
  workPath_ = Named(new QLineEdit(this), "workPath");
  form->addRow(QStringLiteral("作業ﾃﾞｨﾚｸﾄﾘ"), workPath_);
  layout->addLayout(form);
  auto* remain = new QHBoxLayout;
  smallest_ = Named(new QRadioButton(QStringLiteral("作業領域を最小"), this), "smallest");
  speed_ = Named(new QRadioButton(QStringLiteral("ｽﾋﾟｰﾄﾞ重視"), this), "speed");
  remain->addWidget(smallest_);
  remain->addWidget(speed_);
  remain->addStretch();
  layout->addLayout(remain);
  layout->addStretch();
}

void CFileTransOptionPage::Load() {
  CFileTransPage page;
  page.Show(work_.record, work_.workArea);
  for (size_t kind = 0; kind < switches_.size(); ++kind) {
    switches_[kind]->setChecked(page.switches[kind]);
    // Disabling a box doesn't clear it: Save reads disabled boxes as well, so their state is
    // handed on.
    switches_[kind]->setEnabled(CFileTransPage::IsEnabled(work_.workArea, static_cast<int>(kind)));
  }
  workPath_->setText(FromName(page.workPath));
  (page.remain == 1 ? speed_ : smallest_)->setChecked(true);
}

bool CFileTransOptionPage::Save() {
  CFileTransPage page;
  for (size_t kind = 0; kind < switches_.size(); ++kind) page.switches[kind] = switches_[kind]->isChecked();
  page.workPath = ToName(workPath_->text());
  // Load selects speed_ for 1 and smallest_ for anything else, so a value other than 1 comes back
  // from here as 0.
  page.remain = speed_->isChecked() ? 1 : 0;
  int message = page.Accept(work_.record, work_.workArea);
  // Accept answers with a message number, 0 for success. That 0 has to become an empty text, which
  // is what Accepted takes as consent.
  return Accepted(message ? std::string(MessageUtf8(message)) : std::string(), workPath_);
}
