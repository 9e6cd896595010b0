// What every reader of the documents' XML parts shares: text runs of a part
// (UTF-8) appended as Shift_JIS, and names and attributes of its tags.
#pragma once

#include <string>
#include <string_view>

#include "voranaocx/markup/tag_scanner.h"

namespace voranaocx {

// Appends a text run of a part, converted to Shift_JIS, with entities and
// character references replaced and line ends dropped; returns whether it
// wrote anything.
bool AppendXmlText(std::string_view utf8Run, std::string& out);

// The line that heads a sheet's rows: "[" + its name (XML text) + "]" CR LF.
void AppendSheetHeader(std::string_view xmlName, std::string& out);

// An OpenDocument content part from its "office:body" on (the whole part
// when it has none): the styles before it hold literal texts of number
// formats ("%", "/") that are no text of the document.
std::string_view OpenDocumentBody(std::string_view contentXml);

// An OpenDocument styles part's "office:master-styles" element, whose page
// styles hold the headers and footers; nothing when it has none (the
// styles around it hold no text of the document).
std::string_view OpenDocumentMasterStyles(std::string_view stylesXml);

// Whole names compared without regard to ASCII case.
bool NameEqualsNoCase(std::string_view a, std::string_view b);

// The tag's name without its namespace prefix equals localName (ignoring case).
bool LocalNameIs(const MarkupToken& tag, std::string_view localName);

// The value of the tag's attribute named name (ignoring case); empty when
// it has none.
std::string_view AttributeOf(const MarkupToken& tag, std::string_view name);

}  // namespace voranaocx
