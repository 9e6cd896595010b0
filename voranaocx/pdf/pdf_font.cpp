/*
 * Turns a PDF font dictionary into lookup tables for text extraction: how codes are read, what
 * text some of them have, and how far glyphs advance. The constructor does all the reading, and
 * the width lookups only search the finished tables. /Encoding comes first, since it decides the
 * kind and whether the font program's own encoding is still needed; then the descendant font with
 * its CID widths, the one-byte widths, and last the program. Missing entries leave the defaults of
 * the fields in place.
 */
#include "voranaocx/pdf/pdf_font.h"

#include <algorithm>
#include <cmath>

#include "voranaocx/pdf/font_program.h"

namespace voranaocx::pdf {

namespace {
// A hostile /W array cannot make the table larger than this.
constexpr size_t kMaxWidthRanges = 65536;
// Depths 0 to 3 are read, so a chain gives at most four streams; the last one read simply gets no
// base.
constexpr int kMaxCMapChain = 4;

bool IsName(const Value* value) { return value && value->Is(Value::Kind::kName); }
bool IsNumber(const Value* value) { return value && value->Is(Value::Kind::kNumber); }
}  // namespace

EncodingKind EncodingKindOf(std::string_view name) {
  auto starts = [&](std::string_view prefix) { return name.starts_with(prefix); };
  if (starts("Identity")) return EncodingKind::kIdentity;
  if (LegacyCharsetOf(name) != LegacyCharset::kNone) return EncodingKind::kLegacy;
  if (name == "H" || name == "V") return EncodingKind::kJis;
  if (starts("WinAnsiEncoding")) return EncodingKind::kWinAnsi;
  if (starts("MacRomanEncoding")) return EncodingKind::kMacRoman;
  // The Unicode CMaps of every collection: "UniJIS-UCS2-H", "UniKS-UTF16-V".
  if (starts("Uni") && name.find("-UCS2") != std::string_view::npos) return EncodingKind::kUcs2;
  if (starts("Uni") && name.find("-UTF16") != std::string_view::npos) return EncodingKind::kUtf16;
  if (starts("Uni") && name.find("-UTF8") != std::string_view::npos) return EncodingKind::kUtf8;
  if (starts("Uni") && name.find("-UTF32") != std::string_view::npos) return EncodingKind::kUtf32;
  // Every Shift_JIS CMap: "90ms-RKSJ-H", "Add-RKSJ-V", "78-RKSJ-H", "83pv-RKSJ-H".
  if (name.find("RKSJ") != std::string_view::npos) return EncodingKind::kShiftJis;
  // Tested before the plain prefixes below, as the RKSJ test above is: "78-EUC-H" and "78-RKSJ-H"
  // also start with "78-" and would otherwise pass for JIS codes.
  if (starts("EUC") || starts("78-EUC")) return EncodingKind::kEucJp;
  // The JIS-coded variants of "H": JIS C 6226-1978, the vendor additions, the extensions.
  if (starts("78-") || starts("Add-") || starts("Ext-") || starts("NWP-")) return EncodingKind::kJis;
  return EncodingKind::kStandard;
}

bool IsVerticalEncoding(std::string_view name) { return name == "V" || name.ends_with("-V"); }

CPdfFont::CPdfFont(Document& document, const Value& dict, std::shared_ptr<const ToUnicodeMap> toUnicode)
    : toUnicode_(std::move(toUnicode)) {
  const Value* encoding = document.Resolve(dict.Get("Encoding"));
  if (IsName(encoding)) {
    UseCMapName(encoding->text);
    hasBaseEncoding_ = true;
    writesVertically_ = IsVerticalEncoding(encoding->text);
  } else if (encoding && encoding->Is(Value::Kind::kDict)) {
    const Value* type = encoding->Get("Type");
    if (IsName(type) && type->text == "CMap") {
      // The unresolved entry is passed along with the dictionary, because the stream's data can
      // only be loaded through its reference.
      ReadEmbeddedCMap(document, *dict.Get("Encoding"), *encoding);
    } else {
      const Value* base = document.Resolve(encoding->Get("BaseEncoding"));
      if (IsName(base)) {
        kind_ = EncodingKindOf(base->text);
        hasBaseEncoding_ = true;
      }
      ReadDifferences(document, *encoding);
    }
  }
  const Value* descendants = document.Resolve(dict.Get("DescendantFonts"));
  if (descendants && descendants->Is(Value::Kind::kArray) && !descendants->items.empty()) {
    const Value* descendant = document.Resolve(&descendants->items.front());
    if (descendant && descendant->Is(Value::Kind::kDict)) ReadDescendant(document, *descendant);
  }
  const double first = dict.NumberOr("FirstChar", 0);
  const double last = dict.NumberOr("LastChar", 255);
  const Value* widths = document.Resolve(dict.Get("Widths"));
  if (widths && widths->Is(Value::Kind::kArray) && first >= 0 && first < 256 && last >= first) {
    firstChar_ = static_cast<int>(first);
    // The table stops at code 255 however long the array is: with a FirstChar of 32 at most 224
    // widths are kept. LastChar is only checked against FirstChar and does not limit the count.
    const size_t count = std::min<size_t>(widths->items.size(), 256 - firstChar_);
    widths_.reserve(count);
    for (size_t k = 0; k < count; ++k) {
      const Value* w = document.Resolve(&widths->items[k]);
      // A bad item still takes its place, with the width Width gives unknown codes, so the widths
      // after it stay with their own codes.
      widths_.push_back(IsNumber(w) ? w->number : 600);
    }
  }
  // Must come after /Encoding is read, which settles hasBaseEncoding_. A font with a named
  // encoding never has its program loaded here.
  if (!hasBaseEncoding_) ReadBuiltInEncoding(document, dict);
}

// An embedded CMap maps codes itself and leaves the rest to the predefined
// CMap it builds on, or only names that one; failing both, its own name
// tells the codes. WMode tells the writing mode.
void CPdfFont::ReadEmbeddedCMap(Document& document, const Value& entry, const Value& cmap) {
  hasBaseEncoding_ = true;
  writesVertically_ = cmap.NumberOr("WMode", 0) == 1;
  std::unique_ptr<CidCMap> parsed = ReadCMapStream(document, entry, 0);
  std::string base = parsed ? parsed->BaseName() : std::string();
  const Value* useCMap = document.Resolve(cmap.Get("UseCMap"));
  // The name found in the CMap's own data comes first, then the one in the dictionary. /CMapName
  // is a last resort, used further down only when the CMap maps no codes itself.
  if (base.empty() && IsName(useCMap)) base = useCMap->text;
  const Value* name = document.Resolve(cmap.Get("CMapName"));
  if (parsed && parsed->MapsCodes()) {
    UseCMapName(base);
    // UseCMapName has just set kind_ to that of the base, so it is saved before kCMap replaces it.
    // The character set and the vertical forms stay those of the base.
    baseKind_ = kind_;
    kind_ = EncodingKind::kCMap;
    cmap_ = std::move(parsed);
    return;
  }
  if (base.empty() && IsName(name)) base = name->text;
  UseCMapName(base);
}

// The CMap of a stream, built on the CMap stream its /UseCMap refers to; a
// chain of them (which may loop) is followed this deep.
std::unique_ptr<CidCMap> CPdfFont::ReadCMapStream(Document& document, const Value& entry, int depth) {
  PdfObject* stream = entry.Is(Value::Kind::kRef) ? document.Load(entry.ref) : nullptr;
  if (!stream || !stream->isStream) return nullptr;
  auto parsed = std::make_unique<CidCMap>(document.StreamData(*stream));
  // The decoded bytes are freed here, so the parsed CMap must not keep views into them.
  document.Release(*stream);
  const Value* useCMap = stream->value.Get("UseCMap");
  if (useCMap && useCMap->Is(Value::Kind::kRef) && depth + 1 < kMaxCMapChain) {
    const Value next = *useCMap;
    if (auto base = ReadCMapStream(document, next, depth + 1)) parsed->BuildOn(std::move(base));
  }
  return parsed;
}

void CPdfFont::UseCMapName(std::string_view name) {
  kind_ = EncodingKindOf(name);
  charset_ = LegacyCharsetOf(name);
  verticalForms_ = name.starts_with("90pv") || name.starts_with("83pv");
}

void CPdfFont::ReadDifferences(Document& document, const Value& encoding) {
  const Value* differences = document.Resolve(encoding.Get("Differences"));
  if (!differences || !differences->Is(Value::Kind::kArray)) return;
  int code = 0;
  for (const Value& item : differences->items) {
    if (item.Is(Value::Kind::kNumber)) {
      // A number outside 0 to 255 parks the code at 256, so the names after it are skipped until
      // the next usable number. In "300 /A 65 /B /C", A is dropped, B gets 65 and C gets 66.
      code = item.number >= 0 && item.number < 256 ? static_cast<int>(item.number) : 256;
    } else if (item.Is(Value::Kind::kName) && code < 256) {
      const char* text = GlyphText(item.text);
      // A name outside the Latin set ("uni3042", "g12") leaves the code to the other tables.
      if (text) differences_[code] = text;
      // Counts for unknown names too, or every later name of the run would land one code too low.
      ++code;
    }
  }
}

void CPdfFont::ReadDescendant(Document& document, const Value& descendant) {
  const Value* info = document.Resolve(descendant.Get("CIDSystemInfo"));
  const Value* ordering = info && info->Is(Value::Kind::kDict) ? document.Resolve(info->Get("Ordering")) : nullptr;
  if (ordering && ordering->Is(Value::Kind::kString)) {
    collection_ = CidCollectionOf(ordering->text);
    // The CIDs of an "Identity" ordering are the program's glyph numbers:
    // only the ToUnicode map knows their text.
    hasCollection_ = ordering->text != "Identity" || !toUnicode_;
  }
  defaultWidth_ = descendant.NumberOr("DW", 1000);
  const Value* dw2 = document.Resolve(descendant.Get("DW2"));
  if (dw2 && dw2->Is(Value::Kind::kArray) && dw2->items.size() == 2) {
    const Value* advance = document.Resolve(&dw2->items[1]);
    // The second number is the vertical displacement, normally negative because glyphs advance
    // downwards; only its size is kept, so [880 -500] gives 500. Zero is ignored, as glyphs would
    // then not advance at all.
    if (IsNumber(advance) && advance->number != 0) verticalAdvance_ = std::fabs(advance->number);
  }
  const Value* widths = document.Resolve(descendant.Get("W"));
  if (widths && widths->Is(Value::Kind::kArray)) ReadCidWidths(document, *widths);
}

// "c [w1 w2 ...]" gives CIDs from c one width each; "first last w" a range.
void CPdfFont::ReadCidWidths(Document& document, const Value& widths) {
  const auto& items = widths.items;
  auto number = [&](size_t k, double& out) {
    const Value* v = k < items.size() ? document.Resolve(&items[k]) : nullptr;
    // The bounds keep the later casts to uint32_t in range. A failure ends the reading of the
    // array, but the ranges gathered so far are kept.
    if (!IsNumber(v) || v->number < 0 || v->number > 0xFFFFFFFF) return false;
    out = v->number;
    return true;
  };
  for (size_t k = 0; k < items.size() && cidWidths_.size() < kMaxWidthRanges;) {
    double first = 0;
    if (!number(k, first)) break;
    const Value* next = k + 1 < items.size() ? document.Resolve(&items[k + 1]) : nullptr;
    if (next && next->Is(Value::Kind::kArray)) {
      auto cid = static_cast<uint32_t>(first);
      for (const Value& w : next->items) {
        const Value* width = document.Resolve(&w);
        if (IsNumber(width) && cidWidths_.size() < kMaxWidthRanges) cidWidths_.push_back({cid, cid, width->number});
        // Goes on past an unusable width, so the following ones keep their CIDs: "10 [500 null
        // 600]" gives 500 to 10 and 600 to 12, and leaves 11 at the default.
        ++cid;
      }
      k += 2;
      continue;
    }
    double last = 0;
    double width = 0;
    if (!number(k + 1, last) || !number(k + 2, width) || last < first) break;
    cidWidths_.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(last), width});
    k += 3;
  }
  // CidWidth needs the ranges in order of their first CID. The sort is stable, and the lookup
  // takes the last of several ranges with the same start, so the one listed later in the file
  // wins.
  std::stable_sort(cidWidths_.begin(), cidWidths_.end(),
                   [](const WidthRange& a, const WidthRange& b) { return a.first < b.first; });
}

