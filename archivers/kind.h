// The six archive libraries: one shared implementation, built once per kind.
// A kind decides which formats a library accepts and where the command
// function writes a member.
#pragma once

namespace archivers {

enum class Kind { kLha = 0, kZip = 1, kArj = 2, kTar = 3, kCab = 4, kRar = 5 };

// ZIP and TAR recreate the member's folders below the destination; the
// others write the member under its file name into the destination itself.
constexpr bool KeepsMemberFolders(Kind kind) { return kind == Kind::kZip || kind == Kind::kTar; }

}  // namespace archivers
