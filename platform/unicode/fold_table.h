// The characters that stand in for one that code page 932 lacks, from the
// generated table (make_fold_table.py).
#pragma once

#include <cstdint>
#include <span>

namespace platform::unicode {

// The fold of code; found is false when the table has nothing for it, and
// empty targets drop the character.
struct Fold {
  bool found = false;
  std::span<const char32_t> targets;
};
Fold FoldOf(char32_t code);

}  // namespace platform::unicode
