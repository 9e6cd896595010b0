// The search dialog's editable boxes with their histories. Completions come
// from the history in a popup list below the box and never change the
// typed text by themselves; Enter, also while the list is open, takes what
// the box shows.
#pragma once

#include <QComboBox>
#include <functional>

#include "kelpra/shell/history.h"

// A box holding history (Shift_JIS texts when sjis, else names) and
// current; enter runs when Enter is pressed in the open completion list.
QComboBox* HistoryBox(QWidget* parent, const CHistory& history, bool sjis, const QString& current,
                      std::function<void()> enter);
