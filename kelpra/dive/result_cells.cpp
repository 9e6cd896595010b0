/*
 * Turns entries of the result list into what a row displays: the columns for its display type and
 * kind, the text of each cell, and a hit line's text cut at its marks. A hit line does not carry
 * its file or folder name, so those cells look up the owning entry by index. Marks count bytes of
 * the CP932 text, so the text is cut first and each piece converted to UTF-8 afterwards.
 */
#include "kelpra/dive/result_cells.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/codepage.h"
#include "platform/find.h"

namespace {

using W = CWidthKey;
using C = CColumn;

// Size and line number are the right-aligned columns; a column given no sort key keeps -1, and
// clicking its title sorts nothing.
CHeaderColumn Col(C column, W width, int sortKey = -1) {
  return {column, width, column == C::kSize || column == C::kLine, sortKey};
}

std::vector<CHeaderColumn> FileGroupedFileColumns() {
  return {Col(C::kName, W::kName, 1), Col(C::kPath, W::kPath, 0), Col(C::kSize, W::kSize, 3),
          Col(C::kDate, W::kDate, 4), Col(C::kAttr, W::kAttr)};
}

std::string FolderText(const CDFile& folder) {
  CDFile shown(folder.Path());
  shown.RemoveTrailingSeparator();
  return shown.Path();
}

// Prints the low part alone and puts "*" before it when the high part is not zero: sizeHigh 1 with
// sizeLow 5 gives "*5".
std::string SizeText(const CDFileExp& path) {
  char text[24];
  std::snprintf(text, sizeof text, "%s%u", path.sizeHigh ? "*" : "", path.sizeLow);
  return text;
}

std::string DateText(int64_t local) {
  // The time is kept as local-time seconds: format it without another shift.
  std::time_t t = static_cast<std::time_t>(local);
  std::tm fields{};
  // gmtime_r applies no time zone. It fails when the year does not fit its field, and the cell
  // then stays empty.
  if (!gmtime_r(&t, &fields)) return {};
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &fields);
  return text;
}

std::string AttrText(uint32_t attributes) {
  // Each attribute has a fixed place, so the letters line up from row to row: read-only with
  // archive gives "R  A".
  std::string text = "    ";
  if (attributes & platform::kAttrReadOnly) text[0] = 'R';
  if (attributes & platform::kAttrHidden) text[1] = 'H';
  if (attributes & platform::kAttrSystem) text[2] = 'S';
  if (attributes & platform::kAttrArchive) text[3] = 'A';
  return text;
}

std::string LineText(const CListEntry& hit, int positionDisplay) {
  char text[24];
  // Hit lines keep both positions. Only display 2 takes numberB, in hexadecimal, so 255 reads
  // "FF"; other settings show numberA in decimal.
  if (positionDisplay == 2)
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(hit.numberB));
  else
    std::snprintf(text, sizeof text, "%d", hit.numberA);
  return text;
}

}  // namespace

bool InBinaryFile(const CFindList& list, int hitLine) {
  // A hit line with no file entry above it has no owner and counts as not binary.
  int file = list.OwningFile(hitLine);
  return file >= 0 && list.Entries()[file].binary;
}

CLayoutKind LayoutKindOf(const CListEntry& entry) {
  if (entry.IsHitLine()) return CLayoutKind::kHitLine;
  return entry.IsFolder() ? CLayoutKind::kFolder : CLayoutKind::kFile;
}

// A hit line's columns make up for the levels the type does not show: the list type adds path and
// name, the folder-grouped type adds the name, and the other two add neither. The last column of
// each hit-line layout takes the rest of the width.
CHeaderLayout HeaderLayout(CDisplayType type, CLayoutKind kind) {
  if (kind == CLayoutKind::kNone) return {W::kDown, {}};
  switch (type) {
    case CDisplayType::kTree:
      if (kind == CLayoutKind::kFolder) return {W::kTreePath, {Col(C::kPath, W::kRest)}};
      if (kind == CLayoutKind::kFile)
        return {W::kTreeFile,
                {Col(C::kName, W::kName, 1), Col(C::kSize, W::kSize, 3), Col(C::kDate, W::kDate, 4),
                 Col(C::kAttr, W::kAttr)}};
      return {W::kTreeLine, {Col(C::kLine, W::kLine), Col(C::kText, W::kRest)}};
    case CDisplayType::kFolderGrouped:
      if (kind == CLayoutKind::kFolder) return {W::kPathPath, {Col(C::kPath, W::kRest)}};
      if (kind == CLayoutKind::kFile) return {W::kFileFile, FileGroupedFileColumns()};
      return {W::kPathLine, {Col(C::kName, W::kName, 1), Col(C::kLine, W::kLine), Col(C::kText, W::kRest)}};
    case CDisplayType::kFileGrouped:
      if (kind == CLayoutKind::kHitLine) return {W::kFileLine, {Col(C::kLine, W::kLine), Col(C::kText, W::kRest)}};
      if (kind == CLayoutKind::kFolder) return {W::kPathPath, {Col(C::kPath, W::kRest)}};
      return {W::kFileFile, FileGroupedFileColumns()};
    case CDisplayType::kList:
      if (kind == CLayoutKind::kHitLine)
        return {W::kListLine,
                {Col(C::kPath, W::kPath, 0), Col(C::kName, W::kName, 1), Col(C::kLine, W::kLine),
                 Col(C::kText, W::kRest)}};
      if (kind == CLayoutKind::kFolder) return {W::kPathPath, {Col(C::kPath, W::kRest)}};
      return {W::kFileFile, FileGroupedFileColumns()};
  }
  return {W::kDown, {}};
}

