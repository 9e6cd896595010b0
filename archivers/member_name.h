// Member names as the libraries give them out: UTF-8 with '/' separators.
#pragma once

#include <string>
#include <string_view>

namespace archivers {

bool IsValidUtf8(std::string_view text);

// Raw header bytes to a member name: valid UTF-8 is kept, anything else is
// taken as code page 932 (what Japanese archivers write); backslashes,
// which DOS archivers use between folders, become '/'; empty and "." parts
// are dropped ("./a//b.txt" is "a/b.txt"). A folder's name ends in '/'.
std::string MemberNameFromRaw(std::string_view raw, bool folder);

// The name of the one member of a compressed single file: the file name
// without its compression suffix; .tgz and .taz stand for .tar.
std::string SingleMemberName(std::string_view archivePath);

}  // namespace archivers
