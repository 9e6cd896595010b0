// kelpra: the search program's window.
#include <QApplication>
#include <QScreen>

#include "kelpra/gui/main_window.h"
#include "kelpra/gui/window_startup.h"
#include "kelpra/shell/kelpra_app.h"
#include "kelpra/shell/keyword_setup.h"
#include "platform/memory.h"

int main(int argc, char** argv) {
  platform::KeepLargeBuffersForReuse();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelpra"));
  QApplication::setDesktopFileName(QStringLiteral("kelpra"));
  CScreenSize screen;
  if (QScreen* primary = QApplication::primaryScreen())
    screen = {primary->availableGeometry().width(), primary->availableGeometry().height()};
  CKeywordSetup keywords;
  CKelpraApp app;
  app.Startup({.screen = screen, .storedWithDialog = {&keywords.storedMetaChars}});
  keywords.LoadRegistered(app);
  int status;
  {
    CMainWindow window(app, keywords);
    StartWindow(app, window, std::vector<std::string>(argv + 1, argv + argc));
    status = QApplication::exec();
    app.Exit();
  }
  return status;
}
