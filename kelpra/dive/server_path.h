// A path a server's index lists ("fs1:/srv/share/a.txt"): the host, then
// the server's absolute path. Such a path names no file of this machine.
#pragma once

#include <string_view>

// An IPv6 host ("::1:/srv/a.txt") holds colons of its own: the host ends
// at the first ":/".
inline bool IsServerPath(std::string_view path) {
  size_t pathStart = path.find(":/");
  return !path.empty() && path[0] != '/' && pathStart != std::string_view::npos && pathStart > 0;
}

// Its host: "fs1" of "fs1:/srv/share/a.txt".
inline std::string_view ServerHost(std::string_view path) { return path.substr(0, path.find(":/")); }
