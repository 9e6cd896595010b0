/*
 * Fills the 256-entry table once at construction, so that classing a byte or comparing two
 * neighbours is a plain lookup.
 */
#include "kelpra/keywords/word_classes.h"

#include "kelpra/keywords/char_forms.h"

CWordClasses::CWordClasses(bool japanese) {
  for (int b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    if (charforms::IsAsciiAlnum(byte) || byte == '_') {
      classes_[b] = kWord;
    } else if (byte < 0x80) {
      classes_[b] = kSymbol;
    } else {
      classes_[b] = japanese ? kJapanese : kWord;
    }
  }
}
