#include "kelpra/dive/archive_kinds.h"

#include "kelpra/dive/file_spec.h"

const std::vector<std::string_view>& ArchiveExtensions(int kind) {
  static const std::array<std::vector<std::string_view>, kArchiveKindCount> kExtensions = {{
      {"lzh"},
      {"zip"},
      {"arj"},
      {"tar", "tgz", "gz", "taz", "z", "bz2"},
      {"cab"},
      {"rar"},
  }};
  static const std::vector<std::string_view> kNone;
  return kind >= 0 && kind < kArchiveKindCount ? kExtensions[static_cast<size_t>(kind)] : kNone;
}

bool IsArchiveExtension(std::string_view extension) {
  std::string lower = LowerName(extension);
  for (int kind = 0; kind < kArchiveKindCount; ++kind)
    for (std::string_view listed : ArchiveExtensions(kind))
      if (listed == lower) return true;
  return false;
}
