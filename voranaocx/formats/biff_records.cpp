#include "voranaocx/formats/biff_records.h"

#include <algorithm>

#include "voranaocx/formats/latin_fold.h"
#include "voranaocx/storage/little_endian.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

namespace {
constexpr size_t kRecordHeaderSize = 4;
}  // namespace

bool ReadBiffRecord(std::string_view stream, size_t position, BiffRecord& record) {
  if (position > stream.size() || stream.size() - position < kRecordHeaderSize) return false;
  const uint16_t length = ReadLe16(stream, position + 2);
  record.position = position;
  record.type = ReadLe16(stream, position);
  record.data = SubBytes(stream, position + kRecordHeaderSize, length);
  record.next = position + kRecordHeaderSize + length;
  return true;
}

void AppendEightBitText(std::string_view bytes, bool shiftJis, std::string& out) {
  if (shiftJis)
    out.append(bytes);
  else
    AppendLatinFolded(bytes, kWordLatinFold, out);
}

bool CBiffContinuedReader::NextContinue() {
  BiffRecord record;
  if (!ReadBiffRecord(stream_, next_, record) || record.type != kBiffContinue) return false;
  data_ = record.data;
  next_ = record.next;
  return true;
}

bool CBiffContinuedReader::ReadBytes(size_t count, std::string_view& bytes) {
  if (data_.size() >= count) {
    bytes = data_.substr(0, count);
    data_.remove_prefix(count);
    return true;
  }
  scratch_.clear();
  while (scratch_.size() < count) {
    if (data_.empty() && !NextContinue()) return false;
    const size_t take = std::min(count - scratch_.size(), data_.size());
    scratch_.append(data_.substr(0, take));
    data_.remove_prefix(take);
  }
  bytes = scratch_;
  return true;
}

bool CBiffContinuedReader::ReadU8(uint8_t& value) {
  std::string_view bytes;
  if (!ReadBytes(1, bytes)) return false;
  value = static_cast<uint8_t>(bytes[0]);
  return true;
}

bool CBiffContinuedReader::ReadU16(uint16_t& value) {
  std::string_view bytes;
  if (!ReadBytes(2, bytes)) return false;
  value = ReadLe16(bytes, 0);
  return true;
}

bool CBiffContinuedReader::ReadU32(uint32_t& value) {
  std::string_view bytes;
  if (!ReadBytes(4, bytes)) return false;
  value = ReadLe32(bytes, 0);
  return true;
}

bool CBiffContinuedReader::Skip(size_t count) {
  while (count > 0) {
    if (data_.empty() && !NextContinue()) return false;
    const size_t take = std::min(count, data_.size());
    data_.remove_prefix(take);
    count -= take;
  }
  return true;
}

bool CBiffContinuedReader::ReadChars(size_t count, bool utf16, bool shiftJis, std::string& out) {
  while (count > 0) {
    if (data_.empty()) {
      if (!NextContinue() || data_.empty()) return false;
      utf16 = (data_[0] & 1) != 0;
      data_.remove_prefix(1);
    }
    const size_t width = utf16 ? 2 : 1;
    const size_t take = std::min(count, data_.size() / width);
    if (take == 0) return false;  // half a character before the record's end
    if (utf16)
      Utf16LeToSjis(data_.substr(0, take * 2), out);
    else
      AppendEightBitText(data_.substr(0, take), shiftJis, out);
    data_.remove_prefix(take * width);
    count -= take;
  }
  return true;
}

}  // namespace voranaocx
