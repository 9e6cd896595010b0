// The 16-bit character form of tag file strings for file-system names.
// Names are bytes: a byte that is not part of valid UTF-8 travels as a lone
// low surrogate U+DC80-U+DCFF, so that every name reads back exactly.
#pragma once

#include <string>
#include <string_view>

std::u16string NameToUtf16(std::string_view name);
// Lone surrogates outside U+DC80-U+DCFF become U+FFFD.
std::string Utf16ToName(std::u16string_view text);
// Whether name is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view name);
