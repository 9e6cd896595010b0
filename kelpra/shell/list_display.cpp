/*
 * Gives the result list its settings in usable form: a reference to the width behind a key, the
 * options for its cells, and colours converted between text and numbers. ColorOfRow undoes
 * ColorRowText and relies on ParseRgb to check the colour.
 */
#include "kelpra/shell/list_display.h"

#include <cstdio>

int& ColumnWidth(COptionRecord& options, CWidthKey key) {
  // The key's value is the index, so the members must keep the order of CWidthKey and a key beyond
  // the table must not be passed.
  static constexpr int COptionRecord::*kWidths[kWidthKeyCount] = {
      &COptionRecord::cxDown,     &COptionRecord::cxTreePath, &COptionRecord::cxTreeFile, &COptionRecord::cxTreeLine,
      &COptionRecord::cxListLine, &COptionRecord::cxPathPath, &COptionRecord::cxPathLine, &COptionRecord::cxFileFile,
      &COptionRecord::cxFileLine, &COptionRecord::cxName,     &COptionRecord::cxSize,     &COptionRecord::cxDate,
      &COptionRecord::cxAttr,     &COptionRecord::cxPath,     &COptionRecord::cxLine};
  return options.*kWidths[static_cast<int>(key)];
}

CCellOptions CellOptionsOf(const COptionRecord& options) {
  return {options.OptDispNum == 2 ? 2 : 1, options.fDispDoc != 0};
}

bool ParseRgb(const std::string& text, int rgb[3]) {
  int used = 0;
  if (std::sscanf(text.c_str(), " %d , %d , %d %n", &rgb[0], &rgb[1], &rgb[2], &used) != 3) return false;
  // The scan must reach the end of the text: 1,2,3x yields three numbers but stops after 5 of 6
  // characters.
  if (static_cast<size_t>(used) != text.size()) return false;
  for (int i = 0; i < 3; ++i)
    if (rgb[i] < 0 || rgb[i] > 255) return false;
  return true;
}

std::string RgbText(int red, int green, int blue) {
  return std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue);
}

std::string ColorRowText(int number, const std::string& caption, const std::string& rgb) {
  return std::to_string(number) + "," + caption + "," + rgb;
}

bool ColorOfRow(const std::string& row, std::string& rgb) {
  // For 12,Text,0,128,255 the commas at 2 and 7 leave 0,128,255; a caption must hold no comma, or
  // the row cannot be read.
  size_t first = row.find(',');
  size_t second = first == std::string::npos ? first : row.find(',', first + 1);
  if (second == std::string::npos) return false;
  int parts[3];
  if (!ParseRgb(row.substr(second + 1), parts)) return false;
  rgb = RgbText(parts[0], parts[1], parts[2]);
  return true;
}
