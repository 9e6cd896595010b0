// Where shown text goes on the output's lines: a line break where the text
// moves across its line, a space at a wide gap along it (a narrower one
// between Latin letters), overprinted duplicates (fake bold) dropped. Runs
// set markedly smaller just above the line (beside it, in vertical writing)
// are ruby readings and emphasis marks, not lines of their own: a reading
// goes after its base text as the ruby setting says, marks are dropped.
// Upright glyphs stacked down the page one show each are a column line
// (StackedColumn).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voranaocx/pdf/placed_show.h"
#include "voranaocx/pdf/stacked_column.h"

namespace voranaocx::pdf {

class LineLayout {
 public:
  static constexpr size_t kMaxPrevious = 255;

  // spaceThreshold: the gap (a share of the font size) that makes a space;
  // ruby: 1 readings in full-width parentheses, 2 in double angle brackets,
  // anything else drops them.
  LineLayout(double spaceThreshold, int ruby) : threshold_(spaceThreshold), ruby_(ruby) {}

  // Where the text goes; out never grows beyond limit bytes.
  void Begin(std::string& out, size_t limit) {
    out_ = &out;
    limit_ = limit;
  }
  // Back to the start of a page: no line yet.
  void Reset();
  void Show(PlacedShow show);
  // A line break the content itself makes (T*, '), the next line starting at start.
  void Break(Vector2 start);
  // Text written as it is (a show its operator never ended).
  void Write(std::string_view text);
  // Writes what is held back, at the end of a content stream.
  void Flush();

 private:
  // Lays out a show that is not held for a column.
  void Lay(PlacedShow show);
  // Places the held column, or the held shows as they came when they are none.
  void EndColumn();
  void PlaceColumn(const std::vector<ColumnPiece>& pieces);
  bool IsReadingAbove(const PlacedShow& run, Vector2 point, double size, Vector2 up) const;
  static bool IsMarkOver(const PlacedShow& marks, const PlacedShow& base);
  bool IsDuplicate(const PlacedShow& show) const;
  bool StartsLine(const PlacedShow& show) const;
  // Places a show on the lines, with the reading held for it (set above it
  // before it came) when there is one.
  void Place(const PlacedShow& show, const PlacedShow* reading = nullptr);
  void OutBase(const PlacedShow& show);
  size_t HyphenatedTail(std::string_view next) const;
  void AddReading(const PlacedShow& show);
  void WriteReading();
  void Out(std::string_view bytes);

  double threshold_;
  int ruby_;
  std::string* out_ = nullptr;
  size_t limit_ = 0;
  // The line: where its last show started and ended, its text, its size and direction.
  Vector2 start_, end_;
  std::string previous_;  // up to kMaxPrevious bytes
  double lineSize_ = 0;   // 0: no line on this page yet
  Vector2 along_{1, 0}, up_{0, 1};
  bool lastLatin_ = false;  // the last character written is a Latin one
  bool endsBlank_ = false;  // the last character written is an ideographic space
  // A small run that starts a line, until the next show tells whether it is
  // the reading of that show's line.
  std::optional<PlacedShow> held_;
  // Shows that may be a stacked column, newer than held_.
  StackedColumn column_;
  // Readings waiting for the end of their base text.
  std::string reading_;
  double readingEnd_ = 0;  // along the line
  double readingSize_ = 0;
  Vector2 readingStart_;   // of the last reading run, to drop its overprints
  std::string lastReading_;
};

}  // namespace voranaocx::pdf
