// UI hooks that remember what the core showed, for tests.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "kelpra/common/ui_hooks.h"
#include "platform/codepage.h"

namespace testing_support {

class RecordingHooks : public CUiHooks {
 public:
  RecordingHooks() { InstallUiHooks(this); }
  ~RecordingHooks() override { InstallUiHooks(nullptr); }

  void SetPaneText(int pane, const CDString& text) override { panes[static_cast<size_t>(pane)] = Utf8(text); }
  void SetPaneName(int pane, std::string_view name) override { panes[static_cast<size_t>(pane)] = name; }
  void SetTitle(const CDString& text) override { title = Utf8(text); }
  CBoxAnswer MessageBox(const CDString& text, CBoxButtons buttons, CBoxIcon icon) override {
    boxes.push_back(Utf8(text));
    return answers.empty() ? CUiHooks::MessageBox(text, buttons, icon) : NextAnswer();
  }
  bool IsCtrlHeld() const override { return ctrlHeld; }
  void PathError(std::string_view path, std::string_view reason) override {
    pathErrors.push_back(std::string(path) + ": " + std::string(reason));
  }

  void EntriesSettled() override {
    if (onSettled) onSettled();
  }
  bool ForgetsSettledEntries() const override { return forgetsSettled; }
  bool PumpOneEvent() override {
    if (onPump) onPump();
    return true;
  }
  bool ShowsProgress() const override { return showsProgress; }
  static std::string Utf8(const CDString& text) { return platform::Cp932ToUtf8(text.view()); }

  std::array<std::string, 6> panes;
  std::string title;
  std::vector<std::string> boxes;
  std::vector<std::string> pathErrors;  // "path: reason"
  std::vector<CBoxAnswer> answers;  // given to message boxes in order
  bool ctrlHeld = false;
  std::function<void()> onSettled;  // runs when the list's entries are final
  std::function<void()> onPump;     // runs when the dive keeps its events going
  bool forgetsSettled = false;      // onSettled takes them out of the list
  bool showsProgress = true;        // the counts and names as the dive goes are shown

 private:
  CBoxAnswer NextAnswer() {
    CBoxAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
};

}  // namespace testing_support
