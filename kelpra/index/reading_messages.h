// What a refresh's reading says, kept while it is said: the front end's
// hooks stay in force behind these, which hand every call on and keep the
// errors named and the search log's new bytes as steps, in the order they
// came. The refresh knows by them which files met errors, whatever front
// end it runs under, and keeps an archive's steps to say them again.
#pragma once

#include <cstdint>
#include <string_view>

#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/search_log.h"
#include "kelpra/dive/stored_archive.h"

namespace kindex {

class CReadingMessages : public CUiHooks {
 public:
  // Installed until destroyed; log: the dive's search log. Unless
  // sayErrors, errors are kept and counted but not handed on.
  CReadingMessages(const CFindLog& log, bool sayErrors);
  ~CReadingMessages() override;
  CReadingMessages(const CReadingMessages&) = delete;
  CReadingMessages& operator=(const CReadingMessages&) = delete;

  // Keeps from now on what is said into steps (none: keeps nothing); what
  // the log took before is not kept.
  void KeepInto(CStoredArchive* steps);
  // The log's bytes since the last step, as a step.
  void TakeLog() { TakeLogTo(log_.Text().size()); }
  // The same but for the last line, the dive's summary, which is left out.
  void TakeLogBeforeSummary();
  // Errors named since the hooks were installed.
  int64_t Errors() const { return errors_; }

  void SetPaneText(int pane, const CDString& text) override { inner_.SetPaneText(pane, text); }
  void SetPaneName(int pane, std::string_view name) override { inner_.SetPaneName(pane, name); }
  void SetTitle(const CDString& text) override { inner_.SetTitle(text); }
  bool ShowsProgress() const override { return inner_.ShowsProgress(); }
  CBoxAnswer MessageBox(const CDString& text, CBoxButtons buttons, CBoxIcon icon) override {
    return inner_.MessageBox(text, buttons, icon);
  }
  void PathError(std::string_view path, std::string_view reason) override;
  void Beep() override { inner_.Beep(); }
  void RaiseWindow() override { inner_.RaiseWindow(); }
  void MinimizeWindow(bool minimize) override { inner_.MinimizeWindow(minimize); }
  bool IsWindowClosed() const override { return inner_.IsWindowClosed(); }
  bool PumpOneEvent() override { return inner_.PumpOneEvent(); }
  bool IsCtrlHeld() const override { return inner_.IsCtrlHeld(); }
  bool IsShiftHeld() const override { return inner_.IsShiftHeld(); }
  bool IsEscHeld() const override { return inner_.IsEscHeld(); }
  bool ShowEntry(int index) override { return inner_.ShowEntry(index); }
  void RebuildList() override { inner_.RebuildList(); }
  void EntriesSettled() override { inner_.EntriesSettled(); }
  bool ForgetsSettledEntries() const override { return inner_.ForgetsSettledEntries(); }
  void ScrollToEnd() override { inner_.ScrollToEnd(); }

 private:
  void TakeLogTo(size_t end);

  CUiHooks& inner_;
  const CFindLog& log_;
  CStoredArchive* steps_ = nullptr;
  size_t logKept_ = 0;  // the log's bytes that are not new
  int64_t errors_ = 0;
  bool sayErrors_;
};

}  // namespace kindex
