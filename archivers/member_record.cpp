/*
 * Turns a MemberInfo, or the reason of a damage, into the fixed-size record callers receive,
 * clearing the record first so that unused fields are zero.
 */
#include "archivers/member_record.h"

#include <algorithm>
#include <cstring>

#include "archivers/dos_time.h"

namespace archivers {

namespace {

void SetAttributeLetters(const MemberInfo& info, char* letters) {
  size_t n = 0;
  if (info.readOnly) letters[n++] = 'R';
  if (info.hidden) letters[n++] = 'H';
  if (info.system) letters[n++] = 'S';
  // Adds no NUL: the caller's cleared record ends the text. A read-only hidden folder gives "RHD".
  letters[n++] = info.type == MemberType::kFolder ? 'D' : 'A';
}

}  // namespace

bool FillMemberRecord(const MemberInfo& info, ArchiverMemberRecord& record) {
  std::memset(&record, 0, sizeof record);
  if (info.name.size() > kMaxRecordName) return false;
  record.originalSize = static_cast<uint32_t>(info.size);
  record.compressedSize = static_cast<uint32_t>(info.compressedSize);
  record.crc = info.crc;
  // Parts per thousand: 250 bytes from 1000 give 250. An unknown or zero size leaves 0, and 70
  // bytes from 1 would be 70000, so 65535 is stored.
  if (info.size > 0 && info.compressedSize > 0)
    record.ratio = static_cast<uint16_t>(std::min<uint64_t>(info.compressedSize * 1000 / info.size, 0xFFFF));
  ToDosDateTime(info.modified, record.date, record.time);
  std::memcpy(record.fileName, info.name.data(), info.name.size());
  SetAttributeLetters(info, record.attribute);
  return true;
}

void FillDamageRecord(std::string_view reason, ArchiverMemberRecord& record) {
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.fileName, reason.data(), std::min(reason.size(), sizeof record.fileName - 1));
}

}  // namespace archivers
