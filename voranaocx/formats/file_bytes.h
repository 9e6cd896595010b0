// The bytes of an open document, for converters that parse the whole file.
#pragma once

#include <string>

#include "platform/file.h"

namespace voranaocx {

// The whole file from its start; false when it cannot be read.
bool ReadFileBytes(platform::File& file, std::string& out);

}  // namespace voranaocx
