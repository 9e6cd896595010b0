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
// The colour setting of red, green and blue.
std::string RgbText(int red, int green, int blue);

// A row of the display settings' colour list: "number,caption,red,green,blue".
std::string ColorRowText(int number, const std::string& caption, const std::string& rgb);
// The colour setting a row holds; false when its colour cannot be read.
bool ColorOfRow(const std::string& row, std::string& rgb);
