// PowerPoint binary presentations: every text atom of the "PowerPoint
// Document" stream in stream order, whatever slide, master or notes page it
// belongs to; a "Text_Content" stream, where there is one, is the text itself.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace voranaocx {

class CPptConverter {
 public:
  std::string Convert(platform::File& file);
  // The text atoms of a "PowerPoint Document" stream.
  static std::string TextAtoms(std::string_view stream);
};

}  // namespace voranaocx
