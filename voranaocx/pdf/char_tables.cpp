/*
 * Answers lookups from constant tables that are compiled in through the two .inc files. CID and
 * glyph-name lookups are binary searches or direct indexing, so the generated entries must stay
 * sorted. Codes of the simple encodings go through three 256-entry arrays that are filled from the
 * glyph list on first use. Results point into these tables and stay valid for the life of the
 * program.
 */
#include "voranaocx/pdf/char_tables.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

namespace voranaocx::pdf {

namespace {

// A CID whose text is longer than one UTF-16 unit: units [offset, offset + length) of its pool.
struct LongCid {
  uint32_t cid;
  // Sixteen bits limit a pool to offsets up to 65535.
  uint16_t offset;
  uint8_t length;
};
#include "voranaocx/pdf/cid_unicode.inc"

struct CollectionTable {
  std::span<const char16_t> units;  // by CID; 0 where the text is none or long
  std::span<const LongCid> longer;  // by CID
  std::span<const char16_t> pool;
};
// CidText indexes this array by the enum's value, so the rows must keep the order of
// CidCollection.
constexpr CollectionTable kCollections[] = {{kJapan1Units, kJapan1Long, kJapan1Pool},
                                            {kKorea1Units, kKorea1Long, kKorea1Pool},
                                            {kGB1Units, kGB1Long, kGB1Pool},
                                            {kCNS1Units, kCNS1Long, kCNS1Pool},
                                            {kKRUnits, kKRLong, kKRPool}};

// A code of 0 means the glyph has no place in that encoding.
struct Glyph {
  const char* name;
  uint8_t standard;
  uint8_t macRoman;
  uint8_t winAnsi;
  const char* text;
};
constexpr Glyph kGlyphs[] = {
#include "voranaocx/pdf/glyph_names.inc"
};

// The vertical-form codes of the 90pv-RKSJ CMap, 0x6A00 above their ordinary forms.
constexpr std::pair<uint16_t, uint16_t> kVerticalRanges[] = {
    {0xEB41, 0xEB42}, {0xEB50, 0xEB51}, {0xEB5B, 0xEB5D}, {0xEB60, 0xEB64}, {0xEB69, 0xEB7A}, {0xEB81, 0xEB81},
    {0xEC9F, 0xEC9F}, {0xECA1, 0xECA1}, {0xECA3, 0xECA3}, {0xECA5, 0xECA5}, {0xECA7, 0xECA7}, {0xECC1, 0xECC1},
    {0xECE1, 0xECE1}, {0xECE3, 0xECE3}, {0xECE5, 0xECE5}, {0xECEC, 0xECEC}, {0xED40, 0xED40}, {0xED42, 0xED42},
    {0xED44, 0xED44}, {0xED46, 0xED46}, {0xED48, 0xED48}, {0xED62, 0xED62}, {0xED83, 0xED83}, {0xED85, 0xED85},
    {0xED87, 0xED87}, {0xED8E, 0xED8E}, {0xED95, 0xED96}};

using CodeTable = std::array<const char*, 256>;

// The three arrays follow the order of SimpleEncoding. Filling them with "" first means a lookup
// never yields nullptr, and if two glyphs claim one code, the later entry in kGlyphs wins.
const std::array<CodeTable, 3>& EncodingTables() {
  static const std::array<CodeTable, 3> tables = [] {
    std::array<CodeTable, 3> t;
    for (CodeTable& table : t) table.fill("");
    for (const Glyph& g : kGlyphs) {
      if (g.standard) t[0][g.standard] = g.text;
      if (g.macRoman) t[1][g.macRoman] = g.text;
      if (g.winAnsi) t[2][g.winAnsi] = g.text;
    }
    return t;
  }();
  return tables;
}

}  // namespace

CidCollection CidCollectionOf(std::string_view ordering) {
  if (ordering == "Korea1") return CidCollection::kKorea1;
  if (ordering == "GB1") return CidCollection::kGB1;
  if (ordering == "CNS1") return CidCollection::kCNS1;
  if (ordering == "KR") return CidCollection::kKR;
  return CidCollection::kJapan1;
}

std::u16string_view CidText(CidCollection collection, uint32_t cid) {
  const CollectionTable& table = kCollections[static_cast<size_t>(collection)];
  if (cid >= table.units.size()) return {};
  // A unit of 0 does not yet mean no text: the CID may still be in the long list, which is
  // searched next and must be sorted by CID.
  if (table.units[cid] != 0) return {&table.units[cid], 1};
  const auto it = std::lower_bound(table.longer.begin(), table.longer.end(), cid,
                                   [](const LongCid& l, uint32_t c) { return l.cid < c; });
  if (it == table.longer.end() || it->cid != cid) return {};
  return std::u16string_view(table.pool.data(), table.pool.size()).substr(it->offset, it->length);
}

const char* GlyphText(std::string_view name) {
  // The table is generated in name order.
  const auto* end = std::end(kGlyphs);
  const auto* it = std::lower_bound(std::begin(kGlyphs), end, name,
                                    [](const Glyph& g, std::string_view n) { return std::string_view(g.name) < n; });
  // The search stops at the first name not less than the one wanted, so equality still has to be
  // tested. Callers can tell nullptr, an unknown name, from "", a known name without text.
  return it != end && name == it->name ? it->text : nullptr;
}

const char* EncodedGlyphText(SimpleEncoding encoding, uint8_t code) {
  return EncodingTables()[static_cast<size_t>(encoding)][code];
}

// For example 0xEB41 lies in the first range and becomes 0x8141.
uint16_t UnverticalSjis(uint16_t code) {
  for (const auto& [first, last] : kVerticalRanges)
    if (code >= first && code <= last) return static_cast<uint16_t>(code - 0x6A00);
  return code;
}

}  // namespace voranaocx::pdf
