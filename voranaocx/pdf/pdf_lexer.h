// Tokens of PDF syntax over a byte range: white space and comments skipped,
// numbers, names, strings, delimiters and keywords. Never reads outside the
// range; every call to Next consumes at least one byte or reports the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace voranaocx::pdf {

enum class TokenKind : uint8_t {
  kEnd,
  kNumber,
  kName,        // text without the "/"
  kString,      // literal string: text between the parentheses, escapes undone by DecodeLiteral
  kHexString,   // text between the angle brackets
  kArrayOpen,
  kArrayClose,
  kDictOpen,
  kDictClose,
  kKeyword,     // any other run of regular characters ("obj", "R", "true", operators)
  kDelimiter,   // a stray ")", ">", "{" or "}"
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string_view text;
  double number = 0;
  bool integer = false;
};

constexpr bool IsPdfWhite(unsigned char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
constexpr bool IsPdfDelimiter(unsigned char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
         c == '/' || c == '%';
}
constexpr bool IsPdfRegular(unsigned char c) { return !IsPdfWhite(c) && !IsPdfDelimiter(c); }

class Lexer {
 public:
  explicit Lexer(std::string_view data, size_t pos = 0) : data_(data), pos_(pos < data.size() ? pos : data.size()) {}

  Token Next();
  // The token Next would return, without consuming it.
  Token Peek() const;
  void SkipWhiteAndComments();
  size_t Pos() const { return pos_; }
  void Seek(size_t pos) { pos_ = pos < data_.size() ? pos : data_.size(); }
  bool AtEnd() const { return pos_ >= data_.size(); }
  std::string_view Data() const { return data_; }

 private:
  Token Number();
  Token LiteralString();
  Token HexString();

  std::string_view data_;
  size_t pos_;
};

// Literal string contents (between the parentheses) with the escapes undone.
void DecodeLiteral(std::string_view raw, std::string& out);
// Hexadecimal string contents: pairs of digits, anything else skipped, an odd
// last digit padded with 0.
void DecodeHex(std::string_view raw, std::string& out);
// The position of the first needle at or after from, or npos.
size_t FindFrom(std::string_view data, std::string_view needle, size_t from);

}  // namespace voranaocx::pdf
