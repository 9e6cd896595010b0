// Compaction of the index: Xapian writes a compact copy of the database to
// a folder beside it, which then takes the database's place in one step
// (the two folders' names are exchanged), so that whatever stops it, the
// index's folder holds either the old database or the compact one, whole.
// The database's write lock is held throughout: no refresh writes meanwhile
// what the copy would not hold.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kindex {

struct CCompaction {
  uintmax_t bytesBefore = 0;
  uintmax_t bytesAfter = 0;
};

// Where the compact copy is written, beside folder; a copy left there by a
// compaction that was stopped goes when the next one begins.
std::string CompactionFolder(const std::string& folder);

// progress hears each of Xapian's tables as it is done ("postlist: ...").
// False with why (naming the path) when it failed; the database is then
// as it was. Throws nothing.
bool CompactIndex(const std::string& folder, const std::function<void(const std::string&)>& progress,
                  CCompaction& sizes, std::string& why);

}  // namespace kindex
