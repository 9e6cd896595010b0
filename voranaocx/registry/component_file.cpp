/*
 * Finds a class's library under the Library key of its section, through a new Profile for each
 * lookup.
 */
#include "voranaocx/registry/component_file.h"

#include "platform/profile.h"
#include "platform/xdg.h"

namespace voranaocx {

std::string ComponentFilePath() { return platform::SettingsFolder() + "/components"; }

std::string RegisteredLibrary(const std::string& classId) {
  return platform::Profile(ComponentFilePath()).GetString(classId, "Library");
}

}  // namespace voranaocx