void CPdfFont::ReadBuiltInEncoding(Document& document, const Value& dict) {
  const Value* descriptor = document.Resolve(dict.Get("FontDescriptor"));
  if (!descriptor || !descriptor->Is(Value::Kind::kDict)) return;
  const Value* type1 = descriptor->Get("FontFile");
  const Value* compact = descriptor->Get("FontFile3");
  const Value* file = type1 ? type1 : compact;
  if (!file || !file->Is(Value::Kind::kRef)) return;
  PdfObject* program = document.Load(file->ref);
  if (!program || !program->isStream) return;
  if (!type1) {
    const Value* subtype = program->value.Get("Subtype");
    // Of the /FontFile3 programs only bare CFF data is read; with another subtype the built-in
    // table stays empty.
    if (!IsName(subtype) || subtype->text != "Type1C") return;
  }
  const GlyphNames names = type1 ? Type1Encoding(document.StreamData(*program)) : CffEncoding(document.StreamData(*program));
  // builtIn_ keeps the pointers GlyphText returns, and names is gone after this method, so they
  // must not point into it. A name without text leaves nullptr.
  for (size_t code = 0; code < names.size(); ++code)
    if (!names[code].empty()) builtIn_[code] = GlyphText(names[code]);
  document.Release(*program);
}

double CPdfFont::Width(uint8_t code) const {
  // With a FirstChar of 32, code 65 reads entry 33. A code below FirstChar gives a negative index,
  // which must be caught before the cast to size_t.
  const int index = code - firstChar_;
  return index >= 0 && static_cast<size_t>(index) < widths_.size() ? widths_[index] : 600;
}

double CPdfFont::CidWidth(uint32_t cid) const {
  // Finds the first range that starts after the CID and steps back one. With ranges 10-12 and
  // 20-25, CID 11 falls in the first; 15 steps back to it too but lies past its end, and 5 has no
  // range before it, so both get the default width.
  auto it = std::upper_bound(cidWidths_.begin(), cidWidths_.end(), cid,
                             [](uint32_t c, const WidthRange& r) { return c < r.first; });
  if (it == cidWidths_.begin()) return defaultWidth_;
  --it;
  return cid <= it->last ? it->width : defaultWidth_;
}

}  // namespace voranaocx::pdf
