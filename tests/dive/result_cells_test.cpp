/*
 * Checks what a result row shows, from its header columns down to the bold ranges in a hit line.
 * The layout tests ask HeaderLayout for pairs of display type and entry kind and compare the
 * indent, columns, widths and sort keys. The cell tests append a folder, a file and a hit line in
 * that order and read them by index through CellText, because a hit line takes its name and path
 * from the entries before it. The segment test turns the output of HitLineSegments into one
 * string, so that text and ranges are compared together.
 */
#include "kelpra/dive/result_cells.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/find.h"

namespace {

std::vector<CColumn> ColumnsOf(const CHeaderLayout& layout) {
  std::vector<CColumn> columns;
  for (const CHeaderColumn& column : layout.columns) columns.push_back(column.column);
  return columns;
}

TEST(HeaderLayout, EachTypeAndKindHasItsColumns) {
  using C = CColumn;
  using K = CLayoutKind;
  using T = CDisplayType;
  struct Case {
    T type;
    K kind;
    CWidthKey indent;
    std::vector<C> columns;
  };
  const Case cases[] = {
      {T::kTree, K::kFolder, CWidthKey::kTreePath, {C::kPath}},
      {T::kTree, K::kFile, CWidthKey::kTreeFile, {C::kName, C::kSize, C::kDate, C::kAttr}},
      {T::kTree, K::kHitLine, CWidthKey::kTreeLine, {C::kLine, C::kText}},
      {T::kFolderGrouped, K::kFolder, CWidthKey::kPathPath, {C::kPath}},
      {T::kFolderGrouped, K::kHitLine, CWidthKey::kPathLine, {C::kName, C::kLine, C::kText}},
      {T::kFileGrouped, K::kFile, CWidthKey::kFileFile, {C::kName, C::kPath, C::kSize, C::kDate, C::kAttr}},
      {T::kFileGrouped, K::kHitLine, CWidthKey::kFileLine, {C::kLine, C::kText}},
      {T::kList, K::kHitLine, CWidthKey::kListLine, {C::kPath, C::kName, C::kLine, C::kText}},
      {T::kList, K::kFile, CWidthKey::kFileFile, {C::kName, C::kPath, C::kSize, C::kDate, C::kAttr}},
      {T::kList, K::kNone, CWidthKey::kDown, {}},
  };
  for (const Case& c : cases) {
    CHeaderLayout layout = HeaderLayout(c.type, c.kind);
    EXPECT_EQ(layout.indent, c.indent) << static_cast<int>(c.type) << "/" << static_cast<int>(c.kind);
    EXPECT_EQ(ColumnsOf(layout), c.columns) << static_cast<int>(c.type) << "/" << static_cast<int>(c.kind);
    // back() on an empty vector is undefined, and the kList/kNone case has no columns. The last
    // column of a file layout has the attribute width, while that of the other layouts takes the
    // rest of the row.
    if (!layout.columns.empty()) {
      EXPECT_EQ(layout.columns.back().width, c.kind == K::kFile ? CWidthKey::kAttr : CWidthKey::kRest);
    }
  }
}

TEST(HeaderLayout, TitlesSortByTheirKeys) {
  CHeaderLayout list = HeaderLayout(CDisplayType::kList, CLayoutKind::kHitLine);
  EXPECT_EQ(list.columns[0].sortKey, 0);  // Path: back to the order found
  EXPECT_EQ(list.columns[1].sortKey, 1);
  // The line number here and the attributes below carry -1, where the other titles checked have a
  // key of 0 or above.
  EXPECT_EQ(list.columns[2].sortKey, -1);
  EXPECT_TRUE(list.columns[2].rightAligned);
  CHeaderLayout tree = HeaderLayout(CDisplayType::kTree, CLayoutKind::kFile);
  EXPECT_EQ(tree.columns[1].sortKey, 3);
  EXPECT_EQ(tree.columns[2].sortKey, 4);
  EXPECT_EQ(tree.columns[3].sortKey, -1);
}

class CellTextTest : public ::testing::Test {
 protected:
  // The order of the calls matters: an entry added with an empty path is a hit line of the file
  // added before it.
  CListEntry& Add(const std::string& path) {
    CListEntry* entry = list.Entries().Append();
    entry->path.SetPath(path);
    return *entry;
  }
  // Must stand before list, which is constructed from it; members are initialised in the order of
  // declaration.
  CDiveOptions options;
  CFindList list{options};
};

TEST_F(CellTextTest, CellsOfFoldersFilesAndHitLines) {
  Add("/data/docs/");
  CListEntry& file = Add("報告.txt");
  file.path.sizeHigh = 1;  // a file of 5 GB
  // 4294967296 + 705032704 = 5000000000 bytes. The size cell shows just the low half, behind a
  // star.
  file.path.sizeLow = 705032704;
  file.path.writeTime = 1700000000;  // 2023-11-14 22:13 as stored
  file.path.attributes = platform::kAttrReadOnly | platform::kAttrArchive;
  CListEntry& hit = Add("");
  hit.numberA = 12;
  // 496 in decimal. The line cell shows numberA in decimal at first and this number in hex once
  // positionDisplay is 2.
  hit.numberB = 0x1F0;
  hit.text = CDString(platform::Utf8ToCp932("全文検索"));
  CCellOptions cells;
  EXPECT_EQ(CellText(list, 0, CColumn::kPath, cells), "/data/docs");
  EXPECT_EQ(CellText(list, 1, CColumn::kSize, cells), "*705032704");
  EXPECT_EQ(CellText(list, 1, CColumn::kDate, cells), "2023/11/14 22:13");
  EXPECT_EQ(CellText(list, 1, CColumn::kAttr, cells), "R  A");
  // Entry 2 has no path of its own: the name comes from entry 1 and the path from entry 0, without
  // its trailing separator.
  EXPECT_EQ(CellText(list, 2, CColumn::kName, cells), "報告.txt");
  EXPECT_EQ(CellText(list, 2, CColumn::kPath, cells), "/data/docs");
  EXPECT_EQ(CellText(list, 2, CColumn::kLine, cells), "12");
  EXPECT_EQ(CellText(list, 2, CColumn::kText, cells), "全文検索");
  cells.positionDisplay = 2;
  EXPECT_EQ(CellText(list, 2, CColumn::kLine, cells), "1F0");
  // Without the text the position still shows.
  cells.showText = false;
  EXPECT_EQ(CellText(list, 2, CColumn::kText, cells), "");
  EXPECT_EQ(CellText(list, 2, CColumn::kLine, cells), "1F0");
}

TEST_F(CellTextTest, TheRootFolderKeepsItsSeparator) {
  // Dropping the trailing separator, as for other folders, would leave this cell empty.
  Add("/");
  EXPECT_EQ(CellText(list, 0, CColumn::kPath, {}), "/");
}

// Puts brackets round each hit segment. Two touching hit segments would show as "[bc][de]", so
// expecting "[bcde]" also checks that overlapping marks come out as one segment.
std::string Bold(const std::vector<CTextSegment>& segments) {
  std::string shown;
  for (const CTextSegment& segment : segments) shown += segment.hit ? "[" + segment.text + "]" : segment.text;
  return shown;
}

CListEntry HitLine(std::string_view utf8, std::vector<MARK_FIND> marks) {
  CListEntry entry;
  // Marks count bytes of the code page 932 text, not of the UTF-8 given here, so the conversion
  // decides which characters a mark covers.
  entry.text = CDString(platform::Utf8ToCp932(utf8));
  for (MARK_FIND mark : marks) entry.marks.Add(mark);
  return entry;
}

TEST(HitLineSegments, BoldRangesAreTheMarks) {
  struct Case {
    std::string_view text;
    std::vector<MARK_FIND> marks;
    std::string shown;
  };
  // In the overlapping case {3, 2} covers bytes 3 to 4 and {1, 3} bytes 1 to 3, together 1 to 4,
  // which is "bcde". In the last marked case {7, 2} starts beyond the three bytes and {-3, 1} ends
  // before byte 0, so neither leaves a segment.
  const Case cases[] = {
      {"abc key def key", {{4, 3}, {12, 3}}, "abc [key] def [key]"},
      {"key", {{0, 3}}, "[key]"},
      {"全文検索の例", {{4, 4}}, "全文[検索]の例"},  // two-byte characters: bytes 4..7
      {"abcdef", {{3, 2}, {1, 3}}, "a[bcde]f"},       // overlapping marks, any order
      {"abc", {{2, 50}}, "ab[c]"},                    // a mark past the end is cut
      {"abc", {{7, 2}, {-3, 1}}, "abc"},              // marks outside the text
      {"abc", {}, "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(Bold(HitLineSegments(HitLine(c.text, c.marks))), c.shown) << c.text;
}

}  // namespace
