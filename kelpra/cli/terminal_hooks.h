// The console's side of the UI hooks: status panes become one progress line
// on standard error (when it is a terminal), message boxes print their text
// and take the default answer, and Ctrl+C stops a running dive.
#pragma once

#include <array>
#include <chrono>

#include "kelpra/common/ui_hooks.h"

class CTerminalHooks : public CUiHooks {
 public:
  explicit CTerminalHooks(bool showProgress);
  ~CTerminalHooks() override;

  void SetPaneText(int pane, const CDString& text) override;
  CBoxAnswer MessageBox(const CDString& text, CBoxButtons buttons, CBoxIcon icon) override;
  bool PumpOneEvent() override;

  // The last text of a pane (the summary ends up in pane 0).
  const CDString& PaneText(int pane) const { return panes_[static_cast<size_t>(pane)]; }
  // Erases the progress line so that ordinary output starts on a clean line.
  void ClearProgress();

 private:
  void DrawProgress();

  bool showProgress_;
  bool progressShown_ = false;
  std::array<CDString, 6> panes_;
  std::chrono::steady_clock::time_point lastDraw_{};
};
