// Measures the window program on one command line, as kelpra runs it: the
// time from process start to the shown main window, the time of the dive
// the command line asks for, the longest time between two turns of the
// event loop during that dive, the items listed, the peak memory, and what
// the end of the run costs after the dive: the window's event loop, the
// program's exit (work folder, result, libraries) and the window's close.
//   window_bench kelpra-arguments...   (with -D, so the dive starts at once)
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "kelpra/gui/gui_hooks.h"
#include "kelpra/gui/main_window.h"
#include "kelpra/gui/result_list.h"
#include "kelpra/gui/window_startup.h"

namespace {

// Seconds since this process started, from the kernel's clock ticks.
double SecondsSinceStart() {
  std::ifstream stat("/proc/self/stat");
  std::string field;
  for (int i = 0; i < 22 && stat >> field; ++i) {
  }
  double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;
  return uptime - started;
}

long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  CKeywordSetup keywords;
  CKelpraApp app;
  app.Startup({.storedWithDialog = {&keywords.storedMetaChars}});
  keywords.LoadRegistered(app);
  double shownAt = 0, diveEndedAt = 0;
  {
    CMainWindow window(app, keywords);
    window.Hooks().answerBoxes = [](const QString& text) {
      std::fprintf(stderr, "message: %s\n", text.toStdString().c_str());
      return CBoxAnswer::kOk;
    };
    QObject::connect(&window, &CMainWindow::DiveEnded, [&] {
      double diveSeconds = SecondsSinceStart() - shownAt;
      std::printf("start to shown window: %.0f ms\n", shownAt * 1000);
      std::printf("dive: %.2f s\n", diveSeconds);
      std::printf("longest gap between two event loop turns: %.1f ms\n", window.Hooks().LongestPumpGap());
      std::printf("items listed: %d\n", window.List().View().ItemCount());
      std::printf("peak memory: %.1f MB\n", static_cast<double>(PeakKilobytes()) / 1024);
      diveEndedAt = SecondsSinceStart();
      QApplication::quit();
    });
    StartWindow(app, window, std::vector<std::string>(argv + 1, argv + argc));
    // The first turn of the event loop after showing: the window is up.
    QTimer::singleShot(0, [&] { shownAt = SecondsSinceStart(); });
    QApplication::exec();
    double loopEndedAt = SecondsSinceStart();
    app.Exit();
    double exitedAt = SecondsSinceStart();
    std::printf("after the dive: event loop %.2f s, program exit %.2f s, ", loopEndedAt - diveEndedAt,
                exitedAt - loopEndedAt);
  }
  std::printf("window closed %.2f s\n", SecondsSinceStart() - diveEndedAt);
  return 0;
}
