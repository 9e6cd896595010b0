// The command function's text: switches (and the command letter e or x),
// then three double-quoted words: the archive, the destination folder and
// the member as FindFirst/FindNext named it.
#pragma once

#include <string>
#include <string_view>

namespace archivers {

struct ExtractCommand {
  std::string archive;
  std::string destination;
  std::string member;
};

// False when the text does not have that shape. The member runs to the last
// double quote of the line, so a member name may itself hold quotes.
bool ParseCommandLine(std::string_view line, ExtractCommand& command);

}  // namespace archivers
