#include "kelpra/keywords/pattern_compiler.h"

#include <new>

#include "kelpra/keywords/char_forms.h"
#include "platform/codepage.h"

namespace {

constexpr unsigned char kTab = 0x09;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kCr = 0x0D;

// A unit of the first pass: one byte of the keyword, or a wildcard or the
// line-break escape.
struct CByteUnit {
  uint16_t mark = 0;
  unsigned char byte = 0;
  // The lead byte of a double-byte character whose second byte is the next unit.
  bool leadOfPair = false;
};

bool IsWildcardSymbol(const CCompileOptions& options, unsigned char b) {
  return b == options.anyOneChar || b == options.anyString;
}

// Where a character code lives in a form: first byte low.
constexpr uint16_t FormOf(uint16_t code) {
  return code < 0x100 ? code : static_cast<uint16_t>((code >> 8) | ((code & 0xFF) << 8));
}

class CCompiler {
 public:
  CCompiler(const CCompileOptions& options, const CDString& text) : options_(options), text_(text) {}

  std::vector<CByteUnit> SplitIntoByteUnits();

 private:
  // Whether the character at `at`, two bytes when pair, is one the method skips.
  bool Ignored(size_t at, bool pair) const;
  bool OnlyWildcards() const;
  size_t AddEscaped(size_t at, std::vector<CByteUnit>& units) const;
  void AddPair(size_t at, std::vector<CByteUnit>& units) const {
    units.push_back({0, text_[at], true});
    units.push_back({0, text_[at + 1], false});
  }

