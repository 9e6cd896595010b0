/*
 * Shows a file condition as check boxes, a date choice and four text boxes, and writes it back on
 * OK. The constructor fills the controls from the record; FromControls builds a changed copy,
 * which accept validates, completes with ApplyDates and assigns to the caller's record in one
 * step, so a refused or cancelled dialog leaves that record alone. The chosen date condition is
 * kept in condition_, which DateChosen updates on each click before it refills or only enables the
 * boxes.
 */
#include "kelpra/gui/file_spec_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kelpra/common/messages.h"
#include "kelpra/gui/dialog_buttons.h"
#include "kelpra/gui/gui_hooks.h"
#include "kelpra/gui/text_codec.h"
#include "platform/fs.h"

namespace {

struct CKindBox {
  int bit;
  const char* caption;
};
// kinds_ is indexed in step with this table, so a box's position here decides which switch it
// reads and writes.
constexpr std::array<CKindBox, 5> kKindBoxes = {{{kKindSystem, "ｼｽﾃﾑ･ﾌｧｲﾙ"},
                                                 {kKindHidden, "隠しﾌｧｲﾙ"},
                                                 {kKindProgram, "ﾌﾟﾛｸﾞﾗﾑ･ﾌｧｲﾙ"},
                                                 {kKindDocument, "文書ﾌｧｲﾙ"},
                                                 {kKindOther, "その他"}}};
// A caption's position is also its button's id, which is cast to CDateCondition, so the order must
// be that of the enumeration.
constexpr std::array<const char*, 5> kDateCaptions = {"なし", "今日", "昨日", "今週", "任意"};

// Returns a reference, so one mapping serves both filling the boxes and storing them. A bit
// without a case of its own falls to other.
int& KindSwitch(CFileCondition& record, int bit) {
  switch (bit) {
    case kKindSystem: return record.system;
    case kKindHidden: return record.hidden;
    case kKindProgram: return record.program;
    case kKindDocument: return record.document;
    default: return record.other;
  }
}

}  // namespace

CFileSpecDialog::CFileSpecDialog(CFileCondition& record, CGuiHooks& hooks, QWidget* parent)
    : QDialog(parent), record_(record), hooks_(hooks), condition_(record.dateCondition) {
  setWindowTitle(QStringLiteral("ファイル条件"));
  auto* layout = new QVBoxLayout(this);
  auto* kindGroup = new QGroupBox(QStringLiteral("検索対象"), this);
  auto* kindLayout = new QHBoxLayout(kindGroup);
  for (size_t i = 0; i < kKindBoxes.size(); ++i) {
    kinds_[i] = new QCheckBox(QString::fromUtf8(kKindBoxes[i].caption), kindGroup);
    kinds_[i]->setChecked(KindSwitch(record, kKindBoxes[i].bit));
    kindLayout->addWidget(kinds_[i]);
  }
  layout->addWidget(kindGroup);

  auto* documentGroup = new QGroupBox(QStringLiteral("文書ﾌｧｲﾙ"), this);
  auto* documentLayout = new QGridLayout(documentGroup);
  for (size_t i = 0; i < kDocumentKinds.size(); ++i) {
    documents_[i] = new QCheckBox(FromUtf8(kDocumentKinds[i].caption), documentGroup);
    documents_[i]->setChecked(record.documentSwitches[i]);
    const int shown = static_cast<int>(i);
    // Four boxes to a row: index 5 goes to row 1, column 1.
    documentLayout->addWidget(documents_[i], shown / 4, shown % 4);
  }
  layout->addWidget(documentGroup);

  auto* dateGroup = new QGroupBox(QStringLiteral("日付"), this);
  auto* dateLayout = new QGridLayout(dateGroup);
  auto* buttons = new QButtonGroup(this);
  for (size_t i = 0; i < kDateCaptions.size(); ++i) {
    dateButtons_[i] = new QRadioButton(QString::fromUtf8(kDateCaptions[i]), dateGroup);
    buttons->addButton(dateButtons_[i], static_cast<int>(i));
    dateLayout->addWidget(dateButtons_[i], 0, static_cast<int>(i));
  }
  // The loop variable is a reference so that the new boxes land in the array. Their order is start
  // date, start time, end date, end time, and the code below relies on it.
  for (QLineEdit*& box : boxes_) box = new QLineEdit(dateGroup);
  dateLayout->addWidget(new QLabel(QStringLiteral("開始"), dateGroup), 1, 0);
  dateLayout->addWidget(boxes_[0], 1, 1, 1, 2);
  dateLayout->addWidget(boxes_[1], 1, 3, 1, 2);
  dateLayout->addWidget(new QLabel(QStringLiteral("終了"), dateGroup), 2, 0);
  dateLayout->addWidget(boxes_[2], 2, 1, 1, 2);
  dateLayout->addWidget(boxes_[3], 2, 3, 1, 2);
  layout->addWidget(dateGroup);
  dateButtons_[static_cast<size_t>(condition_)]->setChecked(true);
  // idClicked comes from the user's clicks and not from setChecked, so restoring the stored choice
  // does not refill the boxes.
  connect(buttons, &QButtonGroup::idClicked, this, [this](int id) { DateChosen(static_cast<CDateCondition>(id)); });

  // Without dates the boxes show today, the whole day.
  CFileCondition shownDates = record;
  // Filled only when both dates are missing: a record with just one of them shows the other box
  // empty. Working on a copy keeps these defaults out of the record while the dialog is merely
  // open.
  if (shownDates.fromDate.empty() && shownDates.toDate.empty()) {
    shownDates.FillDates(CDateCondition::kToday, platform::NowLocalSeconds());
  }
  boxes_[0]->setText(FromUtf8(shownDates.fromDate));
  boxes_[1]->setText(FromUtf8(shownDates.fromTime));
  boxes_[2]->setText(FromUtf8(shownDates.toDate));
  boxes_[3]->setText(FromUtf8(shownDates.toTime));
  ShowDates();

  QDialogButtonBox* box = OkCancelButtons(this);
  layout->addWidget(box);
}

