#include "voranaocx/pdf/line_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/codepage.h"

namespace voranaocx::pdf {

namespace {
// A reading is set at most this share of its base text's size, its baseline
// this far above the base's (in shares of the base size): superscripts sit
// lower, the next line is farther away.
constexpr double kReadingScale = 0.7;
constexpr double kReadingLowest = 0.6;
constexpr double kReadingHighest = 1.6;
// Emphasis marks set full size sit at least this far above their character
// (beside it in vertical writing, where a mark 1.2 times the size is centred
// a third of the size off the column's middle).
constexpr double kMarkLowest = 0.25;
// and start at most this far past its end (before the next character).
// Marks other than middle dots sit at most this high: a line of them
// farther above is a line.
constexpr double kMarkPastEnd = 1.0;
constexpr double kMarkHighest = 1.15;
// A mark is set at least this share of its character's size (a smaller
// one, a degree sign, is text).
constexpr double kMarkScale = 0.9;
// Gaps along a line, in shares of the size: between Latin letters a word
// space; across it, what still counts as the same baseline.
constexpr double kWordSpace = 0.2;
constexpr double kSameBaseline = 0.01;
constexpr double kNearBaseline = 0.2;

constexpr char kOpenParenthesis[] = "\x81\x69";    // （
constexpr char kCloseParenthesis[] = "\x81\x6A";   // ）
constexpr char kOpenDoubleAngle[] = "\x81\x73";    // 《
constexpr char kCloseDoubleAngle[] = "\x81\x74";   // 》
constexpr std::string_view kMiddleDot = "\x81\x45";  // ・
constexpr std::string_view kIdeographicSpace = "\x81\x40";

bool IsLatin(unsigned char c) { return c > 0x20 && c < 0x7F; }

bool EndsLatin(std::string_view text) {
  bool latin = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    latin = IsLatin(c);
    if (platform::IsSjisLead(c)) ++k;
  }
  return latin;
}

// Emphasis marks: dots (、 and ・ stand for sesame dots), circles,
// diamonds, squares and triangles.
bool IsMarkCode(unsigned code) { return code == 0x8141 || code == 0x8145 || (code >= 0x819B && code <= 0x81A6); }

// Small marks over a line, which no reading is: emphasis marks, characters
// without a Shift_JIS form (sesame dots, as the geta mark), '.' and spaces.
bool IsMarks(std::string_view text) {
  if (text.empty()) return false;
  for (size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (platform::IsSjisLead(c) && k + 1 < text.size()) {
      const unsigned code = c << 8 | static_cast<unsigned char>(text[++k]);
      if (!IsMarkCode(code) && code != 0x81AC) return false;
    } else if (c != '.' && c != ' ') {
      return false;
    }
  }
  return true;
}

bool IsMiddleDots(std::string_view text) {
  if (text.empty() || text.size() % 2 != 0) return false;
  for (size_t k = 0; k < text.size(); k += 2)
    if (text.substr(k, 2) != kMiddleDot) return false;
  return true;
}

// Marks set full size over a line, each a show of its own: one mark, or
// middle dots over a run of characters.
bool IsFullSizeMarks(std::string_view text) {
  if (IsMiddleDots(text)) return true;
  return text.size() == 2 && platform::IsSjisLead(static_cast<unsigned char>(text[0])) &&
         IsMarkCode(static_cast<unsigned char>(text[0]) << 8 | static_cast<unsigned char>(text[1]));
}

// The Shift_JIS text ends in an ideographic space.
bool EndsBlank(std::string_view text) {
  size_t last = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    last = k;
    if (platform::IsSjisLead(static_cast<unsigned char>(text[k]))) ++k;
  }
  return text.size() >= 2 && text.substr(last) == kIdeographicSpace;
}
}  // namespace

void LineLayout::Reset() {
  column_.Clear();
  start_ = end_ = Vector2();
  previous_.clear();
  lineSize_ = 0;
  along_ = {1, 0};
  up_ = {0, 1};
}

bool LineLayout::IsReadingAbove(const PlacedShow& run, Vector2 point, double size, Vector2 up) const {
  if (size <= 0 || run.size > kReadingScale * size) return false;
  const double rise = Dot(Minus(run.start, point), up);
  return rise > kReadingLowest * size && rise <= kReadingHighest * size;
}

