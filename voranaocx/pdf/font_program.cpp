/*
 * Recovers the glyph names that a font program's built-in encoding gives to the 256 one-byte
 * codes. Type1Encoding scans the clear-text part of a Type 1 program with the PDF lexer.
 * CffEncoding walks the binary structure of a CFF program: the header and three INDEXes in
 * sequence, then the charset and encoding at the offsets found in the Top DICT. Reads go through
 * CffData, which checks bounds, and damaged data leaves the names empty or partly filled.
 */
#include "voranaocx/pdf/font_program.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "voranaocx/pdf/pdf_lexer.h"

namespace voranaocx::pdf {

namespace {

// The position in this list is the string ID, so order and count matter: the first ID past the end
// means object 0 of the font's own String INDEX.
constexpr const char* kStandardStrings[] = {
#include "voranaocx/pdf/cff_standard_strings.inc"
};
constexpr uint32_t kStandardStringCount = std::size(kStandardStrings);

// Bounds-checked big-endian reads over a CFF program.
class CffData {
 public:
  explicit CffData(std::string_view data) : data_(data) {}
  size_t Size() const { return data_.size(); }
  std::optional<uint32_t> Read(size_t at, size_t bytes) const {
    // Comparing by subtraction after the test on at avoids the overflow that at + bytes could
    // cause with a large offset.
    if (bytes == 0 || bytes > 4 || at > data_.size() || data_.size() - at < bytes) return std::nullopt;
    uint32_t value = 0;
    for (size_t k = 0; k < bytes; ++k) value = value << 8 | static_cast<unsigned char>(data_[at + k]);
    return value;
  }
  // A range outside the data gives an empty view, which callers cannot tell from an empty object.
  std::string_view Slice(size_t at, size_t length) const {
    return at <= data_.size() && data_.size() - at >= length ? data_.substr(at, length) : std::string_view();
  }

 private:
  std::string_view data_;
};

// An INDEX: count, offset size, offsets, then the objects' data.
struct CffIndex {
  uint32_t count = 0;
  size_t offsetSize = 0;
  size_t offsetsAt = 0;
  size_t dataAt = 0;  // the byte before the first object (offsets count from 1)
  size_t end = 0;     // the first byte after the INDEX

  static std::optional<CffIndex> At(const CffData& cff, size_t at) {
    CffIndex index;
    const auto count = cff.Read(at, 2);
    if (!count) return std::nullopt;
    index.count = *count;
    // An empty INDEX is just its two count bytes, with no offset size or offsets after them.
    if (index.count == 0) {
      index.end = at + 2;
      return index;
    }
    const auto offsetSize = cff.Read(at + 2, 1);
    if (!offsetSize || *offsetSize < 1 || *offsetSize > 4) return std::nullopt;
    index.offsetSize = *offsetSize;
    index.offsetsAt = at + 3;
    // There is one more offset than objects. With the INDEX at 10, two objects and one-byte
    // offsets, the offsets fill 13 to 15 and dataAt is 15, so offset 1 means byte 16. A last
    // offset of 6 puts end at 21.
    index.dataAt = index.offsetsAt + (index.count + 1) * index.offsetSize - 1;
    const auto last = cff.Read(index.offsetsAt + index.count * index.offsetSize, index.offsetSize);
    if (!last || index.dataAt + *last > cff.Size()) return std::nullopt;
    index.end = index.dataAt + *last;
    return index;
  }

