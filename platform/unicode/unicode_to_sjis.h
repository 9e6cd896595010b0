// Unicode text to the program's Shift_JIS (code page 932), the one way
// every converter takes: the code page's own form where it has one; else the
// fold of the character to what a reader accepts in its place (the kanji a
// radical is drawn as, the base letter of an accented one, the horizontal
// form of a vertical one; marks and zero-width characters drop out); else
// the geta mark, one per character, beyond the BMP too. Never '?' or '*':
// those are keyword metacharacters and would make false hits.
// Each character costs a table lookup; the table is filled a row at a time
// on first use and serves every thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// U+3013 GETA MARK, the Japanese convention for a character that cannot be
// shown.
inline constexpr std::string_view kSjisSubstitute = "\x81\xAC";
// The most bytes one character gives (three double-byte characters): a
// longer fold is no stand-in for one character and gives the substitute.
inline constexpr size_t kLongestSjisForm = 6;

// One character (any code point; surrogates and values beyond Unicode give
// the substitute).
void AppendUnicodeAsSjis(char32_t code, std::string& out);
// UTF-16 units; a surrogate pair is one character, a lone half the
// substitute.
void AppendUtf16AsSjis(std::u16string_view units, std::string& out);
// UTF-16 as bytes in either order; an odd last byte is dropped.
void AppendUtf16LeAsSjis(std::string_view bytes, std::string& out);
void AppendUtf16BeAsSjis(std::string_view bytes, std::string& out);
// UTF-8; each malformed sequence (the lead byte and the continuation bytes
// that fit it) gives one substitute, overlong forms and encoded surrogates
// included.
void AppendUtf8AsSjis(std::string_view utf8, std::string& out);
std::string Utf8AsSjis(std::string_view utf8);

}  // namespace platform
