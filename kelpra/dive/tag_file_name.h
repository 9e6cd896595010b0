// Names of tag files: the name proposed for Save As, and the automatic tag
// file that keeps the result of the previous run.
#pragma once

#include <string>

#include "kelpra/common/dfile.h"
#include "kelpra/common/dstring.h"

// The automatic tag file "_auto_.tax" in the program folder.
class CTagFile : public CDFile {
 public:
  static constexpr const char* kAutoName = "_auto_.tax";
  explicit CTagFile(const std::string& programFolder) : CDFile(Join(programFolder, kAutoName)) {}
};

// A file name longer than this many bytes, ".tax" included, cannot be made.
inline constexpr size_t kLongestFileName = 255;

// folder + the keyword expression made into a file name + ".tax": the text
// is cut to fit a file name without splitting a character, and the bytes a
// file name should not hold (\ / : * ? < > | ") become "_". While that file
// exists, a number 0, 1, 2, ... goes before ".tax", the text giving way at
// its end when the name grows too long. Empty when no name is left.
std::string ProposeTagFileName(const CDString& keyword, const std::string& folder);

// Whether path names a tag file by its extension (any case).
bool IsTagFileName(const std::string& path);