  std::string_view Object(const CffData& cff, uint32_t k) const {
    if (k >= count) return {};
    const auto from = cff.Read(offsetsAt + k * offsetSize, offsetSize);
    const auto to = cff.Read(offsetsAt + (k + 1) * offsetSize, offsetSize);
    // At checked the last offset alone, so each object's own pair is tested here before the
    // subtraction.
    if (!from || !to || *from < 1 || *to < *from) return {};
    return cff.Slice(dataAt + *from, *to - *from);
  }
};

// The operands of the Top DICT entries the encoding needs.
struct TopDict {
  // Zero doubles as the default: a predefined charset or encoding, and for charStrings a missing
  // entry.
  uint32_t charset = 0;
  uint32_t encoding = 0;
  uint32_t charStrings = 0;
  bool cidKeyed = false;
};

// Operands come before their operator in a DICT, so numbers are collected until an operator takes
// the last one and clears the list.
TopDict ReadTopDict(std::string_view dict) {
  TopDict top;
  std::vector<double> operands;
  for (size_t k = 0; k < dict.size();) {
    const auto b0 = static_cast<unsigned char>(dict[k]);
    // Bytes past the end read as 0, so a truncated number needs no check of its own.
    auto byte = [&](size_t at) { return at < dict.size() ? static_cast<unsigned char>(dict[at]) : 0u; };
    if (b0 <= 21) {  // an operator
      // Two-byte operators start with 12 and are numbered from 1200, so 12 30 becomes 1230.
      const uint32_t op = b0 == 12 ? 1200 + byte(k + 1) : b0;
      k += b0 == 12 ? 2 : 1;
      const uint32_t value = !operands.empty() && operands.back() >= 0 ? static_cast<uint32_t>(operands.back()) : 0;
      if (op == 15) top.charset = value;
      else if (op == 16) top.encoding = value;
      else if (op == 17) top.charStrings = value;
      else if (op == 1230) top.cidKeyed = true;  // ROS
      operands.clear();
    } else if (b0 == 28) {
      operands.push_back(static_cast<int16_t>(byte(k + 1) << 8 | byte(k + 2)));
      k += 3;
    } else if (b0 == 29) {
      operands.push_back(static_cast<int32_t>(byte(k + 1) << 24 | byte(k + 2) << 16 | byte(k + 3) << 8 | byte(k + 4)));
      k += 5;
    } else if (b0 == 30) {  // a real: only its extent matters here
      // A real is packed in half-bytes and ends at the first one equal to 0xF. The -1 pushed in
      // its place counts as 0 if an operator takes it as an offset.
      for (++k; k < dict.size() && (dict[k] & 0x0F) != 0x0F && (dict[k] & 0xF0) != 0xF0; ++k) {
      }
      ++k;
      operands.push_back(-1);
    } else if (b0 >= 32 && b0 <= 246) {
      // One byte covers -107 to 107: 139 is 0 and 246 is 107.
      operands.push_back(static_cast<int>(b0) - 139);
      k += 1;
    } else if (b0 >= 247 && b0 <= 250) {
      // Two bytes cover 108 to 1131, and the next branch the same span below zero: 247 0 is 108,
      // 251 0 is -108.
      operands.push_back((static_cast<int>(b0) - 247) * 256 + static_cast<int>(byte(k + 1)) + 108);
      k += 2;
    } else if (b0 >= 251 && b0 <= 254) {
      operands.push_back(-(static_cast<int>(b0) - 251) * 256 - static_cast<int>(byte(k + 1)) - 108);
      k += 2;
    } else {
      k += 1;  // reserved
    }
    // Operators use just the last operand, so dropping the oldest loses nothing and bounds the
    // list.
    if (operands.size() > 48) operands.erase(operands.begin());
  }
  return top;
}

// The string ID of each glyph (glyph 0 is .notdef).
std::vector<uint16_t> ReadCharset(const CffData& cff, uint32_t at, uint32_t glyphs) {
  // The charset data leaves out glyph 0, so its ID is put in first and reading starts at glyph 1.
  std::vector<uint16_t> sids(1, 0);
  if (at <= 2) {  // ISOAdobe (glyph k is string k); Expert sets name no Latin text
    if (at == 0)
      for (uint32_t k = 1; k < glyphs && k < kStandardStringCount; ++k) sids.push_back(static_cast<uint16_t>(k));
    return sids;
  }
  const auto format = cff.Read(at, 1);
  if (!format) return sids;
  size_t pos = at + 1;
  while (sids.size() < glyphs) {
    if (*format == 0) {
      const auto sid = cff.Read(pos, 2);
      if (!sid) break;
      sids.push_back(static_cast<uint16_t>(*sid));
      pos += 2;
    } else if (*format == 1 || *format == 2) {
      const size_t leftSize = *format == 1 ? 1 : 2;
      const auto first = cff.Read(pos, 2);
      const auto left = cff.Read(pos + 2, leftSize);
      if (!first || !left) break;
      // A range stands for left + 1 glyphs: first 34 with left 3 gives IDs 34, 35, 36 and 37.
      for (uint32_t k = 0; k <= *left && sids.size() < glyphs; ++k) sids.push_back(static_cast<uint16_t>(*first + k));
      pos += 2 + leftSize;
    } else {
      break;
    }
  }
  return sids;
}

std::string_view StringOf(const CffData& cff, const CffIndex& strings, uint32_t sid) {
  if (sid < kStandardStringCount) return kStandardStrings[sid];
  return strings.Object(cff, sid - kStandardStringCount);
}

}  // namespace

GlyphNames Type1Encoding(std::string_view program) {
  GlyphNames names{};
  // What follows eexec is encrypted. Without that word find returns npos and the whole program is
  // searched.
  const std::string_view clear = program.substr(0, program.find("eexec"));
  const size_t at = clear.find("/Encoding");
  if (at == std::string_view::npos) return names;
  // "dup 123 /braceleft put" entries, up to the "def" or "readonly" ending the array.
  Lexer lexer(clear.substr(at + 9));
  double code = -1;
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd; t = lexer.Next()) {
    if (t.kind == TokenKind::kNumber) {
      code = t.number;
    } else if (t.kind == TokenKind::kName) {
      if (code >= 0 && code < 256) names[static_cast<size_t>(code)] = t.text;
      // A name takes the nearest number before it as its code; the reset keeps a second name from
      // reusing it.
      code = -1;
    } else if (t.kind == TokenKind::kKeyword && (t.text == "def" || t.text == "readonly")) {
      break;
    }
  }
  return names;
}

