// Code page 932 to UTF-8 by table: each character's UTF-8 form is looked up
// instead of going through iconv, which costs a call per text. Row 0 holds
// the single bytes, row lead the pairs starting with lead.
#pragma once

#include <string>
#include <string_view>

#include "platform/iconv_row_table.h"

namespace platform {

class Cp932Table {
 public:
  Cp932Table();

  // Appends the UTF-8 form of sjis to out; false, with out holding more than
  // it held, when sjis holds a byte sequence that is no character of the
  // code page (iconv's substitution rules then decide).
  bool Append(std::string_view sjis, std::string& out);

 private:
  IconvRowTable table_;
};

}  // namespace platform
