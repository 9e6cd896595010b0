// The conversion cache: texts of slow conversions kept on disk between calls
// and processes, found again by path and a stamp of the file's version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voranaocx {

class CConvertCache {
 public:
  static constexpr int32_t kMagic = 221;
  static constexpr int32_t kCapacity = 512;
  static constexpr size_t kMaxPath = 512;
  static constexpr size_t kMaxText = 10000000;

  // capacity 0 disables the cache: every operation is a no-op or a miss and
  // the folder is never touched.
  CConvertCache(std::string folder, int32_t capacity);

  // The text most recently stored for path and stamp, looked up and read
  // while no other process or thread stores into the cache.
  std::optional<std::string> Find(const std::string& path, uint32_t stamp);
  // The slot of the most recently stored entry for path and stamp.
  std::optional<int32_t> Lookup(const std::string& path, uint32_t stamp);
  // The text of a slot; nothing when its file cannot be read.
  std::optional<std::string> Fetch(int32_t slot) const;
  // Stores text in the next slot, round-robin, while no other process or
  // thread uses the cache. Write failures are ignored.
  void Store(const std::string& path, uint32_t stamp, const std::string& text);

  const std::string& TablePath() const { return tablePath_; }
  std::string SlotPath(int32_t slot) const;

 private:
  struct Entry {
    std::string path;
    uint32_t stamp = 0;
  };

  void LoadTable();
  bool ParseTable(const std::string& bytes);
  void ResetTable();
  void WriteTable() const;

  std::string folder_;
  std::string tablePath_;
  int32_t capacity_;
  int32_t count_ = 0;
  int32_t next_ = 0;
  std::vector<Entry> entries_;
};

// A stamp that changes when the file at path is rewritten: its modification
// time and size folded into 32 bits.
uint32_t FileStamp(const std::string& path);

}  // namespace voranaocx