// Emphasis marks set full size (or larger) over a character or beside it in
// vertical writing (LuaTeX-ja's kenten, pxrubrica's and plext's bouten), not
// a line of their own; other marks (a degree sign, dots of an ellipsis) are
// text. A mark may come before its character or after it.
bool LineLayout::IsMarkOver(const PlacedShow& marks, const PlacedShow& base) {
  if (base.size <= 0 || marks.size < kMarkScale * base.size || !IsFullSizeMarks(marks.text)) return false;
  const Vector2 offset = Minus(marks.start, base.start);
  const double rise = Dot(offset, base.up);
  const double along = Dot(offset, base.along);
  const double highest = IsMiddleDots(marks.text) ? kReadingHighest : kMarkHighest;
  return rise > kMarkLowest * base.size && rise <= highest * base.size && along >= -0.5 * base.size &&
         along <= Dot(Minus(base.end, base.start), base.along) + kMarkPastEnd * base.size;
}

bool LineLayout::IsDuplicate(const PlacedShow& show) const {
  return std::fabs(show.start.x - start_.x) <= 1 && std::fabs(show.start.y - start_.y) <= 1 && show.text == previous_;
}

void LineLayout::Show(PlacedShow show) {
  if (StackedColumn::IsGlyph(show)) {
    if (column_.TryAdd(show)) return;
    EndColumn();
    if (column_.TryAdd(show)) return;
  } else {
    EndColumn();
  }
  Lay(std::move(show));
}

void LineLayout::EndColumn() {
  if (column_.Empty()) return;
  if (column_.IsColumn()) PlaceColumn(column_.Pieces());
  else for (const PlacedShow& show : column_.Shows()) Lay(show);
  column_.Clear();
}

void LineLayout::PlaceColumn(const std::vector<ColumnPiece>& pieces) {
  if (held_) {
    Place(*held_);
    held_.reset();
  }
  WriteReading();
  Out("\r\n");
  for (const ColumnPiece& piece : pieces) {
    if (!piece.reading) Out(piece.text);
    else if (ruby_ == 1 || ruby_ == 2) {
      reading_ = piece.text;
      WriteReading();
    }
  }
  // The column is the line the next show is placed against.
  const PlacedShow& last = column_.Shows().back();
  start_ = end_ = last.start;
  previous_.clear();
  lineSize_ = last.size;
  along_ = {-last.up.x, -last.up.y};
  up_ = last.along;
}

void LineLayout::Lay(PlacedShow show) {
  std::optional<PlacedShow> reading;
  if (held_) {
    if (IsReadingAbove(*held_, show.start, show.size, show.up)) reading = std::move(held_);
    else if (!IsMarkOver(*held_, show)) Place(*held_);
    held_.reset();
  }
  if (IsDuplicate(show)) return;
  if (reading) {
    Place(show, &*reading);
    return;
  }
  // A reading above the line, before or after its base text (which may
  // stretch back to the line's start).
  const bool nearLine = Dot(Minus(show.start, end_), along_) <= 2 * lineSize_;
  if (nearLine && IsReadingAbove(show, end_, lineSize_, up_)) {
    AddReading(show);
    return;
  }
  if (lineSize_ > 0 && IsMarkOver(show, PlacedShow{previous_, start_, end_, lineSize_, along_, up_})) return;
  // A small run, or marks that may be set over the next show, starting a line.
  if (StartsLine(show) && (lineSize_ == 0 || show.size <= kReadingScale * lineSize_ || IsFullSizeMarks(show.text))) {
    held_ = std::move(show);
    return;
  }
  Place(show);
}

bool LineLayout::StartsLine(const PlacedShow& show) const {
  return std::fabs(Dot(Minus(show.start, end_), show.up)) > 0.5 * show.size;
}

void LineLayout::Place(const PlacedShow& show, const PlacedShow* reading) {
  const Vector2 gap = Minus(show.start, end_);
  const double across = std::fabs(Dot(gap, show.up));
  const double along = Dot(gap, show.along);
  std::optional<PlacedShow> rest;
  if (StartsLine(show)) {
    WriteReading();
    // A Latin word hyphenated at the end of the line is written whole on it.
    if (const size_t tail = HyphenatedTail(show.text)) {
      out_->pop_back();
      Out(std::string_view(show.text).substr(0, tail));
      rest = show;
      rest->text.erase(0, std::min(rest->text.find_first_not_of(' ', tail), rest->text.size()));
    }
    Out("\r\n");
  } else {
    // A show set back over a blank glyph the line ends in draws over it.
    if (along < -0.5 * show.size && reading_.empty() && endsBlank_) {
      out_->resize(out_->size() - kIdeographicSpace.size());
      endsBlank_ = false;
    }
    if (!reading_.empty() && Dot(show.start, show.along) >= readingEnd_ - 0.5 * readingSize_) WriteReading();
    const bool latinPair = lastLatin_ && !show.text.empty() && IsLatin(static_cast<unsigned char>(show.text[0]));
    if ((across <= kSameBaseline * show.size && along > threshold_ * show.size) ||
        (latinPair && across <= kNearBaseline * show.size && along > kWordSpace * show.size))
      Out(" ");
  }
  start_ = show.start;
  end_ = show.end;
  previous_.assign(show.text, 0, kMaxPrevious);
  lineSize_ = show.size;
  along_ = show.along;
  up_ = show.up;
  if (reading) AddReading(*reading);
  OutBase(rest ? *rest : show);
}

