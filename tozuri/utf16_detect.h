// Tells UTF-16 text from the 8-bit codes before anything of it is read as
// bytes: by its byte-order mark or, without one, by the NUL bytes that its
// ASCII characters leave in one half of their units.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tozuri {

// How much of a file's start the NUL pattern is judged on.
constexpr size_t kUtf16Probe = 64 * 1024;

// kUtf16Le or kUtf16Be when head (the start of a file, up to kUtf16Probe
// bytes; whole says it is the whole file) is UTF-16 text; kAscii otherwise.
int Utf16CodeOf(const uint8_t* head, size_t size, bool whole);

}  // namespace tozuri
