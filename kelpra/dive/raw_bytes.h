// What a file's own bytes hold, read apart from the stream a dive reads it
// through: a file whose hit lines pile up is asked this to learn whether its
// entry can still change before the dive reaches its end.
#pragma once

#include <string>
#include <string_view>

// Whether the file at path holds no NUL byte; false when it cannot be read.
bool FileHoldsNoNul(const std::string& path);
// Whether it holds nothing but tabs, line breaks and printable ASCII, the
// bytes on which a kanji code converter never decides a code nor calls the
// text binary; false when it cannot be read.
bool FileIsPlainAscii(const std::string& path);
// The same for bytes in memory.
bool BytesHoldNoNul(std::string_view bytes);
bool BytesArePlainAscii(std::string_view bytes);
