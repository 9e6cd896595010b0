#include "voranaocx/pdf/cid_cmap.h"

#include <algorithm>

#include "voranaocx/pdf/pdf_lexer.h"

namespace voranaocx::pdf {

namespace {
constexpr int kMaxCodeBytes = 4;
// Real CMaps have a handful of codespace ranges; a lookup goes back over at
// most this many ranges starting below a code (entries set over a range).
constexpr size_t kMaxCodespaceRanges = 64;
constexpr int kMaxOverlaps = 8;

// A hexadecimal code of one to four bytes; bytes 0 for anything else.
bool ReadCode(const Token& t, uint32_t& value, int& bytes) {
  if (t.kind != TokenKind::kHexString) return false;
  std::string raw;
  DecodeHex(t.text, raw);
  if (raw.empty() || raw.size() > kMaxCodeBytes) return false;
  value = 0;
  for (char c : raw) value = value << 8 | static_cast<unsigned char>(c);
  bytes = static_cast<int>(raw.size());
  return true;
}

bool ReadCid(const Token& t, uint32_t& cid) {
  if (t.kind != TokenKind::kNumber || t.number < 0 || t.number > 0xFFFFFFFF) return false;
  cid = static_cast<uint32_t>(t.number);
  return true;
}
}  // namespace

CidCMap::CidCMap(std::string_view cmap) {
  Lexer lexer(cmap);
  std::string lastName;
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd; t = lexer.Next()) {
    if (t.kind == TokenKind::kName) lastName = t.text;
    if (t.kind != TokenKind::kKeyword) continue;
    if (t.text == "usecmap") {
      baseName_ = lastName;
    } else if (t.text == "begincodespacerange") {
      for (;;) {
        Range range{};
        int highBytes = 0;
        if (!ReadCode(lexer.Next(), range.low, range.bytes) || !ReadCode(lexer.Next(), range.high, highBytes)) break;
        if (highBytes == range.bytes && codespace_.size() < kMaxCodespaceRanges) codespace_.push_back(range);
      }
    } else if (t.text == "begincidrange" || t.text == "begincidchar") {
      const bool single = t.text == "begincidchar";
      for (;;) {
        Range range{};
        int highBytes = 0;
        if (!ReadCode(lexer.Next(), range.low, range.bytes)) break;
        range.high = range.low;
        highBytes = range.bytes;
        if (!single && !ReadCode(lexer.Next(), range.high, highBytes)) break;
        if (!ReadCid(lexer.Next(), range.cid)) break;
        if (highBytes == range.bytes && range.high >= range.low && ranges_.size() < kMaxRanges)
          ranges_.push_back(range);
      }
    }
  }
  // Later entries override earlier ones where they overlap; a stable sort
  // keeps them after, and the lookup takes the last match.
  std::stable_sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) {
    return a.bytes != b.bytes ? a.bytes < b.bytes : a.low < b.low;
  });
}

int CidCMap::Length(std::string_view codes, size_t k) const {
  if (codespace_.empty()) return base_ ? base_->Length(codes, k) : k + 1 < codes.size() ? 2 : 1;
  uint32_t value = 0;
  for (int bytes = 1; bytes <= kMaxCodeBytes && k + bytes <= codes.size(); ++bytes) {
    value = value << 8 | static_cast<unsigned char>(codes[k + bytes - 1]);
    for (const Range& range : codespace_) {
      // Each byte of the code lies within the range's bytes at its place.
      if (range.bytes != bytes) continue;
      bool inside = true;
      for (int b = 0; b < bytes && inside; ++b) {
        const int shift = 8 * (bytes - 1 - b);
        const uint32_t byte = value >> shift & 0xFF;
        inside = byte >= (range.low >> shift & 0xFF) && byte <= (range.high >> shift & 0xFF);
      }
      if (inside) return bytes;
    }
  }
  return 1;
}

CidCMap::Code CidCMap::Next(std::string_view codes, size_t k) const {
  Code code;
  code.bytes = Length(codes, k);
  for (int b = 0; b < code.bytes; ++b) code.value = code.value << 8 | static_cast<unsigned char>(codes[k + b]);
  // The last range of the code's length starting at or below it.
  auto end = std::upper_bound(ranges_.begin(), ranges_.end(), code, [](const Code& c, const Range& r) {
    return c.bytes != r.bytes ? c.bytes < r.bytes : c.value < r.low;
  });
  int tried = 0;
  for (auto it = end; it != ranges_.begin() && tried++ < kMaxOverlaps;) {
    --it;
    if (it->bytes != code.bytes) break;
    if (code.value <= it->high) {
      code.cid = it->cid + (code.value - it->low);
      break;
    }
  }
  return code.cid == 0 && base_ ? base_->Next(codes, k) : code;
}

}  // namespace voranaocx::pdf
