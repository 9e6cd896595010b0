// Where the next cell of a worksheet goes in the text: a new row starts a
// new line (except the sheet's first), and each column step is one tab, so
// empty rows leave no blank lines and a row's first cell in column 3 comes
// after three tabs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace voranaocx {

// Most text a worksheet of inputBytes may give. Shared strings repeated in
// many cells, or wide gaps costing a tab per column, let the text outgrow
// its source; this much, and never more than the ceiling, is kept.
inline size_t WorksheetTextLimit(size_t inputBytes) {
  constexpr size_t kOutputPerInputByte = 8;
  constexpr size_t kOutputFloor = size_t{16} << 20;
  constexpr size_t kOutputCeiling = size_t{1} << 30;
  return std::clamp(inputBytes * kOutputPerInputByte, kOutputFloor, kOutputCeiling);
}

class CCellPlacement {
 public:
  // At the start of a sheet.
  void Reset() { lastRow_ = lastColumn_ = -1; }
  // Appends the line end and tabs that lead from the last cell to this one.
  void Place(uint32_t row, uint32_t column, std::string& out) {
    if (row != lastRow_) {
      if (lastRow_ != -1) out += "\r\n";
      lastRow_ = row;
      lastColumn_ = 0;
    }
    if (column > lastColumn_) out.append(static_cast<size_t>(column - lastColumn_), '\t');
    lastColumn_ = column;
  }

 private:
  int64_t lastRow_ = -1;
  int64_t lastColumn_ = -1;
};

}  // namespace voranaocx