// The length of the lower-case letters starting a line when the text before
// ends in a hyphen after two letters ("Insti-" then "tute of"), else 0.
size_t LineLayout::HyphenatedTail(std::string_view next) const {
  const std::string& out = *out_;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (out.size() < 3 || out.back() != '-' || !letter(out[out.size() - 3])) return 0;
  const char before = out[out.size() - 2];
  if (before < 'a' || before > 'z') return 0;
  size_t tail = 0;
  while (tail < next.size() && next[tail] >= 'a' && next[tail] <= 'z') ++tail;
  return tail;
}

// The base text of a show. When it goes on a character or more past the
// waiting reading, the reading is written after the character under which
// it ends (characters taken as equally wide); otherwise it waits, as the
// next reading may continue it.
void LineLayout::OutBase(const PlacedShow& show) {
  const double from = Dot(show.start, show.along);
  const double to = Dot(show.end, show.along);
  if (reading_.empty() || to <= readingEnd_ + 0.5 * show.size || to <= from) {
    Out(show.text);
    return;
  }
  std::vector<size_t> starts;  // byte offset of each character
  for (size_t k = 0; k < show.text.size(); ++k) {
    starts.push_back(k);
    if (platform::IsSjisLead(static_cast<unsigned char>(show.text[k]))) ++k;
  }
  const double share = std::clamp((readingEnd_ - from) / (to - from), 0.0, 1.0);
  const auto characters = static_cast<size_t>(std::lround(share * static_cast<double>(starts.size())));
  const size_t split = characters < starts.size() ? starts[characters] : show.text.size();
  Out(std::string_view(show.text).substr(0, split));
  WriteReading();
  Out(std::string_view(show.text).substr(split));
}

void LineLayout::AddReading(const PlacedShow& show) {
  if (ruby_ != 1 && ruby_ != 2) return;
  if (IsMarks(show.text)) return;
  const bool overprint = std::fabs(show.start.x - readingStart_.x) <= 1 &&
                         std::fabs(show.start.y - readingStart_.y) <= 1 && show.text == lastReading_;
  readingStart_ = show.start;
  lastReading_ = show.text;
  if (overprint) return;
  // A reading set apart from the waiting one, whose base text is all shown,
  // starts a group of its own.
  const bool apart = Dot(show.start, show.along) > readingEnd_ + 1.2 * readingSize_;
  if (!reading_.empty() && apart && Dot(end_, along_) >= readingEnd_ - 0.5 * readingSize_) WriteReading();
  if (reading_.empty()) readingEnd_ = Dot(show.end, show.along);
  reading_ += show.text;
  readingEnd_ = std::max(readingEnd_, Dot(show.end, show.along));
  readingSize_ = show.size;
}

void LineLayout::WriteReading() {
  if (reading_.empty()) return;
  Out(ruby_ == 1 ? kOpenParenthesis : kOpenDoubleAngle);
  Out(reading_);
  Out(ruby_ == 1 ? kCloseParenthesis : kCloseDoubleAngle);
  reading_.clear();
  lastReading_.clear();
}

void LineLayout::Break(Vector2 start) {
  Flush();
  Out("\r\n");
  end_ = start;
}

void LineLayout::Write(std::string_view text) {
  if (!text.empty()) EndColumn();
  if (held_) {
    Place(*held_);
    held_.reset();
  }
  Out(text);
}

void LineLayout::Flush() {
  EndColumn();
  if (held_) {
    Place(*held_);
    held_.reset();
  }
  WriteReading();
}

void LineLayout::Out(std::string_view bytes) {
  if (bytes.empty() || out_->size() >= limit_) return;
  out_->append(bytes.substr(0, limit_ - out_->size()));
  lastLatin_ = EndsLatin(bytes);
  endsBlank_ = EndsBlank(bytes) && out_->ends_with(kIdeographicSpace);
}

}  // namespace voranaocx::pdf
