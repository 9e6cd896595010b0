// One run of the window program for a test: settings in a temporary tree,
// a small folder of Shift_JIS files to dive, message boxes answered and
// recorded, and the search dialog answered by the test.
#pragma once

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

#include "kelpra/gui/gui_hooks.h"
#include "kelpra/gui/main_window.h"
#include "kelpra/gui/result_list.h"
#include "kelpra/gui/window_startup.h"
#include "kelpra/shell/startup_arguments.h"
#include "platform/codepage.h"
#include "tests/shell/settings_env.h"

namespace testing_support {

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    env.tree.Write("docs/a.txt", platform::Utf8ToCp932("一行目\n全文検索の例\n検索と検索\n"));
    env.tree.Write("docs/sub/b.txt", platform::Utf8ToCp932("ここにも検索\n"));
    env.tree.Write("other/c.txt", "nothing\n");
  }
  ~WindowTest() override { Stop(); }

  void Start(const std::vector<std::string>& arguments = {}) {
    app = std::make_unique<CKelpraApp>();
    keywords = std::make_unique<CKeywordSetup>();
    app->Startup({.settingsFolder = env.SettingsFolder(),
                  .programFolder = env.ProgramFolder(),
                  .screen = PrimaryScreenSize(),
                  .storedWithDialog = {&keywords->storedMetaChars}});
    keywords->LoadRegistered(*app);
    window = std::make_unique<CMainWindow>(*app, *keywords);
    window->Hooks().answerBoxes = [this](const QString& text) {
      boxes.push_back(text);
      return CBoxAnswer::kOk;
    };
    window->askForRequest = [this] {
      ++requestsAsked;
      return false;
    };
    StartWindow(*app, *window, arguments);
  }
  void Stop() {
    if (!window) return;
    window->close();
    app->Exit();
    window.reset();
    app.reset();
    keywords.reset();
  }
  // Waits for the dive the event loop is about to run.
  bool DiveEnds(int milliseconds = 20000) {
    QSignalSpy ended(window.get(), &CMainWindow::DiveEnded);
    return ended.wait(milliseconds);
  }
  std::vector<std::string> DiveArguments() const { return {"-K:検索", "-P:" + env.tree.Path("docs"), "-S1", "-D"}; }
  // Dives as DiveArguments say, in the window already started, and waits for its end.
  bool DiveAsTheArgumentsSay() {
    window->CommandLineDive(ParseCommandLine(SplitStartupArguments(DiveArguments()).DiveWords()));
    return DiveEnds();
  }
  CResultList& List() { return window->List(); }
  std::string AutoTagFile() const { return env.ProgramFolder() + "/_auto_.tax"; }

  testing_support::SettingsEnvironment env;
  std::unique_ptr<CKeywordSetup> keywords;
  std::unique_ptr<CKelpraApp> app;
  std::unique_ptr<CMainWindow> window;
  int requestsAsked = 0;
  std::vector<QString> boxes;
};

}  // namespace testing_support
