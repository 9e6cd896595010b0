// Executing a command line: a whole conversion or check (ccCommand), or an
// open stream for reading (ccOpen).
#pragma once

#include <memory>

#include "tozuri/converter.h"

namespace tozuri {

int RunCommand(void* window, const char* line, char* buffer, int length);
// The converter ready for reading, or null; *status receives the result code.
std::unique_ptr<CTozuri> OpenStream(void* window, const char* line, char* buffer, int length, int* status);

}  // namespace tozuri
