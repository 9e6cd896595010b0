// The options dialog run by a test: the window's options command with work
// done on the dialog instead of a user, its refusals recorded.
#pragma once

#include <functional>
#include <vector>

#include "kelpra/gui/options_dialog.h"
#include "tests/gui/window_fixture.h"

namespace testing_support {

class OptionsDialogFixture : public WindowTest {
 protected:
  void WorkDialog(std::function<void(COptionsDialog&)> work) {
    window->runOptionsDialog = [this, work](COptionsDialog& dialog) {
      dialog.showMessage = [this](const QString& text) { messages.push_back(text); };
      work(dialog);
      return dialog.result();
    };
    window->OptionsCommand();
  }
  template <typename Widget>
  static Widget* Find(COptionsDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
  }
  std::vector<QString> messages;
};

}  // namespace testing_support
