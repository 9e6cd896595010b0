// Folding of the upper half of the Windows Latin code page, met in 8-bit
// text runs of binary office files: the bytes 0xA1 to 0xDF would read as
// half-width katakana in Shift_JIS, so each becomes a plain look-alike.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// Look-alikes of 0xA0 to 0xDF; "." where there is none.
inline constexpr std::string_view kWordLatinFold =
    "......|..c...-R...23'u..,10.....AAAAAA.CEEEEIIIIDNOOOOOXOUUUUY..";
// The presentation variant, without the copyright sign.
inline constexpr std::string_view kPresentationLatinFold =
    "......|......-R...23'u..,10.....AAAAAA.CEEEEIIIIDNOOOOO.OUUUUY..";

// Appends the bytes of an 8-bit run: 0xB1 as "±", 0xD7 as "×", the other
// bytes 0xA1 to 0xDF as their look-alike in fold, all else unchanged.
void AppendLatinFolded(std::string_view bytes, std::string_view fold, std::string& out);

}  // namespace voranaocx
