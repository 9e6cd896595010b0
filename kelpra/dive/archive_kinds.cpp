#include "kelpra/dive/archive_kinds.h"

#include <cstdint>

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

// Every listed extension has at most four bytes: one packed in an integer,
// folded, is looked up in a small hash table (every listed file asks).
constexpr size_t kLongestExtension = 4;

constexpr uint32_t PackedFolded(std::string_view extension) {
  uint32_t packed = 0;
  for (char c : extension) packed = packed << 8 | static_cast<unsigned char>(LowerAscii(c));
  return packed;
}

constexpr int kSlotBits = 6;
constexpr size_t SlotOf(uint32_t packed) { return (packed * 0x9E3779B1u) >> (32 - kSlotBits); }

struct PackedSlot {
  uint32_t packed = 0;  // 0: empty (no extension packs to 0)
  int kind = -1;
};

constexpr auto kSlots = [] {
  std::array<PackedSlot, size_t{1} << kSlotBits> slots{};
  for (const ExtensionOfKind& listed : kArchiveExtensions) {
    // A longer one would not fit: the list fails to compile.
    if (listed.extension.size() > kLongestExtension) throw "an archive extension longer than four bytes";
    const uint32_t packed = PackedFolded(listed.extension);
    size_t slot = SlotOf(packed);
    while (slots[slot].packed != 0) slot = (slot + 1) % slots.size();
    slots[slot] = {packed, listed.kind};
  }
  return slots;
}();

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
  // No listed extension holds a NUL, so packing keeps them apart.
  if (extension.empty() || extension.size() > kLongestExtension || extension.find('\0') != std::string_view::npos)
    return -1;
  const uint32_t packed = PackedFolded(extension);
  for (size_t slot = SlotOf(packed);; slot = (slot + 1) % kSlots.size()) {
    if (kSlots[slot].packed == packed) return kSlots[slot].kind;
    if (kSlots[slot].packed == 0) return -1;
  }
}

bool IsArchiveExtension(std::string_view extension) { return ArchiveKindOfExtension(extension) >= 0; }
