// The window program's start-up after the application core: the command
// line chooses the document to open and whether a dive is requested, the
// main window is shown at its place, and a requested dive is posted to the
// event loop.
#pragma once

#include <string>
#include <vector>

class CKelpraApp;
class CMainWindow;

void StartWindow(CKelpraApp& app, CMainWindow& window, const std::vector<std::string>& arguments);
