// What one item of the result list shows: the header layout for the display
// type and the kind of entry, the text of each cell, and the hit-line text
// cut into plain and hit segments so that the hits can be drawn bold.
#pragma once

#include <string>
#include <vector>

#include "kelpra/dive/find_list.h"
#include "kelpra/dive/result_view.h"

enum class CColumn { kName, kSize, kDate, kAttr, kPath, kLine, kText };

// The settings keys of the column widths, in the option record's order.
enum class CWidthKey {
  kDown, kTreePath, kTreeFile, kTreeLine, kListLine, kPathPath, kPathLine, kFileFile, kFileLine,
  kName, kSize, kDate, kAttr, kPath, kLine,
  kRest,  // the last column: the rest of the width
};
constexpr int kWidthKeyCount = static_cast<int>(CWidthKey::kRest);

struct CHeaderColumn {
  CColumn column;
  CWidthKey width;
  bool rightAligned = false;
  int sortKey = -1;  // what clicking the title sorts by: 0 the order found, 1 name, 3 size, 4 date; -1 nothing
};

struct CHeaderLayout {
  CWidthKey indent = CWidthKey::kDown;
  std::vector<CHeaderColumn> columns;
  friend bool operator==(const CHeaderLayout& a, const CHeaderLayout& b) {
    if (a.indent != b.indent || a.columns.size() != b.columns.size()) return false;
    for (size_t i = 0; i < a.columns.size(); ++i)
      if (a.columns[i].column != b.columns[i].column || a.columns[i].width != b.columns[i].width) return false;
    return true;
  }
};

// The kind of entry a layout is for; kNone when nothing is selected.
enum class CLayoutKind { kNone, kFolder, kFile, kHitLine };
CLayoutKind LayoutKindOf(const CListEntry& entry);

CHeaderLayout HeaderLayout(CDisplayType type, CLayoutKind kind);
// The column's title: "Name", "Size", ...
const char* ColumnTitle(CColumn column);

// How hit lines show their position and text.
struct CCellOptions {
  int positionDisplay = 1;  // 1 line number, 2 byte offset in hexadecimal
  bool showText = true;     // fDispDoc
};

// A file that read as binary bytes shows one item for its hits, saying so.
inline constexpr const char* kBinaryFileMatches = "binary file matches";
bool InBinaryFile(const CFindList& list, int hitLine);

// The text of a cell of entry, UTF-8 (names as the file system's bytes).
std::string CellText(const CFindList& list, int entry, CColumn column, const CCellOptions& options);

// A piece of a hit line's text: hits are the bytes the marks cover.
struct CTextSegment {
  std::string text;  // UTF-8
  bool hit = false;
};
// What the Text cell of a hit line shows, in segments: its hits apart, or
// one plain text for a file that read as binary bytes.
std::vector<CTextSegment> TextCellSegments(const CFindList& list, int entry, const CCellOptions& options);
// The hit line's Shift_JIS text in segments; marks outside the text are cut
// to it, overlapping marks are joined.
std::vector<CTextSegment> HitLineSegments(const CListEntry& hitLine);
