#include "kelpra/index/sources/source_settings.h"

namespace kindex {
namespace {
constexpr const char* kSection = "Index";
}

CSourceSettings LoadSourceSettings(const platform::Profile& settings) {
  CSourceSettings loaded;
  loaded.sources = settings.GetList(kSection, "strSource");
  std::vector<std::string> from = settings.GetList(kSection, "strMapFrom");
  for (size_t i = 0; i < from.size(); ++i) {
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
  return settings.WriteList(kSection, "strSource", sources.sources) && settings.WriteList(kSection, "strMapFrom", from) &&
         settings.WriteList(kSection, "strMapTo", to);
}

std::string MappedPath(const std::string& path, const std::vector<CPathMapping>& mappings) {
  auto trimmed = [](std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  };
  std::string bestFrom, bestTo;
  for (const CPathMapping& mapping : mappings) {
    std::string from = trimmed(mapping.from);
    bool covers = path.starts_with(from) && (path.size() == from.size() || path[from.size()] == '/');
    if (covers && from.size() > bestFrom.size()) {
      bestFrom = from;
      bestTo = trimmed(mapping.to);
    }
  }
  return bestFrom.empty() ? path : bestTo + path.substr(bestFrom.size());
}

}  // namespace kindex
