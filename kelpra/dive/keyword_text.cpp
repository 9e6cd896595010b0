/*
 * Finds the first character of a keyword that code page 932 cannot take, and words the refusal for
 * it. The keyword is cut into pieces of one lead byte with its continuation bytes, and each is
 * converted alone, so a failure names exactly one piece. The message shows a well-formed piece as
 * text with its code point and a malformed one as hexadecimal bytes.
 */
#include "kelpra/dive/keyword_text.h"

#include <cstdio>

#include "kelpra/common/messages.h"
#include "platform/codepage.h"

namespace {

// Bytes of the UTF-8 sequence that starts at text[at]: the lead byte and the
// continuation bytes after it (at most four in all).
size_t SequenceLength(std::string_view text, size_t at) {
  size_t n = 1;
  while (at + n < text.size() && n < 4 && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// The code point of a well-formed UTF-8 character, or -1.
long CodePoint(std::string_view character) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(character[i]); };
  size_t length = 0;
  if (byte(0) < 0x80) length = 1;
  else if (byte(0) >= 0xC2 && byte(0) < 0xE0) length = 2;
  else if (byte(0) >= 0xE0 && byte(0) < 0xF0) length = 3;
  else if (byte(0) >= 0xF0 && byte(0) < 0xF5) length = 4;
  // A stray continuation byte leaves length 0; a three-byte lead followed by one continuation byte
  // gives 3 against 2. Both are malformed.
  if (length == 0 || length != character.size()) return -1;
  if (length == 1) return byte(0);
  // The shift leaves the lead's payload bits: E3 81 82 starts with 3, then becomes 0xC1 and
  // 0x3042.
  long value = byte(0) & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) value = value << 6 | (byte(i) & 0x3F);
  constexpr long kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, such as E0 80 80 for zero, and surrogates.
  if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  return value;
}

}  // namespace

std::string FirstUnheldCharacter(std::string_view keywordUtf8) {
  std::string converted;
  for (size_t at = 0; at < keywordUtf8.size();) {
    size_t length = SequenceLength(keywordUtf8, at);
    std::string_view character = keywordUtf8.substr(at, length);
    converted.clear();
    if (!platform::Utf8ToCp932(character, converted)) return std::string(character);
    at += length;
  }
  return {};
}

std::string UnheldCharacterMessage(std::string_view character) {
  std::string text(MessageUtf8(msg::kKeywordCharacterNotInShiftJis));
  char code[32];
  long value = CodePoint(character);
  if (value >= 0) {
    std::snprintf(code, sizeof code, " (U+%04lX)", value);
    text += character;
    text += code;
  } else {
    for (size_t i = 0; i < character.size(); ++i) {
      std::snprintf(code, sizeof code, i == 0 ? "0x%02X" : " 0x%02X", static_cast<unsigned char>(character[i]));
      text += code;
    }
  }
  return text;
}
