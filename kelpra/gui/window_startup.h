// The window program's start-up after the application core: the command
// line chooses the document to open and whether a dive is requested, the
// main window is shown at its place, and a requested dive is posted to the
// event loop.
#pragma once

#include <string>
#include <vector>

#include "kelpra/shell/option_record.h"

class CKelpraApp;
class CMainWindow;

// The room the primary screen leaves for windows, which the stored
// placement must lie on.
CScreenSize PrimaryScreenSize();

void StartWindow(CKelpraApp& app, CMainWindow& window, const std::vector<std::string>& arguments);
