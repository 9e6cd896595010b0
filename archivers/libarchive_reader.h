// The formats libarchive reads: LHA, ZIP, TAR (plain or compressed), single
// compressed files, CAB and RAR.
#pragma once

#include <memory>
#include <string>

#include "archivers/member_reader.h"

namespace archivers {

// Null when path is no archive of the kind's formats.
std::unique_ptr<MemberReader> OpenLibarchiveReader(Kind kind, const std::string& path);
// The same for the bytes source gives; name names a compressed file's member.
std::unique_ptr<MemberReader> OpenLibarchiveReader(Kind kind, StreamSource source, const std::string& name);

}  // namespace archivers
