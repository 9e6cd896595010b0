// The desktop's default program for a MIME type, from the desktop entry
// that xdg-mime names.
#pragma once

#include <string>
#include <vector>

// The words of a desktop entry's Exec value with its field codes (%f, %U,
// ...) left out and its quoting undone.
std::vector<std::string> DesktopExecWords(const std::string& exec);

// The Exec value of the [Desktop Entry] group of a desktop file's text.
std::string DesktopExecValue(const std::string& desktopFile);

// The program words of the desktop entry named id (such as
// "org.gnome.gedit.desktop") found in $XDG_DATA_HOME and $XDG_DATA_DIRS;
// empty when there is none.
std::vector<std::string> DesktopEntryProgram(const std::string& id);

// The program words of the desktop's default application for mimeType;
// empty when xdg-mime is missing or names none.
std::vector<std::string> DefaultProgramFor(const std::string& mimeType);
