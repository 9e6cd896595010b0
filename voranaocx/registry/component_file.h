// The per-user component file: which library serves which class identifier.
#pragma once

#include <string>

namespace voranaocx {

// $XDG_CONFIG_HOME/kelpra/components, an INI file with one section per class.
std::string ComponentFilePath();
// The library registered for classId; empty when none is.
std::string RegisteredLibrary(const std::string& classId);

}  // namespace voranaocx
