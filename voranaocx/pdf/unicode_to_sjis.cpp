#include "voranaocx/pdf/unicode_to_sjis.h"

#include <vector>

#include "platform/codepage.h"

namespace voranaocx::pdf {

namespace {
// Every code page 932 code is converted to Unicode once; each Unicode value
// found is converted back, so duplicates (NEC and IBM extensions) map to the
// code the code page itself prefers.
std::vector<uint16_t> BuildTable() {
  std::vector<uint16_t> table(0x10000, 0);
  const platform::CodeConverter toUnicode("UTF-16LE", "CP932", "");
  const platform::CodeConverter toSjis("CP932", "UTF-16LE", "");
  auto visit = [&](const std::string& sjis) {
    std::string units;
    if (!toUnicode.Convert(sjis, units) || units.size() != 2) return;
    const auto u = static_cast<uint16_t>(static_cast<unsigned char>(units[0]) | static_cast<unsigned char>(units[1]) << 8);
    if (table[u] != 0) return;
    std::string back;
    if (!toSjis.Convert(units, back) || back.empty() || back.size() > 2) return;
    uint16_t code = static_cast<unsigned char>(back[0]);
    if (back.size() == 2) code = static_cast<uint16_t>(code << 8 | static_cast<unsigned char>(back[1]));
    table[u] = code;
  };
  for (int single = 1; single < 0x100; ++single)
    if (!platform::IsSjisLead(static_cast<unsigned char>(single))) visit(std::string(1, static_cast<char>(single)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!platform::IsSjisLead(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) visit(std::string{static_cast<char>(lead), static_cast<char>(trail)});
  }
  return table;
}
}  // namespace

uint16_t UnicodeToSjis(uint16_t unicode) {
  static const std::vector<uint16_t> table = BuildTable();
  return table[unicode];
}

}  // namespace voranaocx::pdf
