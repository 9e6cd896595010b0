/*
 * Edits search methods through editor_, which holds the working list and the page now on show. The
 * check boxes and the text field write straight into that page; the list editor's signals store it
 * before a change and load the next one after. ShowPage carries values the other way, from the
 * page to the widgets. The program's list is written when accept calls CopyBack.
 */
#include "kelpra/gui/search_method_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include "kelpra/common/messages.h"
#include "kelpra/gui/dialog_buttons.h"
#include "kelpra/gui/string_list_editor.h"
#include "kelpra/gui/text_codec.h"

namespace {

using Position = CSearchMethodRecord::Position;

// The values are tab indexes and must match the order of the addTab calls in the constructor.
enum Tab { kJapaneseTab = 0, kEnglishTab = 1 };

// Entry i of the table belongs to flags[i] and options_[i], so its order is fixed by the record.
// The two booleans say on which tabs the box is visible.
struct COptionBox {
  const char* label;
  bool onJapanese;
  bool onEnglish;
};
// The boxes of attribute positions 1 to 8; those on neither page keep
// their stored values.
constexpr std::array<COptionBox, CSearchMethodRecord::kFlagCount> kOptionBoxes = {{
    {"大文字・小文字区別しない(&C)", true, true},
    {"全角・半角区別しない(&B)", true, false},
    {"カタカナのゆらぎ(&K)", false, false},
    {"単語の検索(&W)", true, true},
    {"ｽﾍﾟｰｽ文字(&S)", true, true},
    {"ﾀﾌﾞ(&T)", false, false},
    {"改行(&L)", true, true},
    {"ﾉﾝﾌﾞﾚｲｷﾝｸﾞ(&N)", false, true},
}};

}  // namespace

CSearchMethodDialog::CSearchMethodDialog(CSearchMethodList& program, QWidget* parent)
    : QDialog(parent),
      program_(program),
      editor_(program),
      source_(std::make_unique<CEntryListSource<CSearchMethod>>(
          editor_.Work().Editing(), [](const CSearchMethod& method) { return FromSjis(method.name.view()); },
          [](CSearchMethod& method, const QString& name) { method.name = ToSjis(name); })) {
  setWindowTitle(QStringLiteral("検索手法設定"));
  auto* layout = new QVBoxLayout(this);
  list_ = new CStringListEditor(FromUtf8(MessageUtf8(653)), 0, this);
  list_->SetSource(*source_);
  layout->addWidget(list_);
  // The page belonging to the current entry is stored before the list
  // changes and shows the new current entry afterwards.
  connect(list_, &CStringListEditor::AboutToChange, this, [this] { editor_.StorePage(); });
  connect(list_, &CStringListEditor::Changed, this, [this] {
    editor_.LoadPage();
    ShowPage();
  });
  kinds_ = new QTabBar(this);
  // Adding the first tab makes it current and sends currentChanged. The connection is made only
  // afterwards, because its handler runs ShowPage, whose widgets do not exist until Page has run.
  kinds_->addTab(FromUtf8(MessageUtf8(645)));
  kinds_->addTab(FromUtf8(MessageUtf8(646)));
  connect(kinds_, &QTabBar::currentChanged, this, [this](int tab) {
    editor_.SwitchKind(tab == kEnglishTab ? CSearchMethodRecord::kEnglish : CSearchMethodRecord::kJapanese);
    ShowPage();
  });
  layout->addWidget(kinds_);
  layout->addWidget(Page());
  QDialogButtonBox* buttons = OkCancelButtons(this);
  layout->addWidget(buttons);
  // Comes last, when the tabs, the boxes and the text field all exist.
  ShowPage();
}

CSearchMethodDialog::~CSearchMethodDialog() = default;

QWidget* CSearchMethodDialog::Page() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  for (size_t i = 0; i < options_.size(); ++i) {
    options_[i] = new QCheckBox(QString::fromUtf8(kOptionBoxes[i].label), page);
    // The page is looked up when the box is toggled, so the value goes to whichever page is loaded
    // then.
    connect(options_[i], &QCheckBox::toggled, this, [this, i](bool on) { editor_.Page().flags[i] = on ? 1 : 0; });
    layout->addWidget(options_[i]);
  }
  auto* form = new QFormLayout;
  other_ = new QLineEdit(page);
  other_->setMaxLength(static_cast<int>(CSearchMethodEditor::kMostOtherIgnored));
  connect(other_, &QLineEdit::textChanged, this,
          [this](const QString& text) { editor_.Page().otherIgnored = ToSjis(text); });
  form->addRow(QStringLiteral("その他(&O)"), other_);
  layout->addLayout(form);
  layout->addStretch();
  return page;
}

void CSearchMethodDialog::ShowPage() {
  // Showing is no editing: the widgets' signals stay quiet.
  const CSearchMethodRecord& page = editor_.Page();
  bool japanese = page.IsJapanese();
  // Without this, setting the tab would run SwitchKind on the page that is just being shown.
  QSignalBlocker quietTabs(kinds_);
  kinds_->setCurrentIndex(japanese ? kJapaneseTab : kEnglishTab);
  for (size_t i = 0; i < options_.size(); ++i) {
    QSignalBlocker quiet(options_[i]);
    options_[i]->setChecked(page.flags[i] != 0);
    // A hidden box is still set from its flag but cannot be toggled, so the flag keeps its value.
    // The box at index 1 shows on the Japanese tab only; those at 2 and 5 show on neither.
    options_[i]->setVisible(japanese ? kOptionBoxes[i].onJapanese : kOptionBoxes[i].onEnglish);
  }
  QSignalBlocker quietText(other_);
  other_->setText(FromSjis(page.otherIgnored.view()));
}

void CSearchMethodDialog::accept() {
  // Copied back before the base class ends the dialog, so a caller finds the list up to date when
  // exec returns.
  editor_.CopyBack(program_);
  QDialog::accept();
}
