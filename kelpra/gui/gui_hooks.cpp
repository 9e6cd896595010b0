#include "kelpra/gui/gui_hooks.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "kelpra/common/dive_state.h"

#include "kelpra/gui/main_window.h"
#include "kelpra/gui/result_list.h"
#include "kelpra/gui/text_codec.h"

namespace {

// Events are handled at most this often, once a frame of a 60 Hz screen: a
// cancel check comes for every block read, and a turn of the event loop,
// which repaints the counting status bar and the growing list, costs more
// than a block (at 8 ms the turns took an eighth of a dive over small files).
constexpr qint64 kPumpIntervalNs = 16'000'000;
// During a dive the panes, and rows added below the list's height, are
// shown at most this often: the panes change with every file, and laying
// out and repainting the status bar and the list at every turn of the event
// loop took a fifth of a dive over small archives; ten times a second
// reads as live.
constexpr qint64 kShowIntervalNs = 100'000'000;

QMessageBox::Icon IconOf(CBoxIcon icon) {
  switch (icon) {
    case CBoxIcon::kInformation: return QMessageBox::Information;
    case CBoxIcon::kExclamation: return QMessageBox::Warning;
    case CBoxIcon::kQuestion: return QMessageBox::Question;
    case CBoxIcon::kStop: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

CGuiHooks::CGuiHooks(CMainWindow& window) : window_(window) {
  sincePump_.start();
  sinceShown_.start();
}

bool CGuiHooks::Keep(Pending& pending, std::string_view text, bool sjis) {
  if (!IsDiveRunning()) {
    pending.set = false;
    return false;
  }
  pending.set = true;
  pending.sjis = sjis;
  pending.text.assign(text);
  return true;
}

QString CGuiHooks::Shown(const Pending& pending) {
  return pending.sjis ? FromSjis(pending.text) : FromName(pending.text);
}

void CGuiHooks::SetPaneText(int pane, const CDString& text) {
  if (pane < 0 || pane >= static_cast<int>(panes_.size()) || !Keep(panes_[static_cast<size_t>(pane)], text.view(), true))
    window_.SetPane(pane, FromSjis(text.view()));
}

void CGuiHooks::SetPaneName(int pane, std::string_view name) {
  if (pane < 0 || pane >= static_cast<int>(panes_.size()) || !Keep(panes_[static_cast<size_t>(pane)], name, false))
    window_.SetPane(pane, FromName(name));
}

void CGuiHooks::SetTitle(const CDString& text) { window_.setWindowTitle(FromSjis(text.view())); }

void CGuiHooks::ShowPending() {
  for (size_t pane = 0; pane < panes_.size(); ++pane)
    if (std::exchange(panes_[pane].set, false)) window_.SetPane(static_cast<int>(pane), Shown(panes_[pane]));
  if (std::exchange(rowsPending_, false)) window_.List().AnnounceAppended();
  sinceShown_.restart();
}

CBoxAnswer CGuiHooks::MessageBox(const CDString& text, CBoxButtons buttons, CBoxIcon icon) {
  return ShowText(FromSjis(text.view()), buttons, icon);
}

CBoxAnswer CGuiHooks::ShowText(const QString& text, CBoxButtons buttons, CBoxIcon icon) {
  // The box is read against the state the dive has reached.
  ShowPending();
  if (answerBoxes) return answerBoxes(text);
  QMessageBox box(IconOf(icon), QStringLiteral("Kelpra"), text, QMessageBox::NoButton, &window_);
  switch (buttons) {
    case CBoxButtons::kOk: box.setStandardButtons(QMessageBox::Ok); break;
    case CBoxButtons::kYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case CBoxButtons::kAbortRetryIgnore:
      box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return CBoxAnswer::kYes;
    case QMessageBox::No: return CBoxAnswer::kNo;
    case QMessageBox::Abort: return CBoxAnswer::kAbort;
    case QMessageBox::Retry: return CBoxAnswer::kRetry;
    case QMessageBox::Ignore: return CBoxAnswer::kIgnore;
    default: return CBoxAnswer::kOk;
  }
}

void CGuiHooks::Beep() { QApplication::beep(); }

void CGuiHooks::RaiseWindow() {
  window_.raise();
  window_.activateWindow();
}

void CGuiHooks::MinimizeWindow(bool minimize) { minimize ? window_.showMinimized() : window_.showNormal(); }

bool CGuiHooks::IsWindowClosed() const { return window_.IsClosing(); }

void CGuiHooks::StartPumpClock() {
  longestGapMs_ = 0;
  sincePump_.restart();
}

bool CGuiHooks::PumpOneEvent() {
  qint64 gap = sincePump_.nsecsElapsed();
  if (gap < kPumpIntervalNs) return true;
  longestGapMs_ = std::max(longestGapMs_, static_cast<double>(gap) / 1e6);
  if (sinceShown_.nsecsElapsed() >= kShowIntervalNs) ShowPending();
  QApplication::processEvents(QEventLoop::AllEvents);
  sincePump_.restart();
  return !window_.IsClosing();
}

bool CGuiHooks::IsCtrlHeld() const { return QApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
bool CGuiHooks::IsShiftHeld() const { return QApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

bool CGuiHooks::ShowEntry(int index) {
  CResultList& list = window_.List();
  // Rows out of sight are shown with the panes: each announcement lays out
  // and repaints the list.
  if (IsDiveRunning() && list.ViewFull()) {
    rowsPending_ = true;
    return list.AddEntry(index);
  }
  rowsPending_ = false;
  return list.ShowEntry(index);
}

void CGuiHooks::RebuildList() {
  rowsPending_ = false;
  window_.List().Rebuild(false);
}

void CGuiHooks::ScrollToEnd() {
  ShowPending();
  window_.List().ScrollToEnd();
}
