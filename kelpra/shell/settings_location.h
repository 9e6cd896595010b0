// Where the settings file lives: "kelpra.ini" in the settings folder, which
// is created when missing.
#pragma once

#include <string>

#include "platform/profile.h"

inline constexpr const char* kSettingsFileName = "kelpra.ini";

// The profile of "kelpra.ini" in folder (the user's settings folder when
// empty). When the folder cannot be created the bare file name is used, so
// the file is looked for in the current folder.
platform::Profile OpenSettings(const std::string& folder = {});
