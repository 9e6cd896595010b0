/*
 * Walks a worksheet's records once, front to back, and writes each cell straight into one string.
 * A record is a 16-bit type, a 16-bit length and that many bytes of data; label, integer, number
 * and formula records are used and others stepped over. For a cell, CCellPlacement first gets the
 * row and column, then the label text or formatted number is appended, so the two steps must keep
 * this order. Output stops at a limit set from the file's size.
 */
#include "voranaocx/formats/lotus_converter.h"

#include <algorithm>
#include <cmath>

#include "voranaocx/engine/converter.h"
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/cell_placement.h"
#include "voranaocx/formats/allocation_guard.h"
#include "voranaocx/formats/file_bytes.h"
#include "voranaocx/numbers/date_serial.h"
#include "voranaocx/numbers/number_format.h"
#include "voranaocx/storage/little_endian.h"

namespace voranaocx {

namespace {

enum Record : uint16_t {
  kEndOfFile = 1,
  kInteger = 13,
  kNumber = 14,
  kLabel = 15,
  kFormula = 16,
  kLabel3D = 22,
};

constexpr size_t kRecordHeaderSize = 4;
constexpr size_t kMaxLabelData = 262;
constexpr size_t kMaxLabel3DData = 260;
constexpr uint32_t kColumnCount = 256;
constexpr int kSpecialDecimals = 6;  // the shortest form of a plain "%f"

// The format byte: bits 4 to 6 the class, bits 0 to 3 the decimals.
void AppendLotusNumber(double value, uint8_t format, std::string& out) {
  if (!std::isfinite(value)) return;
  const int decimals = format & 0x0F;
  // The top bit is masked off. 0x22 is class 2 with 2 decimals, a yen amount; 0x72 is class 7,
  // where the low bits choose a date form instead.
  switch ((format >> 4) & 7) {
    case 1: return AppendFormattedNumber(value, {NumberFormat::Kind::kExponent, decimals, {}}, out);
    case 2:
      out += '\\';  // the yen sign in Shift_JIS
      return AppendFormattedNumber(value, NumberFormat::Fixed(decimals), out);
    case 3: return AppendFormattedNumber(value, NumberFormat::Percent(decimals), out);
    case 7:
      switch (decimals) {
        case 2: return AppendFormattedNumber(value, NumberFormat::Date("%Y/%m/%d"), out);
        case 3: return AppendFormattedNumber(value, NumberFormat::Date(kMonthDayKanji), out);
        case 4: return AppendFormattedNumber(value, NumberFormat::Date(kYearMonthKanji), out);
        case 5: return;  // hidden
        default: return AppendFormattedNumber(value, NumberFormat::General(kSpecialDecimals), out);
      }
    default: return AppendFormattedNumber(value, NumberFormat::Fixed(decimals), out);
  }
}

// A label's text: after a "'" or "^" prefix, else from the prefix on; up to
// its NUL.
std::string_view LabelText(std::string_view prefixed) {
  // At most one prefix character is removed; a label starting with any other character keeps it.
  if (!prefixed.empty() && (prefixed[0] == '\'' || prefixed[0] == '^')) prefixed.remove_prefix(1);
  return prefixed.substr(0, prefixed.find('\0'));
}

}  // namespace

std::string CLotusConverter::Convert(platform::File& file) {
  std::string content;
  if (!ReadFileBytes(file, content)) throw ConvertFailure("read failed");
  return WorksheetText(content);
}

std::string CLotusConverter::WorksheetText(std::string_view content) {
  const size_t limit = WorksheetTextLimit(content.size());
  std::string out;
  return TextKeptOnAllocationFailure("Lotus 1-2-3", out, [&] {
    CCellPlacement placement;
    size_t pos = 0;
    CStopSteps stopSteps(4096);
    while (content.size() - pos >= kRecordHeaderSize && out.size() < limit) {
      stopSteps.Step();
      const uint16_t type = ReadLe16(content, pos);
      const uint16_t length = ReadLe16(content, pos + 2);
      const std::string_view data = SubBytes(content, pos + kRecordHeaderSize, length);
      // Moved on before the record is examined, so each continue below goes to the next one. The
      // cap keeps the subtraction in the loop condition from wrapping.
      pos = std::min(content.size(), pos + kRecordHeaderSize + length);
      if (type == kEndOfFile) break;
      if (type == kLabel3D) {
        if (data.size() > kMaxLabel3DData) continue;
        // This record has no format byte: the row is at 0, the column is the byte at 3 and the
        // text starts at 4.
        placement.Place(ReadLe16(data, 0), ReadByte(data, 3), out);
        out += LabelText(SubBytes(data, 4));
        continue;
      }
      if (type != kInteger && type != kNumber && type != kLabel && type != kFormula) continue;
      // Byte 0 is the format, 1 the column, 3 the row, and the value starts at 5.
      const uint16_t column = ReadLe16(data, 1);
      if (column >= kColumnCount || (type == kLabel && data.size() > kMaxLabelData)) continue;
      placement.Place(ReadLe16(data, 3), column, out);
      const uint8_t format = ReadByte(data, 0);
      if (type == kLabel)
        out += LabelText(SubBytes(data, 5));
      else if (type == kInteger)
        AppendLotusNumber(static_cast<int16_t>(ReadLe16(data, 5)), format, out);
      else
        AppendLotusNumber(ReadLeDouble(data, 5), format, out);
    }
    // The limit is tested between records only, so the last cell may run over it.
    if (out.size() > limit) out.resize(limit);
  });
}

}  // namespace voranaocx