GlyphNames CffEncoding(std::string_view program) {
  GlyphNames names{};
  const CffData cff(program);
  const auto headerSize = cff.Read(2, 1);
  if (!headerSize) return names;
  // The Name, Top DICT and String INDEXes follow one another without offsets, so each can be found
  // only from the end of the one before.
  const auto nameIndex = CffIndex::At(cff, *headerSize);
  if (!nameIndex) return names;
  const auto topIndex = CffIndex::At(cff, nameIndex->end);
  if (!topIndex || topIndex->count == 0) return names;
  const auto strings = CffIndex::At(cff, topIndex->end);
  if (!strings) return names;
  const TopDict top = ReadTopDict(topIndex->Object(cff, 0));
  // Encodings 0 and 1 are predefined sets, not offsets, and a CID-keyed font has no encoding of
  // codes to names; the names stay empty.
  if (top.cidKeyed || top.encoding <= 1 || top.charStrings == 0) return names;
  const auto charStrings = CffIndex::At(cff, top.charStrings);
  if (!charStrings) return names;
  // The number of CharStrings is the number of glyphs, which the charset itself does not store.
  const std::vector<uint16_t> sids = ReadCharset(cff, top.charset, charStrings->count);
  auto name = [&](uint32_t glyph) { return glyph < sids.size() ? StringOf(cff, *strings, sids[glyph]) : std::string_view(); };

  const auto format = cff.Read(top.encoding, 1);
  const auto count = cff.Read(top.encoding + 1, 1);
  if (!format || !count) return names;
  size_t pos = top.encoding + 2;
  if ((*format & 0x7F) == 0) {
    // The k-th byte is the code of glyph k + 1: bytes 65, 66 name codes 65 and 66 after glyphs 1
    // and 2.
    for (uint32_t k = 0; k < *count; ++k, ++pos)
      if (const auto code = cff.Read(pos, 1)) names[*code] = name(k + 1);
  } else if ((*format & 0x7F) == 1) {
    uint32_t glyph = 1;
    for (uint32_t k = 0; k < *count; ++k, pos += 2) {
      const auto first = cff.Read(pos, 1);
      const auto left = cff.Read(pos + 1, 1);
      if (!first || !left) break;
      // Glyphs are numbered on across ranges: first 65 with left 2 gives codes 65 to 67 the next
      // three glyphs.
      for (uint32_t c = *first; c <= *first + *left && c < 256; ++c) names[c] = name(glyph++);
    }
  } else {
    return names;
  }
  if (*format & 0x80) {  // supplements: more codes for glyphs by string ID
    const auto supplements = cff.Read(pos, 1);
    for (uint32_t k = 0; supplements && k < *supplements; ++k) {
      // After the count byte each supplement takes three bytes, a code and a two-byte string ID;
      // the second one's code is at pos + 4. It replaces any name the code already had.
      const auto code = cff.Read(pos + 1 + 3 * k, 1);
      const auto sid = cff.Read(pos + 2 + 3 * k, 2);
      if (code && sid) names[*code] = StringOf(cff, *strings, *sid);
    }
  }
  return names;
}

}  // namespace voranaocx::pdf
