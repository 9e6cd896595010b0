// What the core asks of the front end that shows it: the window (status
// panes, title, message boxes, beeps, raising), the event pump of a running
// dive, key states, and the result list's display. The window and the
// console each implement it; the core never calls a toolkit itself.
#pragma once

#include <string_view>

#include "kelpra/common/dstring.h"

// Message box buttons and answers.
enum class CBoxButtons { kOk, kYesNo, kAbortRetryIgnore };
enum class CBoxAnswer { kOk, kYes, kNo, kAbort, kRetry, kIgnore };
enum class CBoxIcon { kInformation, kExclamation, kQuestion, kStop };

class CUiHooks {
 public:
  virtual ~CUiHooks() = default;

  // Status bar pane 0-5 and the window title; Shift_JIS text.
  virtual void SetPaneText(int pane, const CDString& text) { (void)pane, (void)text; }
  // A pane showing a file or folder name: the file system's bytes, which the
  // front end shows the way it shows names.
  virtual void SetPaneName(int pane, std::string_view name) { (void)pane, (void)name; }
  virtual void SetTitle(const CDString& text) { (void)text; }
  // Whether the front end shows how a running dive goes: the counts of
  // panes 1-4 and the name looked at in pane 0. A dive that nothing shows
  // them to leaves out the texts it would give at every file; the summary
  // and other messages come all the same.
  virtual bool ShowsProgress() const { return true; }
  // Shows a message and returns the answer; Shift_JIS text.
  virtual CBoxAnswer MessageBox(const CDString& text, CBoxButtons buttons, CBoxIcon icon);
  // A file or folder the dive could not read, and why (the system's text).
  // The search log keeps its own lines as it always has.
  virtual void PathError(std::string_view path, std::string_view reason) { (void)path, (void)reason; }
  virtual void Beep() {}
  virtual void RaiseWindow() {}
  virtual void MinimizeWindow(bool minimize) { (void)minimize; }
  virtual bool IsWindowClosed() const { return false; }

  // Handles one waiting event, if any (a running dive calls this at every
  // cancel check). Returns false when a close request came in, which the
  // dive treats as Esc.
  virtual bool PumpOneEvent() { return true; }
  virtual bool IsCtrlHeld() const { return false; }
  virtual bool IsShiftHeld() const { return false; }
  virtual bool IsEscHeld() const { return false; }

  // The result list's display: entry index was appended and may be shown;
  // false when the display cannot take another item.
  virtual bool ShowEntry(int index) { (void)index; return true; }
  virtual void RebuildList() {}
  // A candidate file is done and nothing in the result list is provisional:
  // every entry it holds is final. A front end that has shown them for good
  // may take them out of the list here (CFindList::ForgetEntries).
  virtual void EntriesSettled() {}
  // Whether the front end takes entries out of the result list once they
  // are final: then a file with very many hit lines has them handed on
  // while it is read, as soon as its own entry is final.
  virtual bool ForgetsSettledEntries() const { return false; }
  // Scrolls so the last item is the top one, unless an item is selected.
  virtual void ScrollToEnd() {}
};

namespace ui_hooks_detail {
// Never null: the dive asks for the hooks several times at every file.
extern CUiHooks* inForce;
}  // namespace ui_hooks_detail

// The hooks in force: those installed by the front end, or ones that do
// nothing and take every message box's default answer.
inline CUiHooks& UiHooks() { return *ui_hooks_detail::inForce; }
void InstallUiHooks(CUiHooks* hooks);
