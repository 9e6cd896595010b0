// The record stream of an Excel binary workbook: records of a 16-bit type,
// a 16-bit length and that many bytes, one after another; and a reader of
// the fields of a record that the writer let run on into CONTINUE records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace voranaocx {

constexpr uint16_t kBiffContinue = 0x003C;

struct BiffRecord {
  size_t position = 0;    // of the record header in the stream
  uint16_t type = 0;
  std::string_view data;  // cut short when the length runs past the stream
  size_t next = 0;        // where the following record begins
};

// The record at position; false when its header does not fit the stream.
bool ReadBiffRecord(std::string_view stream, size_t position, BiffRecord& record);

// Appends 8-bit text: as it is when the workbook's code page is Shift_JIS
// (Japanese Excel 5/95), else with the Latin bytes 0xA1 to 0xDF folded.
void AppendEightBitText(std::string_view bytes, bool shiftJis, std::string& out);

// Reads fields from data onwards and, where it ends, from the CONTINUE
// records that follow. Characters continued into another record begin it
// with a flag byte of their own (bit 0: UTF-16); other fields run on
// unbroken. A read that needs a record which is not a CONTINUE fails.
class CBiffContinuedReader {
 public:
  CBiffContinuedReader(std::string_view stream, std::string_view data, size_t next)
      : stream_(stream), data_(data), next_(next) {}

  bool ReadU8(uint8_t& value);
  bool ReadU16(uint16_t& value);
  bool ReadU32(uint32_t& value);
  bool Skip(size_t count);
  // Appends count characters as Shift_JIS: UTF-16 or 8-bit as utf16 says
  // for those in this record, 8-bit ones as AppendEightBitText writes them.
  bool ReadChars(size_t count, bool utf16, bool shiftJis, std::string& out);

 private:
  // Moves to the next record, which must be a CONTINUE.
  bool NextContinue();
  bool ReadBytes(size_t count, std::string_view& bytes);

  std::string_view stream_;
  std::string_view data_;
  size_t next_;
  std::string scratch_;  // a field that straddles two records
};

}  // namespace voranaocx
