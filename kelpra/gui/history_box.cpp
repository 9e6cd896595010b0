#include "kelpra/gui/history_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>

#include "kelpra/gui/text_codec.h"

namespace {

// Enter in the completion list closes it and runs enter on what the box
// shows: highlighting an entry of the list has put that entry there.
class CEnterInPopup : public QObject {
 public:
  CEnterInPopup(QAbstractItemView* popup, std::function<void()> enter)
      : QObject(popup), popup_(popup), enter_(std::move(enter)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    popup_->hide();
    if (enter_) enter_();
    return true;
  }

 private:
  QAbstractItemView* popup_;
  std::function<void()> enter_;
};

}  // namespace

QComboBox* HistoryBox(QWidget* parent, const CHistory& history, bool sjis, const QString& current,
                      std::function<void()> enter) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMaxCount(static_cast<int>(CHistory::kDialogCapacity));
  for (const std::string& item : history.Items()) box->addItem(sjis ? FromSjis(item) : FromName(item));
  // The box's own completer completes inline: the rest of an entry appears
  // selected after the typed text, and Enter takes it.
  auto* completer = new QCompleter(box->model(), box);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  completer->setCaseSensitivity(sjis ? Qt::CaseInsensitive : Qt::CaseSensitive);
  box->setCompleter(completer);
  // The completer watches its list from when the list is made; this filter,
  // installed after it, sees Enter first.
  QAbstractItemView* popup = completer->popup();
  popup->installEventFilter(new CEnterInPopup(popup, std::move(enter)));
  box->setEditText(current);
  box->setMinimumContentsLength(36);
  return box;
}
