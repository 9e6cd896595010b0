// Vertical text set one upright glyph a show, each glyph below the last, in
// horizontal fonts (kanbun set in rotated boxes does this): without a rule
// of its own every glyph would start a line. Shows that may belong to such a
// column are held until one does not fit; a held run of two full-size glyphs
// or more stacked closely is a column, anything else goes on as it came.
// In a column, small glyphs on the reading side of the full-size ones are
// readings (furigana) where they start in the upper part of their glyph,
// otherwise okurigana, which belong to the text after the glyph they follow;
// small glyphs in the column itself are kaeriten, reading-order marks,
// dropped as emphasis marks are.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "voranaocx/pdf/placed_show.h"

namespace voranaocx::pdf {

struct ColumnPiece {
  std::string text;  // Shift_JIS
  bool reading = false;
};

class StackedColumn {
 public:
  static constexpr size_t kMaxShows = 256;

  // A show that may be part of a column: one full-width character.
  static bool IsGlyph(const PlacedShow& show);

  // Holds the show when the held shows with it may still be a column (an
  // overprint of the last one is taken and dropped); false leaves them as
  // they were.
  bool TryAdd(const PlacedShow& show);
  bool Empty() const { return shows_.empty(); }
  bool IsColumn() const;
  // The held shows, as they came.
  const std::vector<PlacedShow>& Shows() const { return shows_; }
  // A column's text in reading order: each full-size glyph, its reading,
  // its okurigana.
  std::vector<ColumnPiece> Pieces() const;
  void Clear() { shows_.clear(); }

 private:
  bool Consistent() const;
  double Big() const;
  double Across(const PlacedShow& show) const { return Dot(show.start, shows_.front().along); }
  double Height(const PlacedShow& show) const { return Dot(show.start, shows_.front().up); }

  std::vector<PlacedShow> shows_;
};

}  // namespace voranaocx::pdf
