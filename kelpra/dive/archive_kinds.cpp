#include "kelpra/dive/archive_kinds.h"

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

namespace {
// extension in any case against a lower-case listed one, without a copy:
// this is asked for every file a dive meets.
bool SameExtension(std::string_view extension, std::string_view listed) {
  if (extension.size() != listed.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    char c = extension[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != listed[i]) return false;
  }
  return true;
}
}  // namespace

int ArchiveKindOfExtension(std::string_view extension) {
  if (extension.empty()) return -1;
  for (int kind = 0; kind < kArchiveKindCount; ++kind)
    for (std::string_view listed : ArchiveExtensions(kind))
      if (SameExtension(extension, listed)) return kind;
  return -1;
}

bool IsArchiveExtension(std::string_view extension) { return ArchiveKindOfExtension(extension) >= 0; }
