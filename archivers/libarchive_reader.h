// The formats libarchive reads: LHA, ZIP, TAR (plain or compressed), single
// compressed files, CAB and RAR.
#pragma once

#include <memory>
#include <string>

#include "archivers/member_reader.h"

namespace archivers {

// Null when path is no archive of the kind's formats.
std::unique_ptr<MemberReader> OpenLibarchiveReader(Kind kind, const std::string& path);

}  // namespace archivers
