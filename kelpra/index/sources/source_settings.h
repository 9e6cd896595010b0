// What kelpra.ini says of index sources, section [Index]: the sources a
// desktop searches (strSource0, strSource1, ...) and where a server's shares
// are mounted here, for opening a listed file (strMapFrom0 "fs1:/srv/share"
// with strMapTo0 "/mnt/share", ...).
#pragma once

#include <string>
#include <vector>

#include "platform/profile.h"

namespace kindex {

struct CPathMapping {
  std::string from;  // as the source names it: "fs1:/srv/share"
  std::string to;    // where it is mounted here: "/mnt/share"
};

struct CSourceSettings {
  std::vector<std::string> sources;
  std::vector<CPathMapping> mappings;
};

CSourceSettings LoadSourceSettings(const platform::Profile& settings);
bool SaveSourceSettings(const platform::Profile& settings, const CSourceSettings& sources);

// Why a source or a mapping would not work, empty when it would: a source
// is read by the parser kelpra-cli reads it with (a folder of this machine
// must be absolute here, as there is no current folder to take it from),
// a mapping needs a path the sources name and an absolute folder here.
std::string SourceRefusal(const std::string& source);
std::string MappingRefusal(const CPathMapping& mapping);
// The first refusal of the whole section, or empty.
std::string SettingsRefusal(const CSourceSettings& settings);

// A listed path as a path of this machine: the longest mapping whose from
// is the path or a folder above it; path itself when none is.
std::string MappedPath(const std::string& path, const std::vector<CPathMapping>& mappings);

}  // namespace kindex
