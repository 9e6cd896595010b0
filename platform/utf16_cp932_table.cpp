#include "platform/utf16_cp932_table.h"

#include <iconv.h>
#include <stdexcept>

namespace platform {

Utf16Cp932Table::Utf16Cp932Table() : handle_(iconv_open("CP932", "UTF-16LE")) {
  if (handle_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert UTF-16LE to CP932");
}

Utf16Cp932Table::~Utf16Cp932Table() { iconv_close(static_cast<iconv_t>(handle_)); }

const Utf16Cp932Table::Row& Utf16Cp932Table::FilledRow(unsigned char high) {
  std::lock_guard<std::mutex> hold(fillLock_);
  if (!owned_[high]) {
    auto row = std::make_unique<Row>();
    Fill(*row, high);
    owned_[high] = std::move(row);
    rows_[high].store(owned_[high].get(), std::memory_order_release);
  }
  return *owned_[high];
}

void Utf16Cp932Table::Fill(Row& row, unsigned char high) const {
  auto cd = static_cast<iconv_t>(handle_);
  for (int low = 0; low < 256; ++low) {
    char in[2] = {static_cast<char>(low), static_cast<char>(high)};
    char out[8];
    char* src = in;
    char* dst = out;
    size_t srcLeft = sizeof in;
    size_t dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool whole = iconv(cd, &src, &srcLeft, &dst, &dstLeft) == 0 && srcLeft == 0;
    const auto length = static_cast<size_t>(dst - out);
    if (!whole || length == 0 || length > sizeof row[0].bytes) continue;
    SjisForm& form = row[static_cast<size_t>(low)];
    form.length = static_cast<unsigned char>(length);
    for (size_t i = 0; i < length; ++i) form.bytes[i] = out[i];
  }
}

void Utf16Cp932Table::Append(std::string_view utf16le, char substitute, std::string& out) {
  // Through a small buffer: growing out to the longest possible result
  // first would clear, and fault in, memory twice the text's size.
  char chunk[4096];
  const size_t room = sizeof chunk - 1;  // a unit gives at most 2 bytes
  size_t used = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(utf16le.data());
  const auto* end = p + (utf16le.size() & ~size_t{1});
  for (; p < end; p += 2) {
    if (used >= room) {
      out.append(chunk, used);
      used = 0;
    }
    const SjisForm& form = RowOf(p[1])[p[0]];
    if (form.length == 0) {
      chunk[used++] = substitute;
      continue;
    }
    chunk[used++] = form.bytes[0];
    if (form.length == 2) chunk[used++] = form.bytes[1];
  }
  out.append(chunk, used);
}

}  // namespace platform
