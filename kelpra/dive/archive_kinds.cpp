#include "kelpra/dive/archive_kinds.h"

#include "kelpra/common/ascii_case.h"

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

int ArchiveKindOfExtension(std::string_view extension) {
  if (extension.empty()) return -1;
  for (int kind = 0; kind < kArchiveKindCount; ++kind)
    for (std::string_view listed : ArchiveExtensions(kind))
      if (EqualsFoldingAscii(extension, listed)) return kind;
  return -1;
}

bool IsArchiveExtension(std::string_view extension) { return ArchiveKindOfExtension(extension) >= 0; }
