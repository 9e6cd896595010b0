/*
 * Splits a PDF byte range into tokens and undoes the two string encodings. Next skips white space
 * and comments, chooses a branch by the first byte, and leaves numbers and strings to helpers that
 * move the shared position pos_ past what they read. The text of a token is a view into the lexed
 * data, so those bytes must outlive it. String text stays raw until a caller passes it to
 * DecodeLiteral or DecodeHex, which append to their output.
 */
#include "voranaocx/pdf/pdf_lexer.h"

#include <cmath>

namespace voranaocx::pdf {

namespace {
// Gives -1 for a byte that is no hexadecimal digit, which tells DecodeHex to skip it.
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void Lexer::SkipWhiteAndComments() {
  while (pos_ < data_.size()) {
    auto c = static_cast<unsigned char>(data_[pos_]);
    if (IsPdfWhite(c)) {
      ++pos_;
    } else if (c == '%') {
      while (pos_ < data_.size() && data_[pos_] != '\r' && data_[pos_] != '\n') ++pos_;
    } else {
      return;
    }
  }
}

Token Lexer::Peek() const {
  // Only the copy's position moves. The token's text points into the shared data and not into the
  // copy, so it stays valid after the return.
  Lexer copy = *this;
  return copy.Next();
}

Token Lexer::Next() {
  SkipWhiteAndComments();
  Token token;
  // A fresh Token has kind kEnd, so the end of the data needs no token of its own.
  if (pos_ >= data_.size()) return token;
  const size_t start = pos_;
  auto c = static_cast<unsigned char>(data_[pos_]);
  switch (c) {
    case '/': {
      ++pos_;
      while (pos_ < data_.size() && IsPdfRegular(static_cast<unsigned char>(data_[pos_]))) ++pos_;
      token.kind = TokenKind::kName;
      token.text = data_.substr(start + 1, pos_ - start - 1);
      return token;
    }
    case '(':
      return LiteralString();
    case '<':
      // "<<" has to be tested first, or a dictionary would be read as a hexadecimal string.
      if (pos_ + 1 < data_.size() && data_[pos_ + 1] == '<') {
        pos_ += 2;
        token.kind = TokenKind::kDictOpen;
        return token;
      }
      return HexString();
    case '>':
      if (pos_ + 1 < data_.size() && data_[pos_ + 1] == '>') {
        pos_ += 2;
        token.kind = TokenKind::kDictClose;
        return token;
      }
      break;
    case '[':
      ++pos_;
      token.kind = TokenKind::kArrayOpen;
      return token;
    case ']':
      ++pos_;
      token.kind = TokenKind::kArrayClose;
      return token;
    default:
      break;
  }
  // Reached by ")", "{", "}" and a lone ">". Taking one byte here keeps Next moving: the keyword
  // loop below stops at delimiters and would return an empty token at the same place forever.
  if (IsPdfDelimiter(c)) {
    ++pos_;
    token.kind = TokenKind::kDelimiter;
    token.text = data_.substr(start, 1);
    return token;
  }
  if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') return Number();
  while (pos_ < data_.size() && IsPdfRegular(static_cast<unsigned char>(data_[pos_]))) ++pos_;
  token.kind = TokenKind::kKeyword;
  token.text = data_.substr(start, pos_ - start);
  return token;
}

// Needs pos_ on a digit, sign or point, as Next ensures. The value is built as a double, so a long
// run of digits cannot overflow an integer.
Token Lexer::Number() {
  const size_t start = pos_;
  bool negative = false;
  if (data_[pos_] == '+' || data_[pos_] == '-') negative = data_[pos_++] == '-';
  double value = 0;
  bool digits = false;
  bool integer = true;
  while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
    value = value * 10 + (data_[pos_++] - '0');
    digits = true;
  }
  if (pos_ < data_.size() && data_[pos_] == '.') {
    integer = false;
    ++pos_;
    // For ".25" this adds 2 * 0.1 and then 5 * 0.01. Digits on either side of the point are
    // enough, so "5." and ".5" are numbers but a lone "." is a keyword.
    double scale = 0.1;
    while (pos_ < data_.size() && data_[pos_] >= '0' && data_[pos_] <= '9') {
      value += (data_[pos_++] - '0') * scale;
      scale *= 0.1;
      digits = true;
    }
  }
  // "--5" and similar producer slips: skip the stray characters as one keyword.
  while (pos_ < data_.size() && IsPdfRegular(static_cast<unsigned char>(data_[pos_])) &&
         !(data_[pos_] >= '0' && data_[pos_] <= '9')) {
    // The run stops before a digit: "--5" gives the keyword "--" and then the number 5, while
    // "12abc" becomes one keyword.
    ++pos_;
    digits = false;
  }
  Token token;
  token.text = data_.substr(start, pos_ - start);
  if (!digits) {
    token.kind = TokenKind::kKeyword;
    return token;
  }
  token.kind = TokenKind::kNumber;
  // A digit run too long for a double reaches infinity and is reported as 0.
  token.number = std::isfinite(value) ? (negative ? -value : value) : 0;
  token.integer = integer;
  return token;
}

Token Lexer::LiteralString() {
  const size_t start = ++pos_;
  int depth = 1;
  while (pos_ < data_.size()) {
    char c = data_[pos_];
    if (c == '\\') {
      // Steps over the escaped byte too, so that "\(" and "\)" do not change the depth.
      pos_ += 2;
      continue;
    }
    if (c == '(') ++depth;
    // Balanced inner parentheses belong to the text: "(a(b)c)" takes depth through 1, 2, 1, 0 and
    // yields "a(b)c".
    if (c == ')' && --depth == 0) break;
    ++pos_;
  }
  // A backslash as the last byte leaves pos_ one past the end.
  if (pos_ > data_.size()) pos_ = data_.size();
  Token token;
  token.kind = TokenKind::kString;
  token.text = data_.substr(start, pos_ - start);
  if (pos_ < data_.size()) ++pos_;  // the closing ")"
  return token;
}

Token Lexer::HexString() {
  const size_t start = ++pos_;
  while (pos_ < data_.size() && data_[pos_] != '>') ++pos_;
  Token token;
  token.kind = TokenKind::kHexString;
  token.text = data_.substr(start, pos_ - start);
  if (pos_ < data_.size()) ++pos_;
  return token;
}

void DecodeLiteral(std::string_view raw, std::string& out) {
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= raw.size()) break;
    c = raw[i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case '\r':
        // A backslash before a line break joins the lines; CR LF counts as one break.
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        break;
      case '\n':
        break;
      default:
        if (c >= '0' && c <= '7') {
          int value = 0;
          // Takes one to three octal digits: "\053" goes 0, 5, 43 and gives "+".
          for (int k = 0; k < 3 && i < raw.size() && raw[i] >= '0' && raw[i] <= '7'; ++k, ++i)
            value = value * 8 + (raw[i] - '0');
          // The loop stopped one past the last digit, and the outer loop will step forward again.
          --i;
          out += static_cast<char>(value & 0xFF);
        } else {
          out += c;  // \( \) \\ and unknown escapes give the character itself
        }
    }
  }
}

void DecodeHex(std::string_view raw, std::string& out) {
  int high = -1;
  for (char ch : raw) {
    int v = HexValue(static_cast<unsigned char>(ch));
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out += static_cast<char>(high << 4 | v);
      high = -1;
    }
  }
  if (high >= 0) out += static_cast<char>(high << 4);
}

size_t FindFrom(std::string_view data, std::string_view needle, size_t from) {
  if (from > data.size()) return std::string_view::npos;
  return data.find(needle, from);
}

}  // namespace voranaocx::pdf
