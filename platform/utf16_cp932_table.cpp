#include "platform/utf16_cp932_table.h"

namespace platform {

namespace {
size_t Utf16Cell(unsigned char high, unsigned char low, char* input) {
  input[0] = static_cast<char>(low);
  input[1] = static_cast<char>(high);
  return 2;
}
}  // namespace

Utf16Cp932Table::Utf16Cp932Table() : table_("CP932", "UTF-16LE", &Utf16Cell) {}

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
    const IconvRowTable::Form& form = table_.RowOf(p[1])[p[0]];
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
