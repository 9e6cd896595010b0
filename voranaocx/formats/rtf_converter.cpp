#include "voranaocx/formats/rtf_converter.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/codepage.h"
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

namespace {

constexpr size_t kMaxWordLength = 255;
constexpr size_t kMaxParameterLength = 255;
constexpr uint16_t kMaxFallbackSize = 255;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsPrintable(char c) { return c >= 0x20 && c <= 0x7E; }

// Whether text begins with the control word word (and not a longer one).
bool StartsWithWord(std::string_view text, std::string_view word) {
  return text.substr(0, word.size()) == word && (text.size() == word.size() || !IsLetter(text[word.size()]));
}

// The header's groups hold names and settings, no document text. Text
// before the first paragraph control is text all the same.
bool IsHeaderTable(std::string_view word) {
  static constexpr std::string_view kTables[] = {"fonttbl",   "colortbl",   "stylesheet",        "info",
                                                 "listtable", "revtbl",     "listoverridetable", "rsidtbl",
                                                 "filetbl",   "latentstyles", "themedata",       "generator"};
  return std::find(std::begin(kTables), std::end(kTables), word) != std::end(kTables);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // an invalid digit counts as 0
}

}  // namespace

// Starts from a fresh state, so one object can convert several texts in turn. in_ only refers to
// the caller's bytes, which must stay alive during the call.
std::string CRtfConverter::Convert(std::string_view rtf) {
  *this = CRtfConverter();
  in_ = rtf;
  out_.reserve(rtf.size() / 2);
  CStopSteps stopSteps(16384);
  while (pos_ < in_.size()) {
    stopSteps.Step();
    const char c = in_[pos_];
    if (c == '{') {
      OpenGroup();
    } else if (c == '}') {
      CloseGroup();
    } else if (c == '\\' && pos_ + 1 < in_.size() && in_[pos_ + 1] == '\'') {
      HexEscape();
    } else if (c == '\\' && pos_ + 1 < in_.size() && IsLetter(in_[pos_ + 1])) {
      ControlWord();
    } else if (c == '\\') {
      ControlSymbol();
    } else {
      PlainByte(c);
    }
  }
  FlushUnicode();
  return std::move(out_);
}

void CRtfConverter::OpenGroup() {
  ++pos_;
  ++depth_;
  fallbackLeft_ = 0;
  fallbackSizes_.push_back(fallbackSizes_.back());
  // {\* ...} holds a destination that is no document text, except the
  // footnotes that some writers star as well.
  if (in_.substr(pos_, 2) == "\\*" && !StartsWithWord(in_.substr(pos_ + 2), "\\footnote")) SkipGroup();
}

void CRtfConverter::CloseGroup() {
  ++pos_;
  --depth_;
  fallbackLeft_ = 0;
  // The bottom entry stays even with surplus closing braces, because ControlWord reads back()
  // without a check.
  if (fallbackSizes_.size() > 1) fallbackSizes_.pop_back();
  // A skip begun at depth 2 survives the closing of a nested group (3 to 2) and ends when its own
  // group closes (2 to 1).
  if (depth_ < skipDepth_) skipDepth_ = -1;
}

void CRtfConverter::SkipGroup() {
  // Taking the depth of an inner group instead would end the skip too early, with the outer group
  // still open.
  if (skipDepth_ < 0) skipDepth_ = depth_;
}

bool CRtfConverter::TakeFallback() {
  if (fallbackLeft_ == 0) return false;
  --fallbackLeft_;
  return true;
}

void CRtfConverter::HexEscape() {
  const char hi = pos_ + 2 < in_.size() ? in_[pos_ + 2] : '0';
  const char lo = pos_ + 3 < in_.size() ? in_[pos_ + 3] : '0';
  pos_ += 4;
  // A whole escape counts as one fallback character, although it is four bytes long.
  if (TakeFallback()) return;
  const auto byte = static_cast<unsigned char>(HexValue(hi) * 16 + HexValue(lo));
  if (Writing()) Write(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  // The byte after a lead byte is a trail byte, even if its value could be a lead: in \'83\'83 the
  // first sets the flag and the second clears it.
  afterLeadByte_ = !afterLeadByte_ && platform::IsSjisLead(byte);
}

void CRtfConverter::ControlWord() {
  const size_t wordStart = ++pos_;
  while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
  // Only the part used for comparison is cut at 255 letters; pos_ has already passed the whole
  // word.
  const std::string_view word = in_.substr(wordStart, std::min(pos_ - wordStart, kMaxWordLength));
  const size_t parameterStart = pos_;
  while (pos_ < in_.size() && pos_ - parameterStart < kMaxParameterLength &&
         (std::isdigit(static_cast<unsigned char>(in_[pos_])) || in_[pos_] == '-')) {
    ++pos_;
  }
  int parameter = 0;
  const bool hasParameter =
      std::from_chars(in_.data() + parameterStart, in_.data() + pos_, parameter).ec == std::errc();
  // The blank that ends a control word belongs to the word.
  if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;

  if (word == "par" || word == "line" || word == "row") {
    if (Writing()) Write("\r\n");
  } else if (word == "tab" || word == "cell") {
    if (Writing()) Write("\t");
  } else if (word == "pict" || word == "object" || word == "fldinst" || IsHeaderTable(word)) {
    SkipGroup();
  } else if (word == "u" && hasParameter) {
    // Values above 32767 are written as negative numbers and wrap back here: -10179 becomes
    // 0xD83D, half of a surrogate pair, which waits in unicode_ for its other half.
    if (Writing()) unicode_ += static_cast<char16_t>(static_cast<uint16_t>(parameter));
    fallbackLeft_ = fallbackSizes_.back();
  } else if (word == "uc" && hasParameter) {
    fallbackSizes_.back() = static_cast<uint16_t>(std::clamp(parameter, 0, int{kMaxFallbackSize}));
  } else if (word == "bin" && hasParameter) {
    // Raw bytes follow; none of them is markup.
    pos_ += std::min(static_cast<size_t>(std::max(parameter, 0)), in_.size() - pos_);
  } else if (word == "sn" || word == "sv") {
    while (pos_ < in_.size() && std::isalnum(static_cast<unsigned char>(in_[pos_]))) ++pos_;
  } else if (word == "pntxta" || word == "pntxtb") {
    // Stops at the brace, not after it, so that CloseGroup still sees it and the depth stays
    // right.
    pos_ = std::min(in_.find('}', pos_), in_.size());
  }
}

void CRtfConverter::ControlSymbol() {
  const char c = pos_ + 1 < in_.size() ? in_[pos_ + 1] : '\0';
  pos_ += 2;
  if (TakeFallback()) return;
  // After a lead byte, "\\", "\{" and "\}" are the trail byte of a character.
  if (afterLeadByte_ && Writing() && IsPrintable(c) && c != '-') {
    Write(std::string_view(&c, 1));
    afterLeadByte_ = false;
  }
}

void CRtfConverter::PlainByte(char c) {
  ++pos_;
  if (c == '\r' || c == '\n') return;  // raw line ends are no text, nor a fallback
  if (TakeFallback()) return;
  if (Writing() && IsPrintable(c)) Write(std::string_view(&c, 1));
}

void CRtfConverter::Write(std::string_view bytes) {
  FlushUnicode();
  out_ += bytes;
}

void CRtfConverter::FlushUnicode() {
  if (unicode_.empty()) return;
  Utf16ToSjis(unicode_, out_);
  unicode_.clear();
}

}  // namespace voranaocx