  const CCompileOptions& options_;
  const CDString& text_;
};

bool CCompiler::OnlyWildcards() const {
  for (size_t i = 0; i < text_.size(); ++i) {
    if (!IsWildcardSymbol(options_, text_[i])) return false;
  }
  return true;
}

bool CCompiler::Ignored(size_t at, bool pair) const {
  if (options_.ignorables == nullptr) return false;
  auto text = reinterpret_cast<const unsigned char*>(text_.data());
  size_t last = pair ? at + 1 : at;
  return options_.ignorables->Skippable(text, static_cast<ptrdiff_t>(last), text[last]) == (pair ? 2 : 1);
}

std::vector<CByteUnit> CCompiler::SplitIntoByteUnits() {
  // A piece of nothing but wildcards would match anything; its symbols are
  // taken as plain bytes instead.
  bool symbolsActive = options_.expressionMode && !OnlyWildcards();
  std::vector<CByteUnit> units;
  units.reserve(text_.size());
  size_t i = 0;
  while (i < text_.size()) {
    unsigned char b = text_[i];
    if (options_.japanese && platform::IsSjisLead(b) && i + 1 < text_.size()) {
      if (!Ignored(i, true)) AddPair(i, units);
      i += 2;
    } else if (Ignored(i, false)) {
      ++i;
    } else if (symbolsActive && b == options_.anyOneChar) {
      units.push_back({static_cast<uint16_t>(CGrepPattern::kMarkAnyOneChar | b), b, false});
      ++i;
    } else if (symbolsActive && b == options_.anyString) {
      units.push_back({static_cast<uint16_t>(CGrepPattern::kMarkAnyString | b), b, false});
      ++i;
    } else if (symbolsActive && b == options_.escape) {
      i = AddEscaped(i + 1, units);
    } else {
      units.push_back({0, b, false});
      ++i;
    }
  }
  return units;
}

int DigitValue(unsigned char b, int base) {
  int value = b >= '0' && b <= '9' ? b - '0' : b >= 'a' && b <= 'f' ? b - 'a' + 10 : b >= 'A' && b <= 'F' ? b - 'A' + 10 : 99;
  return value < base ? value : -1;
}

// The text after an escape symbol at `at`; returns where the walk goes on.
size_t CCompiler::AddEscaped(size_t at, std::vector<CByteUnit>& units) const {
  auto plain = [&units](unsigned char b) { units.push_back({0, b, false}); };
  if (at >= text_.size()) {
    plain(static_cast<unsigned char>(options_.escape));
    return at;
  }
  unsigned char b = text_[at];
  if (options_.japanese && platform::IsSjisLead(b) && at + 1 < text_.size()) {
    AddPair(at, units);
    return at + 2;
  }
  if (b == 't') {
    plain(kTab);
    return at + 1;
  }
  if (b == 'n') {
    units.push_back({CGrepPattern::kMarkLineBreak, kLf, false});
    return at + 1;
  }
  int base = 10, maxDigits = 3;
  size_t digits = at;
  if (b == 'x' || b == 'X') {
    base = 16, maxDigits = 2, digits = at + 1;
  } else if (b == 'o' || b == 'O') {
    base = 8, maxDigits = 3, digits = at + 1;
  }
  int value = 0, count = 0;
  while (count < maxDigits && digits + count < text_.size() && DigitValue(text_[digits + count], base) >= 0) {
    value = value * base + DigitValue(text_[digits + count], base);
    ++count;
  }
  if (count > 0) {
    // Under code page 932 the OEM-to-ANSI conversion keeps every byte.
    plain(static_cast<unsigned char>(value % 256));
    return digits + count;
  }
  if (digits == at) {
    plain(b);  // any other byte, the three symbols included
    return at + 1;
  }
  // A base letter without a digit: the byte after it as written.
  if (digits >= text_.size()) {
    plain(static_cast<unsigned char>(options_.escape));
    return at;
  }
  plain(text_[digits]);
  return digits + 1;
}

// Writes the first-pass units as they are: row 0 the byte, row 1 the other
// case when case is ignored.
void FillOrdinary(CGrepPattern& pattern, const std::vector<CByteUnit>& units, const CCompileOptions& options) {
  for (size_t i = 0; i < units.size(); ++i) {
    const CByteUnit& unit = units[i];
    int u = static_cast<int>(i);
    pattern.marks[i] = unit.mark;
    if (pattern.IsWildcard(u)) continue;
    if (pattern.IsLineBreak(u)) {
      pattern.Form(0, u) = kLf;
      pattern.Form(1, u) = kCr;
      continue;
    }
    pattern.Form(0, u) = unit.byte;
    if (!options.ignoreCase) continue;
    bool trailOfPair = i > 0 && units[i - 1].leadOfPair;
    if (unit.leadOfPair) {
      // The other-case form of a double-byte character, one byte per unit.
      uint16_t other = charforms::OtherCaseDouble(static_cast<uint16_t>(unit.byte << 8 | units[i + 1].byte));
      pattern.Form(1, u) = other >> 8;
      pattern.Form(1, u + 1) = other & 0xFF;
    } else if (!trailOfPair) {
      pattern.Form(1, u) = charforms::OtherCase(unit.byte);
    }
  }
  pattern.unitCount = static_cast<int>(units.size());
}

// Re-codes the first-pass units into character units with their half-width
// and full-width forms.
class CFolder {
 public:
  CFolder(CGrepPattern& pattern, const CCompileOptions& options) : pattern_(pattern), options_(options) {}

  void Fill(const std::vector<CByteUnit>& units) {
    for (size_t i = 0; i < units.size(); ++i) {
      const CByteUnit& unit = units[i];
      if (unit.mark != 0) {
        int u = NewUnit(unit.mark);
        if (pattern_.IsLineBreak(u)) pattern_.Form(0, u) = kCr;
      } else if (unit.leadOfPair) {
        AddDouble(static_cast<uint16_t>(unit.byte << 8 | units[i + 1].byte));
        ++i;
      } else if (!JoinMark(unit.byte)) {
        AddSingle(unit.byte);
      }
    }
  }

 private:
  int NewUnit(uint16_t mark = 0) {
    int u = pattern_.unitCount++;
    pattern_.marks[u] = mark;
    return u;
  }

  void AddLetter(unsigned char letter) {
    int u = NewUnit();
    pattern_.Form(0, u) = letter;
    pattern_.Form(1, u) = FormOf(charforms::FullWidthOf(letter));
    if (!options_.ignoreCase) return;
    unsigned char other = charforms::OtherCase(letter);
    pattern_.Form(2, u) = other;
    pattern_.Form(3, u) = FormOf(charforms::FullWidthOf(other));
  }

