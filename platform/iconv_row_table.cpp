/*
 * Fills conversion rows on demand by running iconv on each of a row's 256 cells. RowOf reads a
 * published pointer without locking and calls FilledRow when there is none; that fills the row
 * under the lock, keeps it in owned_ and publishes it for all threads.
 */
#include "platform/iconv_row_table.h"

#include <iconv.h>
#include <stdexcept>
#include <string>

namespace platform {

IconvRowTable::IconvRowTable(const char* toCode, const char* fromCode, CellInput cellInput)
    : handle_(iconv_open(toCode, fromCode)), cellInput_(cellInput) {
  if (handle_ == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("iconv cannot convert ") + fromCode + " to " + toCode);
}

IconvRowTable::~IconvRowTable() { iconv_close(static_cast<iconv_t>(handle_)); }

const IconvRowTable::Row& IconvRowTable::FilledRow(unsigned char index) {
  std::lock_guard<std::mutex> hold(fillLock_);
  // Another thread may have filled the row while this one waited for the lock.
  if (!owned_[index]) {
    auto row = std::make_unique<Row>();
    Fill(*row, index);
    owned_[index] = std::move(row);
    // Release pairs with the acquire in RowOf, so whoever sees the pointer also sees the finished
    // cells.
    rows_[index].store(owned_[index].get(), std::memory_order_release);
  }
  return *owned_[index];
}

void IconvRowTable::Fill(Row& row, unsigned char index) const {
  auto cd = static_cast<iconv_t>(handle_);
  for (int column = 0; column < 256; ++column) {
    char in[2];
    size_t srcLeft = cellInput_(index, static_cast<unsigned char>(column), in);
    if (srcLeft == 0) continue;
    // Larger than a cell, so that output of 4 bytes can be measured and rejected.
    char out[8];
    char* src = in;
    char* dst = out;
    size_t dstLeft = sizeof out;
    // Resets the conversion state, so a cell that failed cannot affect the next.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv returns the number of inexact conversions, so 0 accepts exact ones only.
    const bool whole = iconv(cd, &src, &srcLeft, &dst, &dstLeft) == 0 && srcLeft == 0;
    const auto length = static_cast<size_t>(dst - out);
    // Only one character that fits a cell is kept; anything else is left
    // to iconv itself.
    if (!whole || length == 0 || length > sizeof row[0].bytes) continue;
    Form& form = row[static_cast<size_t>(column)];
    form.length = static_cast<unsigned char>(length);
    for (size_t i = 0; i < length; ++i) form.bytes[i] = out[i];
  }
}

}  // namespace platform
