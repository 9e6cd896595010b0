// UTF-16 to code page 932 by table: each unit's Shift_JIS form is looked up
// instead of going through iconv, which copies every text through its own
// buffer. A row holds the units sharing a high byte.
#pragma once

#include <string>
#include <string_view>

#include "platform/iconv_row_table.h"

namespace platform {

class Utf16Cp932Table {
 public:
  Utf16Cp932Table();

  // Appends the code page 932 form of the little-endian UTF-16 units in
  // utf16le to out (a last odd byte is dropped). A unit without one, each
  // half of a surrogate pair among them, gives substitute.
  void Append(std::string_view utf16le, char substitute, std::string& out);

 private:
  IconvRowTable table_;
};

}  // namespace platform