  void AddSingle(unsigned char b) {
    if (charforms::IsAsciiLetter(b)) return AddLetter(b);
    int u = NewUnit();
    pattern_.Form(0, u) = b;
    pattern_.Form(1, u) = FormOf(charforms::FullWidthOf(b));
  }

  void AddDouble(uint16_t code) {
    uint16_t half = charforms::HalfWidthOf(code);
    if (charforms::IsFullWidthLetter(code)) return AddLetter(static_cast<unsigned char>(half));
    int u = NewUnit();
    pattern_.Form(0, u) = FormOf(half != 0 ? half : code);
    if (half != 0) {
      pattern_.Form(1, u) = FormOf(code);
    } else if (options_.ignoreCase && charforms::OtherCaseDouble(code) != code) {
      pattern_.Form(1, u) = FormOf(charforms::OtherCaseDouble(code));
    }
  }

  // ﾞ or ﾟ after a kana that takes it turns that kana's unit into the
  // half-width pair of the voiced kana.
  bool JoinMark(unsigned char mark) {
    if (pattern_.unitCount == 0) return false;
    int previous = pattern_.unitCount - 1;
    uint16_t kana = pattern_.Form(0, previous);
    if (pattern_.marks[previous] != 0 || IsTwoByteForm(kana) ||
        !charforms::TakesMark(static_cast<unsigned char>(kana), mark)) {
      return false;
    }
    uint16_t pair = static_cast<uint16_t>(kana << 8 | mark);
    pattern_.Form(0, previous) = FormOf(pair);
    pattern_.Form(1, previous) = FormOf(charforms::FullWidthOfPair(pair));
    return true;
  }

  CGrepPattern& pattern_;
  const CCompileOptions& options_;
};

void RecordWildcardsAndTail(CGrepPattern& pattern) {
  pattern.lastWildcard = -1;
  for (int u = 0; u < pattern.unitCount; ++u) {
    if (pattern.IsWildcard(u)) pattern.lastWildcard = u;
  }
  pattern.tailLength = 0;
  for (int u = pattern.lastWildcard + 1; u < pattern.unitCount; ++u) {
    pattern.tailLength += pattern.rowCount == CGrepPattern::kFoldingRows ? FormWidth(pattern.Form(0, u)) : 1;
  }
}

void StripWildcards(CDString& text, const CCompileOptions& options, bool stripLeading, bool stripTrailing) {
  size_t begin = 0, end = text.size();
  if (stripLeading) {
    while (begin < end && IsWildcardSymbol(options, text[begin])) ++begin;
  }
  if (stripTrailing) {
    while (end > begin && IsWildcardSymbol(options, text[end - 1])) {
      size_t last = end - 1;
      if (options.japanese && text.IsTrailByte(last)) break;
      if (last > 0 && text[last - 1] == options.escape) break;
      end = last;
    }
  }
  if (begin == end) return;  // nothing would be left: keep the text whole
  text = text.view().substr(begin, end - begin);
}

}  // namespace

int CompilePattern(CGrepPattern& pattern, const CCompileOptions& options, bool stripLeading, bool stripTrailing) {
  try {
    if (options.expressionMode) StripWildcards(pattern.text, options, stripLeading, stripTrailing);
    pattern.textLength = static_cast<int>(pattern.text.size());
    pattern.rowCount = options.widthFolding ? CGrepPattern::kFoldingRows : CGrepPattern::kOrdinaryRows;
    pattern.marks.assign(pattern.text.size() + 1, 0);
    pattern.rows.assign(pattern.text.size() * pattern.rowCount, 0);
    pattern.unitCount = 0;

    std::vector<CByteUnit> units = CCompiler(options, pattern.text).SplitIntoByteUnits();
    if (units.empty() && options.ignorables != nullptr) {
      // A keyword of nothing but ignored characters is searched as written.
      CCompileOptions asWritten = options;
      asWritten.ignorables = nullptr;
      units = CCompiler(asWritten, pattern.text).SplitIntoByteUnits();
    }
    if (options.widthFolding) {
      CFolder(pattern, options).Fill(units);
    } else {
      FillOrdinary(pattern, units, options);
    }
    RecordWildcardsAndTail(pattern);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
