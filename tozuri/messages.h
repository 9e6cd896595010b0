// The texts the library delivers: usage, errors and check results.
#pragma once

#include <string>
#include <string_view>

#include "tozuri/result_codes.h"

namespace tozuri {

extern const char kUsageText[];
extern const char kParameterErrorText[];
extern const char kMemoryErrorText[];

// "error:"<name>" can not open."
std::string CannotOpenText(std::string_view name);
// "error:"<name>" can not convert." (binary data)
std::string CannotConvertText(std::string_view name);
// The check result for a code (-1 binary to 6 UTF-16 big-endian).
std::string CheckText(int code);

// Copies text into the caller's buffer (cut to length - 1 and terminated)
// when there is one; otherwise, when no window could receive it, writes it to
// the standard output.
void DeliverMessage(std::string_view text, char* buffer, int length, void* window);

}  // namespace tozuri
