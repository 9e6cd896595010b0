// The found files an index holds, with the stamps they were read at, as a
// dive looks them up: once for every file its walk finds. Large blocks hold
// the paths, never moved once written, and one open-addressed table finds
// them, so that loading a hundred thousand stamps allocates nothing per
// file and a look-up touches little memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kelpra/index/index_schema.h"

namespace kindex {

// What a refresh keeps up to date as it reads and removes files.
using CStampMap = std::unordered_map<std::string, CFileStamp>;

class CKnownFiles {
 public:
  CKnownFiles() = default;
  explicit CKnownFiles(const CStampMap& stamps);
  // The entries point into the blocks.
  CKnownFiles(const CKnownFiles&) = delete;
  CKnownFiles& operator=(const CKnownFiles&) = delete;
  CKnownFiles(CKnownFiles&&) = default;
  CKnownFiles& operator=(CKnownFiles&&) = default;

  // Room for count files without growing.
  void Reserve(size_t count);
  // A path already held keeps its first stamp.
  void Add(std::string_view path, const CFileStamp& stamp);
  // The path's stamp, or none when the index does not hold it.
  const CFileStamp* Find(std::string_view path) const;
  bool Holds(std::string_view path) const { return Find(path) != nullptr; }

  // In no particular order.
  size_t Size() const { return entries_.size(); }
  std::string_view Path(size_t i) const { return {entries_[i].path, entries_[i].length}; }
  const CFileStamp& Stamp(size_t i) const { return entries_[i].stamp; }

 private:
  struct CEntry {
    size_t hash;
    const char* path;
    uint32_t length;
    CFileStamp stamp;
  };
  // The slot that holds path's entry, or the empty slot where it would go.
  size_t SlotOf(std::string_view path, size_t hash) const;
  void Rehash(size_t slots);
  // Where the next path of length bytes goes.
  char* RoomFor(size_t length);

  // Filled in turn: a string that grew would leave its old buffers behind
  // as free heap while the dive runs.
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* blockNext_ = nullptr;
  size_t blockLeft_ = 0;
  std::vector<CEntry> entries_;
  std::vector<uint32_t> slots_;  // an entry's index + 1, 0 for none; a power of two long
};

}  // namespace kindex
