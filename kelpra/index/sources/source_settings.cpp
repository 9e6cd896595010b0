/*
 * Loads, saves and checks the index section's sources and path maps, and applies the maps to a
 * listed path. A map is stored as two parallel lists, joined by their index on loading and split
 * again on saving. The checks return an empty string for a good entry.
 */
#include "kelpra/index/sources/source_settings.h"

#include "kelpra/index/sources/index_source.h"

namespace kindex {
namespace {
constexpr const char* kSection = "Index";
}

CSourceSettings LoadSourceSettings(const platform::Profile& settings) {
  CSourceSettings loaded;
  loaded.sources = settings.GetList(kSection, "strSource");
  std::vector<std::string> from = settings.GetList(kSection, "strMapFrom");
  for (size_t i = 0; i < from.size(); ++i) {
    // The position in the from list picks the key, so from[1] pairs with strMapTo1; a pair with no
    // target is left out.
    std::string to = settings.GetString(kSection, "strMapTo" + std::to_string(i));
    if (!to.empty()) loaded.mappings.push_back({from[i], to});
  }
  return loaded;
}

bool SaveSourceSettings(const platform::Profile& settings, const CSourceSettings& sources) {
  std::vector<std::string> from, to;
  for (const CPathMapping& mapping : sources.mappings) {
    from.push_back(mapping.from);
    to.push_back(mapping.to);
  }
  // The lists are written in turn and a failed write stops the later ones, so false can leave the
  // earlier lists already written.
  return settings.WriteList(kSection, "strSource", sources.sources) && settings.WriteList(kSection, "strMapFrom", from) &&
         settings.WriteList(kSection, "strMapTo", to);
}

std::string SourceRefusal(const std::string& source) {
  CIndexSource parsed;
  std::string why;
  if (ParseIndexSource(source, parsed, why)) return {};
  return source.empty() ? why : source + ": " + why;
}

std::string MappingRefusal(const CPathMapping& mapping) {
  if (mapping.from.empty()) return "a path map needs the path a source lists (fs1:/srv/share) before " + mapping.to;
  // Only the leading slash is tested, not whether the folder exists.
  if (mapping.to.empty() || mapping.to[0] != '/')
    return mapping.from + ": a path map leads to an absolute folder of this machine, not \"" + mapping.to + "\"";
  return {};
}

std::string SettingsRefusal(const CSourceSettings& settings) {
  for (const std::string& source : settings.sources)
    if (std::string why = SourceRefusal(source); !why.empty()) return why;
  for (const CPathMapping& mapping : settings.mappings)
    if (std::string why = MappingRefusal(mapping); !why.empty()) return why;
  return {};
}

std::string MappedPath(const std::string& path, const std::vector<CPathMapping>& mappings) {
  auto trimmed = [](std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  };
  std::string bestFrom, bestTo;
  for (const CPathMapping& mapping : mappings) {
    std::string from = trimmed(mapping.from);
    // The character after the prefix must be a slash: "fs1:/srv/share" covers "fs1:/srv/share/a"
    // but not "fs1:/srv/shared/a".
    bool covers = path.starts_with(from) && (path.size() == from.size() || path[from.size()] == '/');
    // Strictly longer, so the first of two equal mappings wins and an empty from is never chosen.
    if (covers && from.size() > bestFrom.size()) {
      bestFrom = from;
      bestTo = trimmed(mapping.to);
    }
  }
  // The rest keeps its leading slash: "fs1:/srv/share/a.txt" mapped to "/mnt/share" gives
  // "/mnt/share" + "/a.txt".
  return bestFrom.empty() ? path : bestTo + path.substr(bestFrom.size());
}

}  // namespace kindex
