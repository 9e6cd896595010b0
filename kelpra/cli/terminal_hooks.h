// The console's side of the UI hooks: status panes become one progress line
// on standard error (when it is a terminal), message boxes and unreadable
// paths print a line there, message boxes take the default answer, and
// Ctrl+C stops a running dive.
#pragma once

#include <array>
#include <functional>

#include "kelpra/cli/coarse_clock.h"
#include "kelpra/common/ui_hooks.h"

class CTerminalHooks : public CUiHooks {
 public:
  explicit CTerminalHooks(bool showProgress);
  ~CTerminalHooks() override;

  void SetPaneText(int pane, const CDString& text) override;
  void SetPaneName(int pane, std::string_view name) override;
  bool ShowsProgress() const override { return showProgress_; }
  CBoxAnswer MessageBox(const CDString& text, CBoxButtons buttons, CBoxIcon icon) override;
  void PathError(std::string_view path, std::string_view reason) override;
  bool PumpOneEvent() override;
  void EntriesSettled() override;
  bool ForgetsSettledEntries() const override { return forgetsSettled_; }

  // What runs when the result list's entries are final, and whether it
  // takes them out of the list.
  void OnEntriesSettled(std::function<void()> onSettled, bool forgetsThem) {
    onSettled_ = std::move(onSettled);
    forgetsSettled_ = forgetsThem;
  }

  // The last text of a pane in UTF-8 (the summary ends up in pane 0); the
  // other panes are kept only while a progress line is shown.
  const std::string& PaneText(int pane) const { return panes_[static_cast<size_t>(pane)]; }
  // Erases the progress line so that ordinary output starts on a clean line.
  void ClearProgress();
  // Whether a path could not be read, and whether Ctrl+C stopped the dive.
  bool ErrorsMet() const { return errorCount_ > 0; }
  long ErrorCount() const { return errorCount_; }
  bool Interrupted() const;

 private:
  void DrawProgress();
  bool Kept(int pane) const;
  void Store(int pane, std::string_view utf8);

  bool showProgress_;
  bool progressShown_ = false;
  long errorCount_ = 0;
  bool interrupted_ = false;
  std::array<std::string, 6> panes_;
  CoarseClock::time_point lastDraw_{};
  std::function<void()> onSettled_;
  bool forgetsSettled_ = false;
};
