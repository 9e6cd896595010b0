// The keyword as the user types it (UTF-8) becomes Shift_JIS, the text every
// search works on. A character that Shift_JIS cannot hold would turn into
// '?' and find other text, so such a keyword is refused, naming the
// character. The search dialog and kelpra-cli check their keyword here.
#pragma once

#include <string>
#include <string_view>

// The first character of the UTF-8 keyword that Shift_JIS cannot hold (a
// byte that is not UTF-8 counts as one), or empty when every one converts.
std::string FirstUnheldCharacter(std::string_view keywordUtf8);

// The refusal, UTF-8: the message with the character and its code point
// ("😀 (U+1F600)"), or the byte's value when it is not UTF-8.
std::string UnheldCharacterMessage(std::string_view character);
