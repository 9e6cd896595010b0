#include "platform/cp932_table.h"

#include "platform/codepage.h"

namespace platform {

namespace {
size_t Cp932Cell(unsigned char lead, unsigned char second, char* input) {
  if (lead == 0) {
    if (IsSjisLead(second)) return 0;
    input[0] = static_cast<char>(second);
    return 1;
  }
  input[0] = static_cast<char>(lead);
  input[1] = static_cast<char>(second);
  return 2;
}
}  // namespace

Cp932Table::Cp932Table() : table_("UTF-8", "CP932", &Cp932Cell) {}

bool Cp932Table::Append(std::string_view sjis, std::string& out) {
  const IconvRowTable::Row& singles = table_.RowOf(0);
  size_t mark = out.size();
  out.resize(mark + sjis.size() * 3);  // a single byte gives at most 3
  char* to = out.data() + mark;
  const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
  const unsigned char* end = p + sjis.size();
  while (p < end) {
    const IconvRowTable::Form* form;
    if (IsSjisLead(*p)) {
      if (end - p < 2) return false;
      form = &table_.RowOf(p[0])[p[1]];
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
