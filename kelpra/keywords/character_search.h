// Searching Shift_JIS text character by character, so that a symbol is
// never found inside a double-byte character (whose second byte may equal
// '[', '\\', '|' and the like).
#pragma once

#include "kelpra/common/dstring.h"

// The byte offset of what in text from start, on character boundaries only,
// or npos.
inline size_t FindOnCharacters(const CDString& text, std::string_view what, size_t start = 0) {
  if (what.empty()) return CDString::npos;
  for (size_t pos = start; pos < text.size(); pos = text.NextChar(pos)) {
    if (text.view().substr(pos, what.size()) == what) return pos;
  }
  return CDString::npos;
}

// Whether text holds any character of symbols.
inline bool HoldsAnyCharacterOf(const CDString& text, const CDString& symbols) {
  for (size_t pos = 0; pos < symbols.size(); pos = symbols.NextChar(pos)) {
    if (FindOnCharacters(text, symbols.view().substr(pos, symbols.NextChar(pos) - pos)) != CDString::npos) return true;
  }
  return false;
}
