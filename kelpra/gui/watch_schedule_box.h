// The watch's schedule on the options page of the index: when
// kelpra-cli --index --watch refreshes (kelpra.ini's [Index] iWatch keys).
#pragma once

#include <QGroupBox>

#include "kelpra/index/watch/watch_schedule.h"

class QSpinBox;

class CWatchScheduleBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit CWatchScheduleBox(QWidget* parent);
  void Show(const kindex::CWatchSchedule& schedule);
  kindex::CWatchSchedule Shown() const;

 private:
  QSpinBox *settle_, *longest_, *gap_, *whole_;
};
