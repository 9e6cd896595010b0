// The text of one worksheet part: a line per row, a tab after each cell,
// skipped rows and columns kept as empty lines and tabs, numbers written
// after their cell formats.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "voranaocx/zipdoc/workbook_tables.h"

namespace voranaocx {

// Appends the sheet's text to out; stops adding rows once out holds limit
// bytes (skipped rows and columns cost a line end or a tab each).
void AppendSheetText(std::string_view xml, const CWorkbookTables& workbook, std::string& out, size_t limit);

}  // namespace voranaocx
