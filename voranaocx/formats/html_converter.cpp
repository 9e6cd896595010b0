#include "voranaocx/formats/html_converter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "voranaocx/markup/text_run.h"

namespace voranaocx {

namespace {
// Shift_JIS marks written by the converter.
constexpr std::string_view kMiddleDot = "\x81\x45";       // ・
constexpr std::string_view kOpenParen = "\x81\x69";       // （
constexpr std::string_view kCloseParen = "\x81\x6A";      // ）
constexpr std::string_view kOpenDoubleAngle = "\x81\x73";  // 《
constexpr std::string_view kCloseDoubleAngle = "\x81\x74";  // 》
constexpr std::string_view kBar = "\x81\x62";             // ｜

enum CharacterClass { kSpace, kKatakana, kAlphanumeric, kHiragana, kKanji, kPunctuation, kBracket, kBlank,
                      kOtherDouble, kOtherSingle };

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// An XML document (not XHTML, which has its <html>) gives each text run a
// line of its own; any other markup, a page fragment too, is read as a page.
bool StartsAsXml(std::string_view markup) {
  const size_t first = markup.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && markup.substr(first).starts_with("<?xml");
}

bool StartsWithAny(const MarkupToken& tag, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return tag.NameStartsWith(p); });
}

bool IsHeading(const MarkupToken& tag) { return StartsWithAny(tag, {"H1", "H2", "H3", "H4", "H5", "H6"}); }

int StartAttribute(const MarkupToken& tag) {
  for (size_t i = 0; i < std::min<size_t>(2, tag.attributeCount); ++i)
    if (StartsWithNoCase(tag.attributes[i].name, "start") && tag.attributes[i].name.size() == 5)
      return std::atoi(std::string(tag.attributes[i].value).c_str());
  return 1;
}
}  // namespace

int RubyCharacterClass(uint16_t c) {
  if (c == 0x8140) return kSpace;
  if (c == 0x8145 || c == 0x815B || (c >= 0x8340 && c <= 0x8396)) return kKatakana;
  if ((c >= 0x824F && c <= 0x8258) || (c >= 0x8260 && c <= 0x8279) || (c >= 0x8281 && c <= 0x829A)) return kAlphanumeric;
  if (c < 0x80 && (std::isalnum(c) || c == '_')) return kAlphanumeric;
  if (c >= 0x829F && c <= 0x82F1) return kHiragana;
  if ((c >= 0x889F && c <= 0x9FFC) || (c >= 0xE040 && c <= 0xEFFC) || c == 0x8158) return kKanji;
  if (c >= 0x8141 && c <= 0x8144) return kPunctuation;
  if (c >= 0x8169 && c <= 0x817A) return kBracket;
  if (c == ' ') return kBlank;
  return c >= 0x100 ? kOtherDouble : kOtherSingle;
}

void CHtmlConverter::LineEnd() {
  blankPending_ = lineEndPending_ = false;
  if (inBody_ || inTitle_) out_ += "\r\n";
}

void CHtmlConverter::PutPendingBlank(std::string_view words) {
  if (!blankPending_) return;
  // A line end between two double-byte characters joins them, as a browser
  // shows Japanese text that the page wraps (a blank would split words).
  const bool joins = lineEndPending_ && lastWide_ && FirstCharacter(words) >= 0x100;
  blankPending_ = lineEndPending_ = false;
  if (joins || out_.empty()) return;
  const char end = out_.back();
  if (end != ' ' && end != '\t' && end != '\n') out_ += ' ';
}

void CHtmlConverter::Push(int block) {
  if (stack_.size() < kMaxStack) stack_.push_back(block);
}

int CHtmlConverter::Pop() {
  if (stack_.size() <= 1) return kNormal;  // unbalanced end tags are tolerated
  int top = stack_.back();
  stack_.pop_back();
  return top;
}

std::string CHtmlConverter::Convert(std::string_view markup) {
  const size_t limit = markup.size() + 1024;
  lineBreakAfterText_ = StartsAsXml(markup);
  CTagScanner scanner(markup, CTagScanner::WhiteSpace::kKeep);
  MarkupToken token;
  while (out_.size() < limit && scanner.Next(token)) {
    switch (token.kind) {
      case MarkupToken::Kind::kStartTag:
      case MarkupToken::Kind::kEmptyElement:
        StartTag(token, scanner);
        break;
      case MarkupToken::Kind::kEndTag:
        EndTag(token);
        break;
      case MarkupToken::Kind::kText:
        Text(token.text);
        break;
    }
  }
  if (out_.size() > limit) out_.resize(limit);
  return std::move(out_);
}

