/*
 * Builds the lookup tables between code page 932 and Unicode by sending each candidate character
 * through the platform converter. Lead bytes are numbered first, because those numbers are the row
 * indexes of the pair table; the reverse table follows.
 */
#include "tozuri/cp932_tables.h"

#include <string>

#include "platform/codepage.h"
#include "tozuri/byte_class.h"

namespace tozuri {

namespace {
// 31 rows and 29 rows; the count must cover every byte classed as kSjisLead.
constexpr int kLeadRows = 60;  // 81-9F and E0-FC

// One character through the platform converter; empty when it did not convert.
std::string ConvertOne(const platform::CodeConverter& converter, const void* in, size_t size) {
  std::string out;
  return converter.Convert(std::string_view(static_cast<const char*>(in), size), out) ? out : std::string();
}
}  // namespace

const Cp932Tables& Cp932Tables::Get() {
  // Built on the first call, once even if several threads arrive together.
  static const Cp932Tables tables;
  return tables;
}

// Each character is converted once (a few milliseconds for both tables).
Cp932Tables::Cp932Tables() : pairUtf8_(kLeadRows * 256), sjisOf_(65536, kNoSjis) {
  int row = 0;
  for (int b = 0; b < 256; ++b) leadRow_[b] = Is(static_cast<uint8_t>(b), kSjisLead) ? static_cast<int8_t>(row++) : -1;

  platform::CodeConverter toUtf8("UTF-8", "CP932", "");
  for (int lead = 0; lead < 256; ++lead) {
    if (leadRow_[lead] < 0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const uint8_t pair[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
      std::string utf8 = ConvertOne(toUtf8, pair, 2);
      if (utf8.empty() || utf8.size() > 3) continue;
      // The bytes E3 81 82 pack to 0x03E38182. Pairs skipped above keep 0, meaning no conversion.
      uint32_t packed = static_cast<uint32_t>(utf8.size()) << 24;
      for (size_t i = 0; i < utf8.size(); ++i)
        packed |= static_cast<uint32_t>(static_cast<uint8_t>(utf8[i])) << (16 - 8 * i);
      pairUtf8_[leadRow_[lead] * 256 + trail] = packed;
    }
  }

  platform::CodeConverter toSjis("CP932", "UTF-8", "");
  uint8_t utf8[3];
  for (unsigned cp = 0; cp < 0x10000; ++cp) {
    // Surrogates are not characters, so their entries stay kNoSjis.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string sjis = ConvertOne(toSjis, utf8, PutUtf8(utf8, cp));
    if (sjis.size() == 1)
      sjisOf_[cp] = static_cast<uint8_t>(sjis[0]);
    else if (sjis.size() == 2)
      sjisOf_[cp] = static_cast<uint16_t>(static_cast<uint8_t>(sjis[0]) << 8 | static_cast<uint8_t>(sjis[1]));
  }
}

}  // namespace tozuri
