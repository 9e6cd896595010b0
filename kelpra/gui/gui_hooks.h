// The UI hooks of the window: the core's status panes, title, message boxes
// and result list display calls go to the main window, and a running dive
// pumps the event loop through PumpOneEvent.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "kelpra/common/ui_hooks.h"

class CMainWindow;

class CGuiHooks : public CUiHooks {
 public:
  explicit CGuiHooks(CMainWindow& window);

  void SetPaneText(int pane, const CDString& text) override;
  void SetPaneName(int pane, std::string_view name) override;
  void SetTitle(const CDString& text) override;
  CBoxAnswer MessageBox(const CDString& text, CBoxButtons buttons, CBoxIcon icon) override;
  // Every message box of the window goes through here.
  CBoxAnswer ShowText(const QString& text, CBoxButtons buttons, CBoxIcon icon);
  // When set, answers message boxes instead of showing them (tests).
  std::function<CBoxAnswer(const QString& text)> answerBoxes;
  void Beep() override;
  void RaiseWindow() override;
  void MinimizeWindow(bool minimize) override;
  bool IsWindowClosed() const override;
  bool PumpOneEvent() override;
  bool IsCtrlHeld() const override;
  bool IsShiftHeld() const override;
  bool ShowEntry(int index) override;
  void RebuildList() override;
  void ScrollToEnd() override;

  // The longest time between two turns of the event loop during dives, in
  // milliseconds.
  double LongestPumpGap() const { return longestGapMs_; }
  // Starts the gap measurement afresh, at the start of a dive.
  void StartPumpClock();
  // Shows what a dive set for the panes, and the rows it added out of
  // sight, since they were last shown: at the end of a dive, before a box.
  void ShowPending();

 private:
  // A text a dive set, not shown yet.
  struct Pending {
    bool set = false;
    bool sjis = false;  // text, else a name
    std::string text;
  };
  // Keeps a dive's text for later; false when no dive runs and it is to be
  // shown now (what was kept for it is dropped).
  bool Keep(Pending& pending, std::string_view text, bool sjis);
  static QString Shown(const Pending& pending);

  CMainWindow& window_;
  QElapsedTimer sincePump_;
  double longestGapMs_ = 0;
  QElapsedTimer sinceShown_;
  std::array<Pending, 6> panes_;
  bool rowsPending_ = false;
};
