// An archive member's bytes as a dive reads them: held in memory, or, once
// they pass the bound, in a file of the run's folder that goes with the
// last holder. The stepping through archives fills it on the dive's thread;
// a worker reads it afterwards, never both at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CMemberBytes {
 public:
  // Bytes beyond bound go to a new file in spillFolder, named with suffix
  // (".docx": a document converter picks its format by the name's end).
  CMemberBytes(uint64_t bound, std::string spillFolder, std::string suffix = {});
  ~CMemberBytes();
  CMemberBytes(const CMemberBytes&) = delete;
  CMemberBytes& operator=(const CMemberBytes&) = delete;

  // Room for a member of the size its header declares, up to the bound,
  // so that appending never moves what is held.
  void Reserve(uint64_t size);
  // false with errno set when the spill file cannot be made or written.
  bool Append(const void* data, size_t size);
  // After the last Append: the spill file is complete.
  bool Finish();
  // Moves bytes held in memory to a spill file, for a reader of files only.
  bool SpillAll();

  uint64_t Size() const { return size_; }
  bool Spilled() const { return !spillPath_.empty(); }
  // The bytes, when not spilled.
  std::string_view Memory() const { return memory_; }
  // The spill file, when spilled.
  const std::string& SpillPath() const { return spillPath_; }

 private:
  bool Spill();

  uint64_t bound_;
  std::string spillFolder_;
  std::string suffix_;
  std::string memory_;
  std::string spillPath_;
  int spillFd_ = -1;
  uint64_t size_ = 0;
};
