// The result list's settings in the option record: the column widths by key
// and what hit lines show.
#pragma once

#include <string>

#include "kelpra/dive/result_cells.h"
#include "kelpra/shell/option_record.h"

// The stored width of key (not kRest).
int& ColumnWidth(COptionRecord& options, CWidthKey key);
CCellOptions CellOptionsOf(const COptionRecord& options);

// A colour setting "red,green,blue", each 0 to 255; false when it is not one.
bool ParseRgb(const std::string& text, int rgb[3]);
