#include "kelpra/dive/entry_text.h"

#include <cstring>

void CEntryText::Own(std::string_view text) {
  // The copy is made before the old text goes: text may be part of it.
  char* copy = text.empty() ? nullptr : new char[text.size()];
  if (copy) std::memcpy(copy, text.data(), text.size());
  Free();
  data_ = copy;
  size_ = text.size();
  owned_ = copy != nullptr;
}
