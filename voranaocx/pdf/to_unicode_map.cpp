/*
 * Reads the bfchar and bfrange sections of a CMap into tables from character codes to UTF-16. The
 * constructor walks the tokens once, and Set stores each mapping: the first unit in a table for
 * the code's width, and the whole text in longer_ when it has several units. Lookup reads the
 * table alone, while Text also consults longer_. A zero in a table means that the code has no
 * mapping.
 */
#include "voranaocx/pdf/to_unicode_map.h"

#include "voranaocx/pdf/pdf_lexer.h"

namespace voranaocx::pdf {

namespace {
constexpr uint32_t kLongerKeyTwoBytes = 0x10000;  // keeps one-byte and two-byte codes apart in longer_

// A source code: its value and its width in bytes (1 or 2; 0 for none).
struct Code {
  uint32_t value = 0;
  int bytes = 0;
};

// The width matters as well as the value: <41> and <0041> are both 0x41 but go to different
// tables.
Code SourceCode(const Token& t) {
  Code code;
  if (t.kind != TokenKind::kHexString) return code;
  std::string raw;
  DecodeHex(t.text, raw);
  if (raw.empty() || raw.size() > 2) return code;
  for (char c : raw) code.value = code.value << 8 | static_cast<unsigned char>(c);
  code.bytes = static_cast<int>(raw.size());
  return code;
}

std::u16string Units(const Token& t) {
  std::u16string units;
  if (t.kind != TokenKind::kHexString) return units;
  std::string raw;
  DecodeHex(t.text, raw);
  // Units are big-endian byte pairs, so <3042> gives U+3042; an odd last byte is dropped.
  for (size_t k = 0; k + 1 < raw.size(); k += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(raw[k]) << 8 | static_cast<unsigned char>(raw[k + 1]));
  return units;
}
}  // namespace

ToUnicodeMap::ToUnicodeMap(std::string_view cmap) {
  Lexer lexer(cmap);
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd; t = lexer.Next()) {
    if (t.kind != TokenKind::kKeyword) continue;
    if (t.text == "beginbfchar") {
      for (;;) {
        Token src = lexer.Next();
        if (src.kind != TokenKind::kHexString) break;
        Code code = SourceCode(src);
        // The destination is read even when the source code is unusable, to keep the pairs in
        // step.
        std::u16string dst = Units(lexer.Next());
        if (code.bytes) Set(code.value, code.bytes, dst);
      }
    } else if (t.text == "beginbfrange") {
      for (;;) {
        Token lowToken = lexer.Next();
        if (lowToken.kind != TokenKind::kHexString) break;
        Code low = SourceCode(lowToken);
        Code high = SourceCode(lexer.Next());
        Token dst = lexer.Next();
        if (!low.bytes || high.bytes != low.bytes || high.value < low.value) continue;
        if (dst.kind == TokenKind::kArrayOpen) {
          // Each array element belongs to the next code. Elements beyond the high code are still
          // read, so that the lexer gets past the array.
          uint32_t code = low.value;
          for (Token item = lexer.Next(); item.kind == TokenKind::kHexString; item = lexer.Next(), ++code)
            if (code <= high.value) Set(code, low.bytes, Units(item));
          continue;
        }
        std::u16string units = Units(dst);
        if (units.empty()) continue;
        // With <20> <22> <0041>, the codes 0x20, 0x21 and 0x22 get 0x0041, 0x0042 and 0x0043. In a
        // longer text only the last unit counts up.
        for (uint32_t code = low.value; code <= high.value; ++code) {
          Set(code, low.bytes, units);
          ++units.back();  // consecutive codes map to consecutive values
        }
      }
    }
  }
}

// A table is allocated at its first mapping, with room for every code of its width, so Set can
// index it unchecked.
std::vector<uint16_t>& ToUnicodeMap::TableFor(int bytes) {
  std::vector<uint16_t>& table = bytes == 1 ? oneByte_ : twoByte_;
  if (table.empty()) table.assign(bytes == 1 ? 0x100 : 0x10000, 0);
  return table;
}

void ToUnicodeMap::Set(uint32_t code, int bytes, std::u16string_view units) {
  if (units.empty()) return;
  TableFor(bytes)[code] = units.front();
  const uint32_t key = code | (bytes == 2 ? kLongerKeyTwoBytes : 0);
  // Keeps at most 8 units. A later one-unit mapping has to erase the older long text, or Text
  // would go on returning it.
  if (units.size() > 1) longer_[key] = std::u16string(units.substr(0, 8));
  else if (!longer_.empty()) longer_.erase(key);
}

uint16_t ToUnicodeMap::Lookup(uint32_t code, int bytes) const {
  const std::vector<uint16_t>& table = bytes == 1 ? oneByte_ : twoByte_;
  // The size check also covers a table that was never allocated, which is empty.
  return code < table.size() ? table[code] : 0;
}

std::u16string ToUnicodeMap::Text(uint32_t code, int bytes) const {
  const uint16_t first = Lookup(code, bytes);
  if (first == 0) return {};
  if (!longer_.empty()) {
    auto it = longer_.find(code | (bytes == 2 ? kLongerKeyTwoBytes : 0));
    if (it != longer_.end()) return it->second;
  }
  return std::u16string(1, static_cast<char16_t>(first));
}

}  // namespace voranaocx::pdf
