#include "voranaocx/zipdoc/spreadsheet_text.h"

#include "voranaocx/markup/tag_scanner.h"
#include "voranaocx/zipdoc/xml_text.h"

namespace voranaocx {

void AppendSpreadsheetText(std::string_view xml, std::string& out) {
  CTagScanner scanner(xml);
  MarkupToken token;
  while (scanner.Next(token)) {
    if (token.kind == MarkupToken::Kind::kText) {
      AppendXmlText(token.text, out);
    } else if (NameEqualsNoCase(token.name, "table:table-cell")) {
      // An empty cell, or the end of one; repeated empty cells give one tab.
      if (token.kind != MarkupToken::Kind::kStartTag) out += '\t';
    } else if (NameEqualsNoCase(token.name, "table:table-row")) {
      if (token.kind != MarkupToken::Kind::kStartTag) out += "\r\n";
    } else if (token.kind == MarkupToken::Kind::kStartTag && NameEqualsNoCase(token.name, "table:table")) {
      // The sheet's name heads its rows, as in an Office Open XML workbook.
      const std::string_view name = AttributeOf(token, "table:name");
      if (!name.empty()) AppendSheetHeader(name, out);
    }
  }
}

}  // namespace voranaocx
