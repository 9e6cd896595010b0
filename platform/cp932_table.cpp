#include "platform/cp932_table.h"

#include <algorithm>
#include <cstring>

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
  const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
  const unsigned char* end = p + sjis.size();
  // A piece at a time into a buffer of its own, so out grows by what each
  // piece gave with no room cleared beforehand. A character gives at most
  // 3 bytes, a pair never more than its bytes' worth.
  constexpr ptrdiff_t kPiece = 512;
  char buffer[kPiece * 3];
  while (p < end) {
    char* to = buffer;
    const unsigned char* pieceEnd = p + std::min(end - p, kPiece);
    while (p < pieceEnd) {
      // ASCII reads the same in UTF-8; Japanese text has short runs of
      // it, which a byte loop copies faster than a call would.
      if (*p < 0x80) {
        *to++ = static_cast<char>(*p++);
        continue;
      }
      const IconvRowTable::Form* form;
      if (IsSjisLead(*p)) {
        if (end - p < 2) return false;
        form = &table_.RowOf(p[0])[p[1]];
        p += 2;
      } else {
        form = &singles[*p++];
      }
      if (form->length == 0) return false;
      std::memcpy(to, form->bytes, sizeof form->bytes);
      to += form->length;
    }
    out.append(buffer, to);
  }
  return true;
}

}  // namespace platform
