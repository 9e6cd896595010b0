// Filling the member record that OpenArchive/FindFirst/FindNext hand out.
#pragma once

#include <string_view>

#include "archivers/archiver_api.h"
#include "archivers/member_reader.h"

namespace archivers {

// The longest name a record holds (its field keeps a terminating NUL).
constexpr size_t kMaxRecordName = sizeof(ArchiverMemberRecord::fileName) - 1;

// False when the name does not fit; the record is then left cleared.
bool FillMemberRecord(const MemberInfo& info, ArchiverMemberRecord& record);
// The record FindFirst/FindNext leave with ARCHIVER_ERROR_ARCHIVE: the
// reason of the damage in fileName, cut to fit.
void FillDamageRecord(std::string_view reason, ArchiverMemberRecord& record);

}  // namespace archivers