QCheckBox& CFileSpecDialog::KindBox(int bit) {
  for (size_t i = 0; i < kKindBoxes.size(); ++i)
    if (kKindBoxes[i].bit == bit) return *kinds_[i];
  // An unknown bit gives the last box, that of kKindOther, which agrees with the default of
  // KindSwitch.
  return *kinds_.back();
}

void CFileSpecDialog::ShowDates() {
  // The boxes are disabled, not cleared, so choosing 任意 after なし finds their texts still there.
  for (QLineEdit* box : boxes_) box->setEnabled(condition_ != CDateCondition::kNone);
}

void CFileSpecDialog::DateChosen(CDateCondition condition) {
  condition_ = condition;
  // The fixed periods overwrite the boxes with dates worked out from the present time; なし and 任意
  // leave the texts as they are.
  if (condition != CDateCondition::kNone && condition != CDateCondition::kAny) {
    CFileCondition filled;
    filled.FillDates(condition, platform::NowLocalSeconds());
    boxes_[0]->setText(FromUtf8(filled.fromDate));
    boxes_[1]->setText(FromUtf8(filled.fromTime));
    boxes_[2]->setText(FromUtf8(filled.toDate));
    boxes_[3]->setText(FromUtf8(filled.toTime));
  }
  ShowDates();
}

CFileCondition CFileSpecDialog::FromControls() const {
  // Starting from the record lets fields without a control pass through unchanged. The date texts
  // are taken over even while their boxes are disabled.
  CFileCondition record = record_;
  for (size_t i = 0; i < kKindBoxes.size(); ++i) KindSwitch(record, kKindBoxes[i].bit) = kinds_[i]->isChecked();
  for (size_t i = 0; i < documents_.size(); ++i) record.documentSwitches[i] = documents_[i]->isChecked();
  record.dateCondition = condition_;
  record.fromDate = boxes_[0]->text().toStdString();
  record.fromTime = boxes_[1]->text().toStdString();
  record.toDate = boxes_[2]->text().toStdString();
  record.toTime = boxes_[3]->text().toStdString();
  return record;
}

void CFileSpecDialog::accept() {
  CFileCondition record = FromControls();
  // Validate gives 0 for an acceptable record, else the number of the message to show; the dialog
  // then stays open with the input kept.
  if (int refused = record.Validate(platform::NowLocalSeconds())) {
    hooks_.ShowText(FromUtf8(MessageUtf8(refused)), CBoxButtons::kOk, CBoxIcon::kExclamation);
    // A refusal other than the missing kind is treated as one about the dates, so the start date
    // is selected for retyping.
    if (refused != msg::kNoKindChosen) {
      boxes_[0]->setFocus();
      boxes_[0]->selectAll();
    }
    return;
  }
  // This runs on the validated copy, so the caller's record changes only once, with the dates
  // already applied.
  record.ApplyDates();
  record_ = record;
  QDialog::accept();
}
