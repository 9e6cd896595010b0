#include "kelpra/dive/archive_kinds.h"

#include "kelpra/common/ascii_case.h"

namespace {

struct ExtensionOfKind {
  std::string_view extension;
  int kind;
};

// One flat list: the kind of every listed file is looked up in it.
// Kind 3 takes every compression libarchive reads, of a tar or of a
// single file.
constexpr ExtensionOfKind kArchiveExtensions[] = {
    {"lzh", 0},  {"zip", 1},  {"arj", 2}, {"tar", 3}, {"tgz", 3},  {"gz", 3},  {"taz", 3},
    {"z", 3},    {"bz2", 3},  {"tbz", 3}, {"tbz2", 3}, {"xz", 3},  {"txz", 3}, {"lzma", 3},
    {"tlz", 3},  {"lz", 3},   {"zst", 3}, {"tzst", 3}, {"lz4", 3}, {"cab", 4}, {"rar", 5},
};

}  // namespace

const std::vector<std::string_view>& ArchiveExtensions(int kind) {
  static const std::array<std::vector<std::string_view>, kArchiveKindCount> kByKind = [] {
    std::array<std::vector<std::string_view>, kArchiveKindCount> byKind;
    for (const ExtensionOfKind& listed : kArchiveExtensions) byKind[static_cast<size_t>(listed.kind)].push_back(listed.extension);
    return byKind;
  }();
  static const std::vector<std::string_view> kNone;
  return kind >= 0 && kind < kArchiveKindCount ? kByKind[static_cast<size_t>(kind)] : kNone;
}

int ArchiveKindOfExtension(std::string_view extension) {
  if (extension.empty()) return -1;
  for (const ExtensionOfKind& listed : kArchiveExtensions)
    if (EqualsFoldingAscii(extension, listed.extension)) return listed.kind;
  return -1;
}

bool IsArchiveExtension(std::string_view extension) { return ArchiveKindOfExtension(extension) >= 0; }
