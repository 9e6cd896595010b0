/*
 * Measures the primary screen and brings the main window up in order: choose the document, show
 * the window, open the document, fill the list and title, post the dive.
 */
#include "kelpra/gui/window_startup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "kelpra/gui/main_window.h"
#include "kelpra/gui/result_list.h"
#include "kelpra/shell/kelpra_app.h"
#include "kelpra/shell/startup_arguments.h"

CScreenSize PrimaryScreenSize() {
  CScreenSize screen;
  // Without a primary screen the default CScreenSize is returned.
  if (QScreen* primary = QGuiApplication::primaryScreen())
    screen = {primary->availableGeometry().width(), primary->availableGeometry().height()};
  return screen;
}

void StartWindow(CKelpraApp& app, CMainWindow& window, const std::vector<std::string>& arguments) {
  CStartupArguments split = SplitStartupArguments(arguments);
  CStartupDocument document = app.ChooseStartupDocument(split.HasArguments(), split.fileArgument);
  if (app.Options().Maximized)
    window.showMaximized();
  else
    window.show();
  if (!document.tagFile.empty() && !app.OpenStartupDocument(document)) app.SetDocumentPath({});
  window.List().Rebuild(false);
  window.ShowDocumentTitle();
  if (!document.diveRequested) return;
  CCommandLineRequest line = ParseCommandLine(split.DiveWords());
  // The zero timer fires from the event loop, after this function has returned, so line is
  // captured by copy; with window as context, the call is dropped if the window goes first.
  QTimer::singleShot(0, &window, [&window, line] { window.CommandLineDive(line); });
}
