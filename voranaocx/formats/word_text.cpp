#include "voranaocx/formats/word_text.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "voranaocx/engine/message_pump.h"

namespace voranaocx {

namespace {

constexpr char kCellEnd = 0x07;
constexpr char kLineBreak = 0x0B;
constexpr char kParagraphEnd = 0x0D;
constexpr char kFieldBegin = 0x13;
constexpr char kFieldSeparator = 0x14;
constexpr char kFieldEnd = 0x15;
constexpr size_t kMaxFieldText = 1023;

// One field, from just after its 0x13 to its first 0x15: what it shows.
class FieldReader {
 public:
  FieldReader(std::string_view text, size_t begin)
      : text_(text), pos_(begin), end_(std::min(text.find(kFieldEnd, begin), text.size())) {}

  // The field's text; next is where ordinary text resumes.
  std::string Read(size_t& next) {
    while (pos_ < end_) {
      if (!TryPatterns()) ++pos_;
    }
    next = end_ < text_.size() ? end_ + 1 : end_;
    return out_.substr(0, kMaxFieldText);
  }

 private:
  bool Matches(std::string_view word) const {
    if (end_ - pos_ < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
      if (std::toupper(static_cast<unsigned char>(text_[pos_ + k])) != word[k]) return false;
    }
    return true;
  }
  // Position of the first of chars at or after from, or the field's end.
  size_t Find(std::string_view chars, size_t from) const {
    size_t at = text_.substr(0, end_).find_first_of(chars, std::min(from, end_));
    return at == std::string_view::npos ? end_ : at;
  }
  std::string_view Between(size_t from, size_t to) const {
    from = std::min(from, end_);
    return text_.substr(from, std::max(to, from) - from);
  }

  bool TryPatterns() {
    if (Matches("HYPERLINK")) {
      Result(Find(std::string_view(&kFieldSeparator, 1), pos_));
    } else if (Matches("MERGEFIELD")) {
      size_t at = Find(std::string_view("\x14\n", 2), pos_);
      size_t stop = Find("\n", at + 1);
      out_ += Between(at + 1, stop);
      pos_ = stop;
    } else if (Matches("\\AC(")) {
      size_t from = Find(",", pos_) + 1;
      size_t close = Find(")", from);
      Parenthesised(Between(from, close));
      pos_ = close + 1;
    } else if (Matches("\\X(")) {
      size_t from = pos_ + 3;
      size_t close = Find(")", from);
      Parenthesised(Between(from, close));
      pos_ = close + 1;
    } else if (Matches("\\AD(") || Matches("\\AL(") || Matches("\\O(")) {
      // \o\ad(\s\up 9(reading),base): the base, then the reading in parentheses.
      size_t argument = Find("(", Find("(", pos_) + 1);
      size_t comma = Find(",", argument);
      size_t close = Find(")", comma + 1);
      out_ += Between(comma + 1, close);
      out_ += Between(argument, comma);
      pos_ = close + 1;
    } else {
      return false;
    }
    return true;
  }

  // The result after the separator at, up to the field's end. A field nested
  // in it shows its own result; its code is left out.
  void Result(size_t at) {
    for (size_t k = at + 1; k < end_; ++k) {
      const char c = text_[k];
      if (c == kFieldBegin) {
        k = Find(std::string_view(&kFieldSeparator, 1), k);
      } else if (c == '\t' || c == kCellEnd) {
        out_ += '\t';
      } else if (static_cast<unsigned char>(c) >= 0x20) {
        out_ += c;
      }
    }
    pos_ = end_;
  }
  void Parenthesised(std::string_view inner) {
    out_ += '(';
    out_ += inner;
    out_ += ')';
  }

  std::string_view text_;
  size_t pos_;
  size_t end_;
  std::string out_;
};

}  // namespace

std::string PostProcessWordText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  size_t k = 0;
  CStopSteps stopSteps(16384);
  while (k < text.size()) {
    stopSteps.Step();
    // Ordinary characters go over as one run, up to the next control character.
    const size_t run = k;
    while (k < text.size() && static_cast<unsigned char>(text[k]) >= 0x20) ++k;
    out.append(text, run, k - run);
    if (k == text.size()) break;
    const char c = text[k];
    if (c == kFieldBegin) {
      out += FieldReader(text, k + 1).Read(k);
      continue;
    }
    if (c == kCellEnd || c == '\t') {
      out += '\t';
    } else if (c == kLineBreak || c == kParagraphEnd) {
      out += "\r\n";
    }
    ++k;
  }
  return out;
}

}  // namespace voranaocx
