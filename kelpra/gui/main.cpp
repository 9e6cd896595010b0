// kelpra: the search program's window.
#include <QApplication>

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
  // Declared before app, which is handed a pointer into it by Startup, and therefore destroyed
  // after it.
  CKeywordSetup keywords;
  CKelpraApp app;
  app.Startup({.screen = PrimaryScreenSize(), .storedWithDialog = {&keywords.storedMetaChars}});
  keywords.LoadRegistered(app);
  int status;
  {
    CMainWindow window(app, keywords);
    StartWindow(app, window, std::vector<std::string>(argv + 1, argv + argc));
    status = QApplication::exec();
    // Runs once the event loop has ended but while the window still exists; the block then
    // destroys the window before app.
    app.Exit();
  }
  return status;
}
