// Documents of the Word family, told apart by their content rather than
// their extension: Word binary documents (in a compound file, or the older
// ones without), Windows Write files, RTF, and plain text with a Word
// extension, which passes through unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace voranaocx {

class CWordConverter {
 public:
  std::string Convert(platform::File& file);

  // The text of a "WordDocument" stream (or of a whole file that is no
  // compound file), with its table streams where the file has them.
  static std::string WordText(std::string_view document, const std::optional<std::string>& table0,
                              const std::optional<std::string>& table1);
 private:
  // The text of a Windows Write file.
  static std::string WriteText(std::string_view file);
  static std::string TextOfContent(std::string_view content, const std::optional<std::string>& table0,
                                   const std::optional<std::string>& table1);
};

}  // namespace voranaocx
