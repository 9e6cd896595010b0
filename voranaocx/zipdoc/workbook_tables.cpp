/*
 * Collects the tables that worksheet cells refer to: shared strings, cell formats, sheet header
 * lines and the date system. Entries are stored in the order their part lists them, and that
 * position is the index the lookups use, so leaving one out would shift all that follow. The three
 * Read functions fill separate members and may run in any order, but before the lookups that
 * depend on them. A lookup out of range gives an empty result.
 */
#include "voranaocx/zipdoc/workbook_tables.h"

#include <charconv>

#include "voranaocx/markup/tag_scanner.h"
#include "voranaocx/numbers/excel_formats.h"
#include "voranaocx/zipdoc/xml_text.h"

namespace voranaocx {

namespace {
constexpr uint32_t kLastBuiltInFormat = 57;
constexpr size_t kMaxReservedStrings = 1 << 16;  // the count a part declares is only a hint

// The formats every workbook has without defining them. The text format (49)
// shows a number as written, as General does.
NumberFormat BuiltInFormat(uint32_t id) {
  // The shared table answers first; the switch is reached only for ids it has no format for.
  if (std::optional<NumberFormat> shared = SharedBuiltInFormat(id)) return *shared;
  switch (id) {
    case 0: case 49:
      return NumberFormat::General(0);
    case 1: case 3: case 12: case 13: case 37: case 38:
      return NumberFormat::Fixed(0);
    case 2: case 4: case 39: case 40:
      return NumberFormat::Fixed(2);
    default: return NumberFormat::Blank();
  }
}

bool Opens(const MarkupToken& token) {
  return token.kind == MarkupToken::Kind::kStartTag || token.kind == MarkupToken::Kind::kEmptyElement;
}
}  // namespace

// Reads the digits at the start and ignores what follows: "12abc" gives 12. Empty text, a leading
// sign or blank, or a value above 4294967295 gives the fallback.
uint32_t LeadingNumber(std::string_view text, uint32_t fallback) {
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : fallback;
}

void CWorkbookTables::ReadSharedStrings(std::string_view xml) {
  CTagScanner scanner(xml);
  MarkupToken token;
  std::string item;
  bool inItem = false;
  bool inText = false;
  bool inPhonetic = false;
  while (scanner.Next(token)) {
    if (token.kind == MarkupToken::Kind::kText) {
      // A string formatted in several ways has several "t" runs, which join in item; phonetic
      // readings are left out.
      if (inItem && inText && !inPhonetic) AppendXmlText(token.text, item);
    } else if (LocalNameIs(token, "sst")) {
      if (Opens(token))
        sharedStrings_.Reserve(std::min<size_t>(LeadingNumber(AttributeOf(token, "uniqueCount")), kMaxReservedStrings));
    } else if (LocalNameIs(token, "si")) {
      if (inItem) sharedStrings_.Add(item);  // an item left open ends at the next
      item.clear();
      inItem = token.kind == MarkupToken::Kind::kStartTag;
      // An empty string still takes an index. Of "a", an empty item and "b", cells refer to "b" as
      // 2; without this entry it would answer to 1.
      if (token.kind == MarkupToken::Kind::kEmptyElement) sharedStrings_.Add(item);
    } else if (LocalNameIs(token, "t")) {
      inText = token.kind == MarkupToken::Kind::kStartTag;
    } else if (LocalNameIs(token, "rPh")) {
      inPhonetic = token.kind == MarkupToken::Kind::kStartTag;
    }
  }
  if (inItem) sharedStrings_.Add(item);  // a part cut inside its last item
}

void CWorkbookTables::ReadStyles(std::string_view xml) {
  CTagScanner scanner(xml);
  MarkupToken token;
  // "xf" elements also occur in other lists, but a cell's style number counts only those inside
  // "cellXfs".
  bool inCellStyles = false;
  while (scanner.Next(token)) {
    if (token.kind == MarkupToken::Kind::kText) continue;
    if (LocalNameIs(token, "cellXfs")) {
      inCellStyles = token.kind == MarkupToken::Kind::kStartTag;
    } else if (LocalNameIs(token, "xf")) {
      if (inCellStyles && Opens(token)) cellFormatIds_.push_back(LeadingNumber(AttributeOf(token, "numFmtId")));
    } else if (LocalNameIs(token, "numFmt") && Opens(token)) {
      // The format text is tested for digits, "%" and date letters only, so
      // it needs no decoding.
      if (auto format = CustomNumberFormat(AttributeOf(token, "formatCode")))
        customFormats_.insert_or_assign(LeadingNumber(AttributeOf(token, "numFmtId")), *format);
    }
  }
}

void CWorkbookTables::ReadWorkbook(std::string_view xml) {
  CTagScanner scanner(xml);
  MarkupToken token;
  while (scanner.Next(token)) {
    if (!Opens(token)) continue;
    if (LocalNameIs(token, "sheet")) {
      std::string header;
      AppendSheetHeader(AttributeOf(token, "name"), header);
      sheetHeaders_.Add(header);
    } else if (LocalNameIs(token, "workbookPr")) {
      std::string_view flag = AttributeOf(token, "date1904");
      date1904_ = flag == "1" || NameEqualsNoCase(flag, "true");
    }
  }
}

std::optional<std::string_view> CWorkbookTables::SharedString(size_t index) const {
  if (index >= sharedStrings_.Count()) return std::nullopt;
  // The view points into the table's own storage, so reading more shared strings may invalidate
  // it.
  return sharedStrings_.At(index);
}

std::optional<NumberFormat> CWorkbookTables::CellFormat(size_t styleIndex) const {
  if (styleIndex >= cellFormatIds_.size()) return std::nullopt;
  const uint32_t id = cellFormatIds_[styleIndex];
  // The id is resolved at lookup, not while reading, so the styles part may list its formats
  // before or after the cell styles. An id above the built-in range with no stored custom format
  // shows two decimals.
  if (id <= kLastBuiltInFormat) return BuiltInFormat(id);
  auto custom = customFormats_.find(id);
  return custom != customFormats_.end() ? custom->second : NumberFormat::Fixed(2);
}

std::string_view CWorkbookTables::SheetHeader(size_t n) const {
  // Sheets count from 1 and the list from 0: sheet 1 is entry 0, and n of 0 gives the empty
  // header.
  return n >= 1 && n <= sheetHeaders_.Count() ? sheetHeaders_.At(n - 1) : std::string_view();
}

}  // namespace voranaocx
