// The calling form every format converter shares: one function per format,
// given the open file, its path and the fixed settings of this deliverable,
// returning the document's text as Shift_JIS (empty when it gives nothing).
// A converter that meets a file it cannot handle throws ConvertFailure (or
// lets an allocation failure through); the engine turns either into the
// empty text.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/file.h"

namespace voranaocx {

class ConvertFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ConverterInput {
  platform::File& file;           // open for reading, positioned anywhere
  const std::string& path;        // the file's name, for converters that reopen it
  const std::string& extension;   // lower case, without the "."
  int32_t ruby;                   // the control's Ruby property
};

using Converter = std::function<std::string(const ConverterInput&)>;

}  // namespace voranaocx
