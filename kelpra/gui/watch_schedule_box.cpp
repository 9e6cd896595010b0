/*
 * Four spin boxes edit a watch schedule in seconds. The constructor builds them, Show fills them
 * from a schedule, and Shown makes a schedule from what they hold at that moment.
 */
#include "kelpra/gui/watch_schedule_box.h"

#include <QFormLayout>
#include <QSpinBox>

namespace {

constexpr int kDay = 24 * 60 * 60;

QSpinBox* Seconds(const char* name, int most, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // QSpinBox clamps setValue to this range: 100000 seconds put into a box limited to kDay come
  // back from Shown as 86400.
  box->setRange(0, most);
  box->setSuffix(QStringLiteral(" 秒"));
  return box;
}

}  // namespace

CWatchScheduleBox::CWatchScheduleBox(QWidget* parent)
    : QGroupBox(QStringLiteral("監視 (kelpra-cli --index --watch) の更新"), parent) {
  auto* layout = new QFormLayout(this);
  settle_ = Seconds("watchSettle", kDay, this);
  longest_ = Seconds("watchLongest", kDay, this);
  gap_ = Seconds("watchGap", kDay, this);
  whole_ = Seconds("watchWhole", 7 * kDay, this);
  // The special text is shown in place of the minimum, so a whole of 0 reads as this word instead
  // of a number.
  whole_->setSpecialValueText(QStringLiteral("しない"));
  layout->addRow(QStringLiteral("変更のあと静かになってから"), settle_);
  layout->addRow(QStringLiteral("変更を待たせるのは最長"), longest_);
  layout->addRow(QStringLiteral("更新と更新の間は最短"), gap_);
  layout->addRow(QStringLiteral("全体を更新する間隔"), whole_);
}

void CWatchScheduleBox::Show(const kindex::CWatchSchedule& schedule) {
  settle_->setValue(static_cast<int>(schedule.settle.count()));
  longest_->setValue(static_cast<int>(schedule.longest.count()));
  gap_->setValue(static_cast<int>(schedule.gap.count()));
  whole_->setValue(static_cast<int>(schedule.whole.count()));
}

kindex::CWatchSchedule CWatchScheduleBox::Shown() const {
  using std::chrono::seconds;
  // The values go in by position, so their order must stay the one CWatchSchedule takes.
  return {seconds(settle_->value()), seconds(longest_->value()), seconds(gap_->value()), seconds(whole_->value())};
}
