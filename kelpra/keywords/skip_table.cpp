#include "kelpra/keywords/skip_table.h"

#include <algorithm>

#include "platform/codepage.h"

namespace {

constexpr int kMaxEntry = 255;

void Lower(CSkipTable& table, unsigned char b, int distance) {
  if (distance < table[b]) table[b] = static_cast<uint8_t>(distance);
}

void LowerForForm(CSkipTable& table, uint16_t form, int distance) {
  if (IsTwoByteForm(form)) {
    Lower(table, FirstByteOf(form), distance + 1);
    Lower(table, SecondByteOf(form), distance);
  } else {
    Lower(table, static_cast<unsigned char>(form), distance);
  }
}

}  // namespace

void LowerForPattern(const CGrepPattern& pattern, int offset, CSkipTable& table) {
  bool folding = pattern.rowCount == CGrepPattern::kFoldingRows;
  int position = 0;  // row-0 bytes of the tail before this unit
  for (int u = pattern.lastWildcard + 1; u < pattern.unitCount; ++u) {
    int width = folding ? FormWidth(pattern.Form(0, u)) : 1;
    if (width == 0) continue;
    position += width;
    int distance = pattern.tailLength - position + offset;
    if (folding) {
      for (int row = 0; row < pattern.rowCount; ++row) {
        uint16_t form = pattern.Form(row, u);
        if (form != 0) LowerForForm(table, form, distance);
      }
    } else {
      Lower(table, static_cast<unsigned char>(pattern.Form(0, u)), distance);
      if (pattern.Form(1, u) != 0) Lower(table, static_cast<unsigned char>(pattern.Form(1, u)), distance);
    }
  }
}

void BuildPlainSkipTable(const CGrepPattern& pattern, CSkipTable& table) {
  auto tail = static_cast<uint8_t>(std::min(pattern.tailLength, kMaxEntry));
  table.fill(tail);
  LowerForPattern(pattern, 0, table);
  table[0] = tail;
}

void AdjustSkipTable(const CIgnoreOptions& options, CSkipTable& table) {
  // A CR that stops the scan like LF does is, in CR LF text, one byte before
  // that LF.
  if (table['\n'] < table[0] && table['\r'] == table['\n']) table['\r'] = static_cast<uint8_t>(table['\n'] + 1);
  if (options.ignoreLineBreaks) {
    // An ignored line break may stand right before a match's last byte: an
    // LF, or a CR that ends lines alone.
    Lower(table, '\n', 1);
    Lower(table, '\r', 1);
  }
  if (options.ignoreSpaces) {
    Lower(table, ' ', 1);
    Lower(table, '\t', 1);
    if (options.japanese) {
      Lower(table, 0x81, 2);
      Lower(table, 0x40, 1);
    }
  }
  const CDString& other = options.otherIgnored;
  for (size_t i = 0; i < other.size(); ++i) {
    if (options.japanese && platform::IsSjisLead(other[i]) && i + 1 < other.size()) {
      Lower(table, other[i], 2);
      Lower(table, other[i + 1], 1);
      ++i;
    } else {
      Lower(table, other[i], 1);
    }
  }
}
