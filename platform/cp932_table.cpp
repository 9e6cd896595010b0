#include "platform/cp932_table.h"

#include <iconv.h>
#include <stdexcept>

#include "platform/codepage.h"

namespace platform {

Cp932Table::Cp932Table() : handle_(iconv_open("UTF-8", "CP932")) {
  if (handle_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert CP932 to UTF-8");
}

Cp932Table::~Cp932Table() { iconv_close(static_cast<iconv_t>(handle_)); }

const Cp932Table::Row& Cp932Table::FilledRow(unsigned char lead) {
  std::lock_guard<std::mutex> hold(fillLock_);
  if (!owned_[lead]) {
    auto row = std::make_unique<Row>();
    Fill(*row, lead);
    owned_[lead] = std::move(row);
    rows_[lead].store(owned_[lead].get(), std::memory_order_release);
  }
  return *owned_[lead];
}

void Cp932Table::Fill(Row& row, unsigned char lead) const {
  auto cd = static_cast<iconv_t>(handle_);
  for (int second = 0; second < 256; ++second) {
    if (lead == 0 && IsSjisLead(static_cast<unsigned char>(second))) continue;
    char in[2] = {static_cast<char>(lead ? lead : second), static_cast<char>(second)};
    char out[8];
    char* src = in;
    char* dst = out;
    size_t srcLeft = lead ? 2 : 1;
    size_t dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    bool whole = iconv(cd, &src, &srcLeft, &dst, &dstLeft) == 0 && srcLeft == 0;
    size_t length = static_cast<size_t>(dst - out);
    // Only one character of at most 3 bytes fits an entry; anything else
    // is left to iconv itself.
    if (!whole || length == 0 || length > sizeof row[0].bytes) continue;
    Utf8Form& form = row[static_cast<size_t>(second)];
    form.length = static_cast<unsigned char>(length);
    for (size_t i = 0; i < length; ++i) form.bytes[i] = out[i];
  }
}

bool Cp932Table::Append(std::string_view sjis, std::string& out) {
  const Row& singles = RowOf(0);
  size_t mark = out.size();
  out.resize(mark + sjis.size() * 3);  // a single byte gives at most 3
  char* to = out.data() + mark;
  const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
  const unsigned char* end = p + sjis.size();
  while (p < end) {
    const Utf8Form* form;
    if (IsSjisLead(*p)) {
      if (end - p < 2) return false;
      form = &RowOf(p[0])[p[1]];
      p += 2;
    } else {
      form = &singles[*p++];
    }
    if (form->length == 0) return false;
    for (int i = 0; i < form->length; ++i) *to++ = form->bytes[i];
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return true;
}

}  // namespace platform
