// The last step of every Word document's text: Word's control characters
// become tabs and line ends, and each field gives its displayed text.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// text is Shift_JIS with Word's marks: 0x07 cell end and 0x09 tab become a
// tab, 0x0B line break and 0x0D paragraph end CR LF, a field (0x13 code
// 0x14 result 0x15) its displayed text; other control bytes are dropped.
std::string PostProcessWordText(std::string_view text);

}  // namespace voranaocx
