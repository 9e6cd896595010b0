// The document kinds read through the document converter, one row per kind:
// its extensions, its settings switch and the caption of its check box.
#pragma once

#include <array>
#include <string_view>

struct CDocumentKind {
  std::array<std::string_view, 5> extensions;  // lower case; unused slots empty
  std::string_view key;                        // settings switch, section "FindOption"
  int defaultOn;
  std::string_view caption;  // UTF-8
  int control;
};

inline constexpr int kDocumentKindCount = 26;
extern const std::array<CDocumentKind, kDocumentKindCount> kDocumentKinds;

// The row listing this extension (any case), or -1.
int DocumentKindRow(std::string_view extension);
