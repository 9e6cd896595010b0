// The archive kinds the program can search inside, in kind order, with the
// extensions each one reads.
#pragma once

#include <array>
#include <string_view>
#include <vector>

inline constexpr int kArchiveKindCount = 6;  // kinds 0-5: LHA, ZIP, ARJ, TAR family, CAB, RAR

// Lower-case extensions of archive kind 0-5, in list order.
const std::vector<std::string_view>& ArchiveExtensions(int kind);
// The archive kind (0-5) whose list holds the extension (any case), or -1.
int ArchiveKindOfExtension(std::string_view extension);
// Whether the extension (any case) belongs to one of the six archive kinds.
bool IsArchiveExtension(std::string_view extension);
