// The text of OpenDocument spreadsheets ("content.xml"): each table row on
// a line, each cell's text followed by a tab.
#pragma once

#include <string>
#include <string_view>

namespace voranaocx {

// An OpenDocument spreadsheet's rows, cells separated by tabs, each sheet
// under a "[name]" line.
void AppendSpreadsheetText(std::string_view xml, std::string& out);

}  // namespace voranaocx
