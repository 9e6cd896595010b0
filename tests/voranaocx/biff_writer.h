// Excel record streams laid out in tests: records, cells and a workbook
// whose sheet headers point at their sheets.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voranaocx_test {

inline std::string Le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
inline std::string LeDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return Le32(static_cast<uint32_t>(bits)) + Le32(static_cast<uint32_t>(bits >> 32));
}

inline std::string BiffRecord(uint16_t type, std::string_view data) {
  return Le16(type) + Le16(static_cast<uint32_t>(data.size())) + std::string(data);
}

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kBiff5 = 0x0500;

inline std::string Bof(uint16_t version = kBiff8, uint16_t kind = 0x0010) {
  return BiffRecord(0x0809, Le16(version) + Le16(kind) + std::string(12, '\0'));
}
inline std::string Eof() { return BiffRecord(0x000A, ""); }
inline std::string Xf(uint16_t format) { return BiffRecord(0x00E0, Le16(0) + Le16(format) + std::string(16, '\0')); }
inline std::string CellHead(uint16_t row, uint16_t column, uint16_t xf) { return Le16(row) + Le16(column) + Le16(xf); }
inline std::string Number(uint16_t row, uint16_t column, uint16_t xf, double value) {
  return BiffRecord(0x0203, CellHead(row, column, xf) + LeDouble(value));
}
inline std::string Rk(uint16_t row, uint16_t column, uint16_t xf, uint32_t rk) {
  return BiffRecord(0x027E, CellHead(row, column, xf) + Le32(rk));
}
// BIFF8 LABEL: characters counted, flag 1 for UTF-16LE bytes, 0 for 8-bit.
inline std::string Label(uint16_t row, uint16_t column, std::string_view chars, bool utf16) {
  const size_t count = utf16 ? chars.size() / 2 : chars.size();
  return BiffRecord(0x0204, CellHead(row, column, 0) + Le16(static_cast<uint32_t>(count)) +
                                std::string(1, utf16 ? '\1' : '\0') + std::string(chars));
}
// Excel 5/95 LABEL: the bytes without a flag.
inline std::string Label5(uint16_t row, uint16_t column, std::string_view bytes) {
  return BiffRecord(0x0204, CellHead(row, column, 0) + Le16(static_cast<uint32_t>(bytes.size())) + std::string(bytes));
}
inline std::string LabelSst(uint16_t row, uint16_t column, uint32_t index) {
  return BiffRecord(0x00FD, CellHead(row, column, 0) + Le32(index));
}
// One SST string body: count, flags, characters (8-bit or UTF-16LE bytes).
inline std::string SstString(std::string_view chars, bool utf16) {
  const size_t count = utf16 ? chars.size() / 2 : chars.size();
  return Le16(static_cast<uint32_t>(count)) + std::string(1, utf16 ? '\1' : '\0') + std::string(chars);
}
inline std::string Sst(uint32_t count, std::string_view strings) {
  return BiffRecord(0x00FC, Le32(count) + Le32(count) + std::string(strings));
}
inline std::string Continue(std::string_view data) { return BiffRecord(0x003C, data); }

// The globals (a BOF, then globals, then a BOUNDSHEET per sheet and an
// EOF), then each sheet as a BOF, its records and an EOF.
inline std::string Workbook(std::string_view globals, const std::vector<std::pair<std::string, std::string>>& sheets,
                            uint16_t version = kBiff8) {
  auto sheetHeader = [&](uint32_t position, const std::string& name) {
    const std::string flag = version == kBiff8 ? std::string(1, '\0') : std::string();
    return BiffRecord(0x0085, Le32(position) + Le16(0) + std::string(1, static_cast<char>(name.size())) + flag + name);
  };
  size_t position = Bof(version, 0x0005).size() + globals.size() + Eof().size();
  for (const auto& sheet : sheets) position += sheetHeader(0, sheet.first).size();
  std::string headers, bodies;
  for (const auto& sheet : sheets) {
    headers += sheetHeader(static_cast<uint32_t>(position + bodies.size()), sheet.first);
    bodies += Bof(version) + sheet.second + Eof();
  }
  return Bof(version, 0x0005) + std::string(globals) + headers + Eof() + bodies;
}

}  // namespace voranaocx_test
