// Reads a file as Shift_JIS text with CR LF line ends, whatever Japanese code
// it was written in, optionally decoding it as a MIME message first.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

class CTextReader {
 public:
  struct Options {
    TextCode forcedCode = TextCode::kDetect;
    bool normaliseLineEnds = true;
    bool decodeMime = false;
    bool refuseBinary = false;  // binary data gives the empty text
  };

  // Holds NUL bytes near its start and is no UTF-16 text: a program, an
  // image, an archive.
  static bool IsBinary(std::string_view bytes);

  // Reads the whole open file from its start; throws ConvertFailure when it
  // cannot be read.
  static std::string Read(platform::File& file, const Options& options);
  // The same for bytes already in memory.
  static std::string Convert(std::string bytes, const Options& options);
};

// The bytes of an open file from its start; throws ConvertFailure on a read error.
std::string ReadWholeOpenFile(platform::File& file);

}  // namespace voranaocx
