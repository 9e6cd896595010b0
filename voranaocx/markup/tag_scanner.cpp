/*
 * Cuts markup into tokens in one forward pass, with pos_ as the shared read position. Next skips
 * comments, returns text runs itself and hands a tag to ReadTag, which reads the name and lets
 * ReadAttributes run to the tag's end. Token fields are views into the markup, so the markup must
 * outlive them. Broken markup raises no error: an unclosed construct runs to the end of the input.
 */
#include "voranaocx/markup/tag_scanner.h"

#include <algorithm>
#include <cctype>

namespace voranaocx {

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The cast matters because tolower is undefined for negative values, which bytes from 0x80 up have
// where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

bool MarkupToken::NameStartsWith(std::string_view prefix) const { return StartsWithNoCase(name, prefix); }

bool CTagScanner::OpensTag(size_t at) const {
  // A "<" as the very last character is text, and so is the one in "a < b"; ReadTag relies on a
  // character following.
  if (at + 1 >= markup_.size()) return false;
  char next = markup_[at + 1];
  return IsAsciiLetter(next) || next == '/' || next == '!' || next == '?' || next == '_' || next == ':';
}

bool CTagScanner::Next(MarkupToken& token) {
  stopSteps_.Step();
  while (pos_ < markup_.size()) {
    if (markup_[pos_] == '<' && OpensTag(pos_)) {
      if (markup_.compare(pos_, 4, "<!--") == 0) {
        // The search starts behind "<!--", so the dashes of the opening cannot also close the
        // comment.
        size_t end = markup_.find("-->", pos_ + 4);
        pos_ = end == std::string_view::npos ? markup_.size() : end + 3;
        continue;
      }
      ReadTag(token);
      return true;
    }
    // A text run up to the next "<" that opens a tag.
    size_t start = pos_;
    size_t end = pos_;
    // The first character is taken without a test, since it is already known to open no tag; this
    // also guarantees progress.
    do {
      end = markup_.find('<', end + 1);
    } while (end != std::string_view::npos && !OpensTag(end));
    if (end == std::string_view::npos) end = markup_.size();
    pos_ = end;
    size_t first = start;
    if (whiteSpace_ == WhiteSpace::kTrim) {
      while (first < end && IsSpace(markup_[first])) ++first;
      if (first == end) continue;
      // Looks just at the character before the text: "\n x" gives " x", but " \nx" gives "x".
      if (first > start && markup_[first - 1] == ' ') --first;
    }
    token = MarkupToken();
    token.kind = MarkupToken::Kind::kText;
    token.text = markup_.substr(first, end - first);
    return true;
  }
  return false;
}

void CTagScanner::ReadTag(MarkupToken& token) {
  token = MarkupToken();
  ++pos_;  // "<"
  token.kind = MarkupToken::Kind::kStartTag;
  if (markup_[pos_] == '/') {
    token.kind = MarkupToken::Kind::kEndTag;
    ++pos_;
  }
  size_t nameStart = pos_;
  while (pos_ < markup_.size() && !IsSpace(markup_[pos_]) && markup_[pos_] != '/' && markup_[pos_] != '>') ++pos_;
  // A leading "!" or "?" stays in the name, as in "!DOCTYPE" or "?xml", and such tags count as
  // start tags.
  token.name = markup_.substr(nameStart, pos_ - nameStart);
  ReadAttributes(token);
}

void CTagScanner::ReadAttributes(MarkupToken& token) {
  const size_t n = markup_.size();
  while (pos_ < n) {
    char c = markup_[pos_];
    if (c == '>') {
      ++pos_;
      return;
    }
    if (c == '/' && pos_ + 1 < n && markup_[pos_ + 1] == '>') {
      if (token.kind == MarkupToken::Kind::kStartTag) token.kind = MarkupToken::Kind::kEmptyElement;
      pos_ += 2;
      return;
    }
    // Skipping stray separators here ensures that the name read below has at least one character,
    // so the loop cannot stall.
    if (IsSpace(c) || c == '/' || c == ',' || c == '=' || c == '"' || c == '\'') {
      ++pos_;
      continue;
    }
    size_t nameStart = pos_;
    while (pos_ < n && !IsSpace(markup_[pos_]) && markup_[pos_] != '=' && markup_[pos_] != '/' && markup_[pos_] != '>')
      ++pos_;
    MarkupAttribute attribute{markup_.substr(nameStart, pos_ - nameStart), {}};
    if (pos_ < n && markup_[pos_] == '=') {
      ++pos_;
      char quote = pos_ < n ? markup_[pos_] : '\0';
      if (quote == '"' || quote == '\'') {
        size_t close = markup_.find(quote, pos_ + 1);
        if (close == std::string_view::npos) close = n;
        attribute.value = markup_.substr(pos_ + 1, close - pos_ - 1);
        // With no closing quote the value runs to the end, and min keeps pos_ from passing it.
        pos_ = std::min(close + 1, n);
      } else {
        size_t valueStart = pos_;
        while (pos_ < n && !IsSpace(markup_[pos_]) && markup_[pos_] != ',' && markup_[pos_] != '/' &&
               markup_[pos_] != '>')
          ++pos_;
        attribute.value = markup_.substr(valueStart, pos_ - valueStart);
      }
    }
    // Attributes past the limit are still read, to find the tag's end, but dropped.
    if (token.attributeCount < MarkupToken::kMaxAttributes) token.attributes[token.attributeCount++] = attribute;
  }
}

void CTagScanner::SkipRawTextUntil(std::string_view endName) {
  for (size_t at = markup_.find("</", pos_); at != std::string_view::npos; at = markup_.find("</", at + 2)) {
    if (StartsWithNoCase(markup_.substr(at + 2), endName)) {
      // Stops on the "<", so the following Next returns the end tag itself.
      pos_ = at;
      return;
    }
  }
  pos_ = markup_.size();
}

}  // namespace voranaocx