void CHtmlConverter::StartTag(const MarkupToken& tag, CTagScanner& scanner) {
  if (StartsWithAny(tag, {"BODY", "FRONT"})) {
    inBody_ = true;
  } else if (tag.NameStartsWith("HTML")) {
    inBody_ = false;
    lineBreakAfterText_ = false;
  } else if (StartsWithAny(tag, {"SCRIPT", "STYLE"})) {
    // Style sheets are no more text than scripts are.
    if (tag.kind == MarkupToken::Kind::kStartTag) {
      inScript_ = true;
      scanner.SkipRawTextUntil(tag.NameStartsWith("SCRIPT") ? "script" : "style");
    }
  } else if (tag.NameStartsWith("TITLE") && tag.name.size() == 5) {
    // The title is the first thing a page says about itself, head or not.
    LineEnd();
    inTitle_ = tag.kind == MarkupToken::Kind::kStartTag;
  } else if (IsHeading(tag) || StartsWithAny(tag, {"DT", "DD", "BLOCKQUOTE", "BR", "TITLE"})) {
    LineEnd();
  } else if (tag.NameStartsWith("PRE")) {
    Push(kPreformatted);
  } else if (StartsWithAny(tag, {"RB", "RT", "RP"})) {
    if (inBody_) RubyStart(tag);
  } else if (tag.NameStartsWith("UL")) {
    Push(kBulleted);
    listDepth_ = std::min(listDepth_ + 1, kMaxListDepth);
  } else if (tag.NameStartsWith("OL")) {
    Push(kNumbered);
    listDepth_ = std::min(listDepth_ + 1, kMaxListDepth);
    counters_[listDepth_] = StartAttribute(tag);
  } else if (tag.NameStartsWith("LI")) {
    if (inBody_) ListItem();
  }
}

void CHtmlConverter::EndTag(const MarkupToken& tag) {
  if (StartsWithAny(tag, {"BODY", "FRONT"})) {
    inBody_ = false;
    inScript_ = false;
  } else if (StartsWithAny(tag, {"SCRIPT", "STYLE"})) {
    inScript_ = false;
  } else if (tag.NameStartsWith("PRE")) {
    Pop();
  } else if (tag.NameStartsWith("TITLE") && tag.name.size() == 5) {
    if (inTitle_) LineEnd();
    inTitle_ = false;
  } else if (IsHeading(tag) || StartsWithAny(tag, {"DIV", "TABLE", "P", "TR", "BLOCKQUOTE", "TITLE"})) {
    LineEnd();
  } else if (StartsWithAny(tag, {"TD", "TH"})) {
    blankPending_ = lineEndPending_ = false;
    if (inBody_) out_ += '\t';
  } else if (StartsWithAny(tag, {"RT", "RP"})) {
    RubyEnd(tag);
  } else if (StartsWithAny(tag, {"UL", "OL"})) {
    int wanted = tag.NameStartsWith("UL") ? kBulleted : kNumbered;
    if (Pop() == wanted && listDepth_ > 0 && --listDepth_ == 0) LineEnd();
  }
}

void CHtmlConverter::ListItem() {
  blankPending_ = lineEndPending_ = false;
  out_ += "\r\n";
  out_.append(2 * static_cast<size_t>(listDepth_), ' ');
  bool odd = listDepth_ % 2 == 1;
  if (Top() == kNumbered) {
    out_ += std::to_string(counters_[listDepth_]++);
    out_ += odd ? ". " : ") ";
  } else if (Top() == kBulleted) {
    out_ += odd ? kMiddleDot : "- ";
  }
}

void CHtmlConverter::RubyStart(const MarkupToken& tag) {
  if (tag.NameStartsWith("RP")) {
    suppressed_ = true;
  } else if (tag.NameStartsWith("RB")) {
    barPending_ = ruby_ == 2;
  } else if (ruby_ == 1) {
    out_ += kOpenParen;
  } else if (ruby_ == 2) {
    out_ += kOpenDoubleAngle;
  } else {
    suppressed_ = true;
  }
}

void CHtmlConverter::RubyEnd(const MarkupToken& tag) {
  if (tag.NameStartsWith("RP") || (ruby_ != 1 && ruby_ != 2)) {
    suppressed_ = false;
  } else if (inBody_) {
    out_ += ruby_ == 1 ? kCloseParen : kCloseDoubleAngle;
  }
}

void CHtmlConverter::Text(std::string_view run) {
  if (!(inBody_ || inTitle_) || inScript_ || suppressed_) return;
  bool words = false;
  if (Top() == kPreformatted) {
    Words(run, true);
    words = true;
  } else {
    // Each stretch of white space shows as at most one blank.
    size_t i = 0;
    while (i < run.size()) {
      size_t end = i;
      while (end < run.size() && !IsWhiteSpace(run[end])) ++end;
      if (end > i) Words(run.substr(i, end - i), false);
      words = words || end > i;
      for (i = end; i < run.size() && IsWhiteSpace(run[i]); ++i) {
        blankPending_ = true;
        lineEndPending_ = lineEndPending_ || IsLineEnd(run[i]);
      }
    }
  }
  if (lineBreakAfterText_ && words) LineEnd();
}

void CHtmlConverter::Words(std::string_view words, bool preformatted) {
  PutPendingBlank(words);
  size_t start = out_.size();
  uint16_t last = AppendTextRun(words, out_, preformatted);
  if (barPending_) {
    barPending_ = false;
    if (out_.size() > start &&
        RubyCharacterClass(FirstCharacter(std::string_view(out_).substr(start))) == lastClass_)
      out_.insert(start, kBar);
  }
  if (last != 0) {
    lastClass_ = RubyCharacterClass(last);
    lastWide_ = last >= 0x100;
  }
}

}  // namespace voranaocx
