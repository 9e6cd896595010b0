// Compiles a keyword piece's text into the units, marks and rows of its
// CGrepPattern.
#pragma once

#include "kelpra/keywords/grep_pattern.h"
#include "kelpra/keywords/ignorables.h"

struct CCompileOptions {
  static constexpr int kNoSymbol = -1;

  bool japanese = true;
  bool ignoreCase = false;
  bool widthFolding = false;
  // Wildcards and escapes have their meaning only in expression mode.
  bool expressionMode = false;
  // First bytes of the any-one-character, any-string and escape symbols.
  int anyOneChar = kNoSymbol;
  int anyString = kNoSymbol;
  int escape = kNoSymbol;
  // The characters the search method skips in the text are left out of the
  // keyword too, so 「A B」 finds ABC when spaces are ignored. None: all stay.
  const CIgnorables* ignorables = nullptr;
};

// Strips wildcards (expression mode only, as asked), then fills the pattern
// from its text. Returns 1, or 0 when memory runs out.
int CompilePattern(CGrepPattern& pattern, const CCompileOptions& options, bool stripLeading, bool stripTrailing);
