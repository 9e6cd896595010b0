/*
 * Builds a tree of Values from lexer tokens and looks entries up in it. ParseValue reads one token
 * and, for an opening bracket, calls itself for the elements one depth further down. The recursion
 * shares one Lexer by reference, so a call has to leave it where its caller should read on. Broken
 * input is not reported: a container that breaks off is returned with what it has collected so
 * far.
 */
#include "voranaocx/pdf/pdf_value.h"

#include <cmath>

namespace voranaocx::pdf {

Value::Value() = default;
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// The first entry wins when a key occurs twice. The pointer leads into keys, so it holds only
// while this Value lives and its keys stay unchanged.
const Value* Value::Get(std::string_view key) const {
  for (const auto& [name, value] : keys)
    if (name == key) return &value;
  return nullptr;
}

double Value::NumberOr(std::string_view key, double fallback) const {
  const Value* v = Get(key);
  return v && v->kind == Kind::kNumber ? v->number : fallback;
}

namespace {

bool IsObjectNumber(const Token& t) { return t.kind == TokenKind::kNumber && t.integer && t.number >= 0; }

// "n g R" after the number n already read.
bool ReadReference(Lexer& lexer, const Token& first, Value& out) {
  // The range check has to come before the cast to uint32_t below, which is undefined for a double
  // that does not fit.
  if (!IsObjectNumber(first) || first.number > UINT32_MAX) return false;
  // Looks ahead on a copy, so the caller's lexer moves only on success: in "[1 2 3]" the 1 stays a
  // number and 2 is read next.
  Lexer ahead = lexer;
  Token gen = ahead.Next();
  if (!IsObjectNumber(gen)) return false;
  Token r = ahead.Next();
  if (r.kind != TokenKind::kKeyword || r.text != "R") return false;
  out.kind = Value::Kind::kRef;
  out.ref = static_cast<uint32_t>(first.number);
  out.gen = gen.number > 65535 ? 65535 : static_cast<uint32_t>(gen.number);
  lexer = ahead;
  return true;
}

// Skips to the close of the container opened before the cut, counting nesting.
void SkipNested(Lexer& lexer) {
  int open = 1;
  while (open > 0) {
    Token t = lexer.Next();
    if (t.kind == TokenKind::kEnd) return;
    if (t.kind == TokenKind::kArrayOpen || t.kind == TokenKind::kDictOpen) ++open;
    if (t.kind == TokenKind::kArrayClose || t.kind == TokenKind::kDictClose) --open;
  }
}

}  // namespace

Value ParseValue(Lexer& lexer, int depth) {
  Value out;
  Token t = lexer.Next();
  switch (t.kind) {
    case TokenKind::kNumber:
      if (!ReadReference(lexer, t, out)) {
        out.kind = Value::Kind::kNumber;
        out.number = t.number;
      }
      return out;
    case TokenKind::kName:
      out.kind = Value::Kind::kName;
      out.text = t.text;
      return out;
    case TokenKind::kString:
      out.kind = Value::Kind::kString;
      DecodeLiteral(t.text, out.text);
      return out;
    case TokenKind::kHexString:
      out.kind = Value::Kind::kString;
      DecodeHex(t.text, out.text);
      return out;
    case TokenKind::kKeyword:
      if (t.text == "true" || t.text == "false") {
        out.kind = Value::Kind::kBool;
        out.number = t.text == "true";
      } else if (t.text != "null") {
        out.kind = Value::Kind::kKeyword;
        out.text = t.text;
      }
      return out;
    case TokenKind::kArrayOpen:
      out.kind = Value::Kind::kArray;
      // The outermost value has depth 0, so a container at depth 32 keeps its kind but stays
      // empty, which bounds the recursion.
      if (depth >= kMaxNesting) {
        SkipNested(lexer);
        return out;
      }
      for (;;) {
        Token next = lexer.Peek();
        // The ">>" is only peeked at, so the enclosing dictionary still closes on it: "<< /A [1 2
        // >>" gives A two elements.
        if (next.kind == TokenKind::kEnd || next.kind == TokenKind::kDictClose) return out;
        if (next.kind == TokenKind::kArrayClose) {
          lexer.Next();
          return out;
        }
        if (next.kind == TokenKind::kKeyword && (next.text == "endobj" || next.text == "stream")) return out;
        out.items.push_back(ParseValue(lexer, depth + 1));
      }
    case TokenKind::kDictOpen:
      out.kind = Value::Kind::kDict;
      if (depth >= kMaxNesting) {
        SkipNested(lexer);
        return out;
      }
      for (;;) {
        Token key = lexer.Next();
        if (key.kind == TokenKind::kEnd || key.kind == TokenKind::kDictClose) return out;
        if (key.kind == TokenKind::kKeyword && (key.text == "endobj" || key.text == "stream")) {
          // Steps back over the keyword just consumed, so that the caller still finds it.
          lexer.Seek(lexer.Pos() - key.text.size());
          return out;
        }
        if (key.kind != TokenKind::kName) continue;  // a stray value: skip it and look for the next key
        // A key cut off by ">>" gets no value, so the close still ends this dictionary.
        if (lexer.Peek().kind == TokenKind::kDictClose) {
          out.keys.emplace_back(std::string(key.text), Value{});
          continue;
        }
        out.keys.emplace_back(std::string(key.text), ParseValue(lexer, depth + 1));
      }
    // The end of the data or a stray close gives a null value.
    default:
      return out;
  }
}

}  // namespace voranaocx::pdf
