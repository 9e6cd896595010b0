// Where the program keeps its files: the XDG base folders and its own folder.
#pragma once

#include <string>

namespace platform {

// $XDG_CONFIG_HOME/kelpra (default ~/.config/kelpra): the settings.
std::string SettingsFolder();
// $XDG_DATA_HOME/kelpra (default ~/.local/share/kelpra): the program folder
// for files the program writes (automatic tag file, text output).
std::string ProgramDataFolder();
// $XDG_CACHE_HOME/kelpra (default ~/.cache/kelpra); its work and cache
// sub-folders are private to the user.
std::string CacheFolder();
// Creates folder and its parents, then restricts it to the user (0700).
bool CreatePrivateFolder(const std::string& folder);

// The folder holding the running program (from /proc/self/exe), with no
// trailing '/'; the libraries the program loads live there.
std::string ExecutableFolder();

}  // namespace platform