const char* ColumnTitle(CColumn column) {
  // Indexed by the enumerator's value, so the titles must stay in the order of CColumn.
  static constexpr const char* kTitles[] = {"Name", "Size", "Date", "Attr", "Path", "Line", "Text"};
  return kTitles[static_cast<int>(column)];
}

std::string CellText(const CFindList& list, int entry, CColumn column, const CCellOptions& options) {
  const CListEntryArray& entries = list.Entries();
  const CListEntry& e = entries[entry];
  switch (column) {
    case C::kPath: {
      // A folder shows its own path; a file or hit line shows that of the folder it belongs to, or
      // nothing when it has none.
      if (e.IsFolder()) return FolderText(e.path);
      int folder = list.OwningFolder(entry);
      return folder < 0 ? std::string() : FolderText(entries[folder].path);
    }
    case C::kName: {
      if (!e.IsHitLine()) return e.path.Path();
      int file = list.OwningFile(entry);
      return file < 0 ? std::string() : entries[file].path.Path();
    }
    case C::kSize: return SizeText(e.path);
    case C::kDate: return DateText(e.path.writeTime);
    case C::kAttr: return AttrText(e.path.attributes);
    case C::kLine: return InBinaryFile(list, entry) ? std::string() : LineText(e, options.positionDisplay);
    case C::kText:
      // Tested before showText, so the notice appears even when hit-line text is switched off.
      // TextCellSegments keeps the same order.
      if (InBinaryFile(list, entry)) return kBinaryFileMatches;
      return options.showText ? platform::Cp932ToUtf8(e.text.view()) : std::string();
  }
  return {};
}

std::vector<CTextSegment> TextCellSegments(const CFindList& list, int entry, const CCellOptions& options) {
  if (InBinaryFile(list, entry)) return {{kBinaryFileMatches, false}};
  if (!options.showText) return {};
  return HitLineSegments(list.Entries()[entry]);
}

// Clips and sorts the marks, then walks them with done as the end of the text already output. In a
// text of 10 bytes, marks at 2 for 4 and at 4 for 5 give plain 0 to 2, hit 2 to 9 and plain 9 to
// 10.
std::vector<CTextSegment> HitLineSegments(const CListEntry& hitLine) {
  std::string_view text = hitLine.text.view();
  const int32_t length = static_cast<int32_t>(text.size());
  std::vector<MARK_FIND> marks;
  for (size_t i = 0; i < hitLine.marks.Count(); ++i) {
    const MARK_FIND& mark = hitLine.marks[i];
    // A mark that starts outside the text or has no length is dropped; one that only runs past the
    // end is shortened below.
    if (mark.start < 0 || mark.start >= length || mark.length <= 0) continue;
    int32_t start = mark.start;
    // Compares with the room left instead of adding first, so a huge length cannot overflow the
    // sum. At start 7 in 10 bytes, a length of 5 ends at 10.
    int32_t end = mark.length > length - start ? length : start + mark.length;
    if (end > start) marks.push_back({start, end - start});
  }
  std::sort(marks.begin(), marks.end(), [](const MARK_FIND& a, const MARK_FIND& b) { return a.start < b.start; });
  std::vector<CTextSegment> segments;
  auto add = [&](int32_t from, int32_t to, bool hit) {
    if (to <= from) return;
    std::string piece = platform::Cp932ToUtf8(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
    // Touching pieces of the same kind become one segment, which is how overlapping or adjacent
    // marks end up joined.
    if (!segments.empty() && segments.back().hit == hit)
      segments.back().text += piece;
    else
      segments.push_back({std::move(piece), hit});
  };
  int32_t done = 0;
  for (const MARK_FIND& mark : marks) {
    int32_t end = mark.start + mark.length;
    // A mark wholly inside the text already output is skipped; otherwise done would move back and
    // text would be repeated.
    if (end <= done) continue;
    add(done, mark.start, false);
    add(std::max(done, mark.start), end, true);
    done = end;
  }
  add(done, length, false);
  return segments;
}
