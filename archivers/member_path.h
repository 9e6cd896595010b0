// Where a member lands below its extraction base. Archive member names are
// hostile: an absolute name, a drive prefix, "." and ".." are dropped, so
// the place always lies inside the base. The archive libraries write a
// member there and the search program looks for it there: both use this.
#pragma once

#include <string>
#include <string_view>

namespace archivers {

// The member's path relative to its base, '/'-separated, without empty, "."
// or ".." parts; empty when nothing is left (or the member is a folder).
inline std::string SafeMemberPath(std::string_view member) {
  std::string out;
  size_t start = 0;
  while (start <= member.size()) {
    size_t end = member.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = member.size();
    std::string_view part = member.substr(start, end - start);
    bool drive = out.empty() && part.size() == 2 && part[1] == ':';
    if (!part.empty() && part != "." && part != ".." && !drive) {
      if (!out.empty()) out += '/';
      out += part;
    }
    start = end + 1;
  }
  // A name that ends in a separator is a folder entry: nothing to write.
  if (!member.empty() && (member.back() == '/' || member.back() == '\\')) return {};
  return out;
}

}  // namespace archivers
