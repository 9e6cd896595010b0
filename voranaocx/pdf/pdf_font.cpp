#include "voranaocx/pdf/pdf_font.h"

#include "voranaocx/pdf/char_tables.h"

namespace voranaocx::pdf {

EncodingKind EncodingKindOf(std::string_view name) {
  auto starts = [&](std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; };
  if (starts("Identity")) return EncodingKind::kIdentity;
  if (starts("H") || starts("V")) return EncodingKind::kJis;
  if (starts("WinAnsiEncoding")) return EncodingKind::kWinAnsi;
  if (starts("MacRomanEncoding")) return EncodingKind::kMacRoman;
  if (starts("UniJIS-UCS2")) return EncodingKind::kUcs2;
  if (starts("90ms") || starts("78ms") || starts("90pv") || starts("83pv")) return EncodingKind::kShiftJis;
  if (starts("EUC")) return EncodingKind::kEucJp;
  return EncodingKind::kStandard;
}

CPdfFont::CPdfFont(Document& document, const Value& dict, std::shared_ptr<const ToUnicodeMap> toUnicode)
    : toUnicode_(std::move(toUnicode)) {
  const Value* encoding = document.Resolve(dict.Get("Encoding"));
  if (encoding && encoding->Is(Value::Kind::kName)) {
    kind_ = EncodingKindOf(encoding->text);
    vertical_ = encoding->text.starts_with("90pv") || encoding->text.starts_with("83pv");
  } else if (encoding && encoding->Is(Value::Kind::kDict)) {
    const Value* base = encoding->Get("BaseEncoding");
    if (base && base->Is(Value::Kind::kName)) kind_ = EncodingKindOf(base->text);
    ReadDifferences(document, *encoding);
  }
  const double first = dict.NumberOr("FirstChar", 0);
  const double last = dict.NumberOr("LastChar", 255);
  const Value* widths = document.Resolve(dict.Get("Widths"));
  if (widths && widths->Is(Value::Kind::kArray) && first >= 0 && first < 256 && last >= first) {
    firstChar_ = static_cast<int>(first);
    const size_t count = std::min<size_t>(widths->items.size(), 256 - firstChar_);
    widths_.reserve(count);
    for (size_t k = 0; k < count; ++k) {
      const Value* w = document.Resolve(&widths->items[k]);
      widths_.push_back(w && w->Is(Value::Kind::kNumber) ? w->number : 600);
    }
  }
}

void CPdfFont::ReadDifferences(Document& document, const Value& encoding) {
  const Value* differences = document.Resolve(encoding.Get("Differences"));
  if (!differences || !differences->Is(Value::Kind::kArray)) return;
  int code = 0;
  for (const Value& item : differences->items) {
    if (item.Is(Value::Kind::kNumber)) {
      code = item.number >= 0 && item.number < 256 ? static_cast<int>(item.number) : 256;
    } else if (item.Is(Value::Kind::kName) && code < 256) {
      const char* text = GlyphText(item.text);
      // A name outside the Latin set ("uni3042", "g12") leaves the code to the other tables.
      if (text) differences_[code] = text;
      ++code;
    }
  }
}

double CPdfFont::Width(uint8_t code) const {
  const int index = code - firstChar_;
  return index >= 0 && static_cast<size_t>(index) < widths_.size() ? widths_[index] : 600;
}

}  // namespace voranaocx::pdf
