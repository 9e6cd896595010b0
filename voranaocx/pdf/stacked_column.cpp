#include "voranaocx/pdf/stacked_column.h"

#include <algorithm>
#include <cmath>

#include "platform/codepage.h"

namespace voranaocx::pdf {

namespace {
// In shares of the full size: a full-size glyph is at least this big; the
// glyphs of a column sit this far apart, down from the one above, and as
// far across; marks in the column, glyphs on its reading side and readings
// on its other side sit so far across it.
constexpr double kFullSize = 0.8;
constexpr double kClosestStep = 0.4;
constexpr double kWidestStep = 1.2;
constexpr double kWidestGap = 3.5;  // long okurigana and marks between
constexpr double kColumnShift = 0.1;
constexpr double kMarkShift = 0.3;
constexpr double kBesideNearest = 0.6;
constexpr double kBesideFarthest = 1.7;
constexpr double kLeftFarthest = 1.0;
constexpr double kAboveFirst = 1.5;
constexpr double kBelowLast = 4.0;
// A glyph's box around its baseline, in shares of its size; a reading starts
// in the upper part of its glyph.
constexpr double kAscent = 0.88;
constexpr double kDescent = 0.12;
constexpr double kReadingStart = 0.7;
constexpr double kOwnerSlack = 0.05;

// 、。，．・：；？！ and brackets
unsigned Code(const std::string& text) {
  return static_cast<unsigned char>(text[0]) << 8 | static_cast<unsigned char>(text[1]);
}

bool IsPunctuation(const std::string& text) {
  const unsigned code = Code(text);
  return (code >= 0x8141 && code <= 0x8149) || (code >= 0x8165 && code <= 0x817A);
}
// 0 hiragana, 1 katakana, 2 anything else.
int KanaKind(const std::string& text) {
  const unsigned code = Code(text);
  if (code >= 0x829F && code <= 0x82F1) return 0;
  if (code >= 0x8340 && code <= 0x8396) return 1;
  return 2;
}
}  // namespace

bool StackedColumn::IsGlyph(const PlacedShow& show) {
  // Not the middle dot: emphasis marks are set over a line one per character.
  return show.size > 0 && show.text.size() == 2 && platform::IsSjisLead(static_cast<unsigned char>(show.text[0])) &&
         Code(show.text) != 0x8145;
}

bool StackedColumn::TryAdd(const PlacedShow& show) {
  if (!shows_.empty()) {
    const PlacedShow& last = shows_.back();
    if (last.text == show.text && std::fabs(last.start.x - show.start.x) <= 1 &&
        std::fabs(last.start.y - show.start.y) <= 1)
      return true;
  }
  if (shows_.size() >= kMaxShows) return false;
  shows_.push_back(show);
  if (Consistent()) return true;
  shows_.pop_back();
  return false;
}

double StackedColumn::Big() const {
  double big = 0;
  for (const PlacedShow& show : shows_) big = std::max(big, show.size);
  return big;
}

// Glyphs stacked as closely as a column's somewhere, not lines of one
// glyph each set at a line's distance.
bool StackedColumn::IsColumn() const {
  const double big = Big();
  const PlacedShow* above = nullptr;
  for (const PlacedShow& show : shows_) {
    if (show.size < kFullSize * big) continue;
    if (above && Height(*above) - Height(show) <= kWidestStep * big) return true;
    above = &show;
  }
  return false;
}

bool StackedColumn::Consistent() const {
  const double big = Big();
  std::vector<const PlacedShow*> full, small;
  for (const PlacedShow& show : shows_) {
    if (Dot(show.along, shows_.front().along) < 0.99) return false;
    (show.size >= kFullSize * big ? full : small).push_back(&show);
  }
  const double x0 = Across(*full.front());
  const auto isMark = [&](const PlacedShow* show) { return std::fabs(Across(*show) - x0) <= kMarkShift * big; };
  for (size_t k = 0; k < full.size(); ++k) {
    if (std::fabs(Across(*full[k]) - x0) > kColumnShift * big) return false;
    if (k == 0) continue;
    const double above = Height(*full[k - 1]), below = Height(*full[k]);
    const double step = above - below;
    if (step < kClosestStep * big || step > kWidestGap * big) return false;
  }
  const double top = Height(*full.front()) + kAboveFirst * big;
  const double bottom = Height(*full.back()) - kBelowLast * big;
  for (const PlacedShow* show : small) {
    const double across = Across(*show) - x0;
    const bool beside = across >= kBesideNearest * big && across <= kBesideFarthest * big;
    const bool left = across < -kMarkShift * big && across >= -kLeftFarthest * big;
    if (!isMark(show) && !beside && !left) return false;
    if (Height(*show) > top || Height(*show) < bottom) return false;
  }
  return true;
}

std::vector<ColumnPiece> StackedColumn::Pieces() const {
  const double big = Big();
  struct Glyph {
    const PlacedShow* show;
    double top, bottom;
    std::string reading, leftReading;
    std::vector<const PlacedShow*> okurigana;
  };
  std::vector<Glyph> full;
  std::vector<const PlacedShow*> beside;
  for (const PlacedShow& show : shows_) {
    const double height = Height(show);
    if (show.size >= kFullSize * big) full.push_back({&show, height + kAscent * show.size, height - kDescent * show.size, {}, {}});
  }
  const double x0 = Across(*full.front().show);
  // The glyph at or above a small glyph's top, punctuation taking none.
  const auto owner = [&](double top) -> Glyph& {
    size_t found = 0;
    for (size_t k = 0; k < full.size(); ++k)
      if (full[k].top >= top - kOwnerSlack * big && !IsPunctuation(full[k].show->text)) found = k;
    return full[found];
  };
  for (const PlacedShow& show : shows_) {
    if (show.size >= kFullSize * big) continue;
    const double across = Across(show) - x0;
    if (across > kMarkShift * big) beside.push_back(&show);
    else if (across < -kMarkShift * big) owner(Height(show) + kAscent * show.size).leftReading += show.text;
  }
  // Down the reading side, in order.
  std::stable_sort(beside.begin(), beside.end(),
                   [this](const PlacedShow* a, const PlacedShow* b) { return Height(*a) + kAscent * a->size > Height(*b) + kAscent * b->size; });
  // A reading goes on down the glyphs set one below the other while they
  // are beside its glyph and of its script (hiragana readings, katakana
  // okurigana after them); okurigana follow the glyph above them.
  Glyph* readingOf = nullptr;
  double readingEnd = 0;
  int readingKind = 2;
  for (const PlacedShow* show : beside) {
    const double top = Height(*show) + kAscent * show->size;
    Glyph& glyph = owner(top);
    const int kind = KanaKind(show->text);
    const bool goesOn = readingOf && top >= readingEnd - kDescent * show->size && top > readingOf->bottom &&
                        (kind == readingKind || kind == 2 || readingKind == 2);
    if (!goesOn) readingOf = top >= glyph.bottom + kReadingStart * (glyph.top - glyph.bottom) ? &glyph : nullptr;
    if (readingOf) readingOf->reading += show->text;
    else glyph.okurigana.push_back(show);
    readingEnd = Height(*show) - kDescent * show->size;
    readingKind = kind;
  }
  std::vector<ColumnPiece> pieces;
  for (const Glyph& glyph : full) {
    pieces.push_back({glyph.show->text, false});
    if (!glyph.reading.empty()) pieces.push_back({glyph.reading, true});
    if (!glyph.leftReading.empty()) pieces.push_back({glyph.leftReading, true});
    for (const PlacedShow* show : glyph.okurigana) pieces.push_back({show->text, false});
  }
  return pieces;
}

}  // namespace voranaocx::pdf
