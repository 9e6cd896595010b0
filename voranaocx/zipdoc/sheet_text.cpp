/*
 * Writes one worksheet as tab-separated lines in a single pass over its tags. CSheetWriter keeps a
 * cursor, row_ and column_, for the place the next output falls; where a row or cell names a later
 * place, the gap is filled with line ends or tabs. StartCell fixes the cell's type and number
 * format, and flags set by the tags inside it decide which text is written. The workbook's tables
 * must be filled beforehand, as shared strings, formats and the date system are looked up while
 * values arrive.
 */
#include "voranaocx/zipdoc/sheet_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "voranaocx/markup/tag_scanner.h"
#include "voranaocx/zipdoc/xml_text.h"

namespace voranaocx {

namespace {
// The largest sheet a spreadsheet program writes; references beyond it are
// taken as its edge.
constexpr uint32_t kMaxRow = 1048576;
constexpr uint32_t kMaxColumn = 16384;

// The column of a cell reference's letters: A is 1, Z 26, AA 27.
uint32_t ColumnOf(std::string_view reference) {
  uint32_t column = 0;
  for (char c : reference) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    // "XFD" runs 24, 24 * 26 + 6 = 630, 630 * 26 + 4 = 16384, the last column. Clamping at each
    // letter, not at the end, keeps a long run of letters from overflowing. A reference without
    // letters gives 0, which leaves the cursor where it is.
    column = std::min(column * 26 + static_cast<uint32_t>(c - 'A' + 1), kMaxColumn);
  }
  return column;
}

class CSheetWriter {
 public:
  CSheetWriter(const CWorkbookTables& workbook, std::string& out) : workbook_(workbook), out_(out) {}

  void Token(const MarkupToken& token) {
    const bool opens = token.kind == MarkupToken::Kind::kStartTag;
    const bool isEmpty = token.kind == MarkupToken::Kind::kEmptyElement;
    if (token.kind == MarkupToken::Kind::kText) {
      Text(token.text);
    } else if (LocalNameIs(token, "row")) {
      // A self-closing row or cell is both started and ended, so both tests run for it.
      if (opens || isEmpty) StartRow(token);
      if (!opens) EndRow();
    } else if (LocalNameIs(token, "c")) {
      if (opens || isEmpty) StartCell(token);
      if (!opens) EndCell();
    } else if (LocalNameIs(token, "v")) {
      inValue_ = opens;
    } else if (LocalNameIs(token, "f")) {
      inFormula_ = opens;
    } else if (LocalNameIs(token, "is")) {
      inInlineString_ = opens;
    } else if (LocalNameIs(token, "t")) {
      inInlineText_ = opens && inInlineString_;
    } else if (LocalNameIs(token, "rPh")) {
      inPhonetic_ = opens;
    }
  }

 private:
  enum class CellType { kNumber, kSharedString, kText };

  static CellType CellTypeOf(std::string_view type) {
    if (type == "s") return CellType::kSharedString;
    // Inline strings and error values are text too: read as numbers they
    // would be lost.
    if (type == "str" || type == "inlineStr" || type == "e") return CellType::kText;
    return CellType::kNumber;
  }

  void StartRow(const MarkupToken& row) {
    const uint32_t number = std::min(LeadingNumber(AttributeOf(row, "r")), kMaxRow);
    // With the cursor on row 1, a row numbered 4 writes three line ends first. A number at or
    // below the cursor writes none, and the row simply takes the next line.
    for (; row_ < number; ++row_) out_ += "\r\n";
    column_ = 1;
  }
  void EndRow() {
    out_ += "\r\n";
    row_ = std::min(row_ + 1, kMaxRow);
    column_ = 1;
  }

  void StartCell(const MarkupToken& cell) {
    type_ = CellTypeOf(AttributeOf(cell, "t"));
    const std::string_view style = AttributeOf(cell, "s");
    format_ = style.empty() ? std::nullopt : workbook_.CellFormat(LeadingNumber(style, UINT32_MAX));
    const uint32_t column = ColumnOf(AttributeOf(cell, "r"));
    // With the cursor on column 1, a cell at "D5" (column 4) writes three tabs.
    if (column > column_) {
      out_.append(column - column_, '\t');
      column_ = column;
    }
  }
  void EndCell() {
    out_ += '\t';
    column_ = std::min(column_ + 1, kMaxColumn);
    // Clearing the flags here keeps a tag left open in one cell from affecting the next.
    inValue_ = inFormula_ = inInlineString_ = inInlineText_ = inPhonetic_ = false;
  }

  void Text(std::string_view text) {
    if (inInlineText_ && !inPhonetic_) {
      AppendXmlText(text, out_);
    } else if (inValue_ && !inFormula_) {
      Value(text);
    }
  }

  void Value(std::string_view text) {
    if (type_ == CellType::kSharedString) {
      // An index outside the table writes nothing, but EndCell still adds the tab, so later cells
      // keep their columns.
      if (auto shared = workbook_.SharedString(LeadingNumber(text, UINT32_MAX))) out_ += *shared;
      return;
    }
    // Text cells, cells without a style and General numbers are written as
    // they stand: rounding would lose digits someone may search for.
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (type_ == CellType::kText || !format_ || format_->kind == NumberFormat::Kind::kGeneral ||
        error != std::errc()) {
      AppendXmlText(text, out_);
      return;
    }
    // Only dates are shifted: a plain number means the same in either date system.
    if (format_->kind == NumberFormat::Kind::kDate && workbook_.Uses1904Dates()) number += kDate1904Offset;
    AppendFormattedNumber(number, *format_, out_);
  }

  const CWorkbookTables& workbook_;
  std::string& out_;
  uint32_t row_ = 1;
  uint32_t column_ = 1;
  CellType type_ = CellType::kNumber;
  std::optional<NumberFormat> format_;
  bool inValue_ = false;
  bool inFormula_ = false;
  bool inInlineString_ = false;
  bool inInlineText_ = false;
  bool inPhonetic_ = false;
};
}  // namespace

// The limit counts what out held before the call and is tested between tokens, so the last token
// may carry out past it; one row jump can write up to 1048575 line ends.
void AppendSheetText(std::string_view xml, const CWorkbookTables& workbook, std::string& out, size_t limit) {
  CSheetWriter writer(workbook, out);
  CTagScanner scanner(xml);
  MarkupToken token;
  while (out.size() < limit && scanner.Next(token)) writer.Token(token);
}

}  // namespace voranaocx
