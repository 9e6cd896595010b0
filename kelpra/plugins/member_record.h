// An archive library's member record as the scanner's find data.
#pragma once

#include "archivers/archiver_api.h"
#include "platform/find.h"

// Attributes from the record's letters, the member path as the name, the
// size, and the DOS date and time as local-time seconds (no time zone).
platform::FindData MemberFindData(const ArchiverMemberRecord& record);
// A DOS date and time as local-time seconds since 1970.
int64_t DosTimeToLocalSeconds(uint16_t date, uint16_t time);
