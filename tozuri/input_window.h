// The bytes of the source file that are read and not yet consumed. While the
// code is undecided the window only grows, so that conversion can restart at
// the first non-ASCII byte; once decided it is compacted and reused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

namespace tozuri {

class InputWindow {
 public:
  bool Open(const std::string& path);
  // Reads the caller's bytes instead of a file; they must outlive the window.
  void OpenBytes(const uint8_t* bytes, size_t size);
  bool IsOpen() const { return file_.IsOpen() || memory_; }
  // Back to the start of the file with an empty window.
  void Rewind();

  // Reads the next block of blockSize bytes. keepFrom is the first index that
  // must stay available (pos() when nothing needs keeping); indices below it
  // are dropped and the remaining ones shift down by the returned amount.
  // Returns the number of bytes read (0 at the end of the file).
  // Throws std::bad_alloc when the window cannot grow.
  size_t Fill(size_t blockSize, size_t keepFrom, size_t* shift);
  // Reads up to size bytes of the file straight into dest, for a window
  // holding no unread byte; returns the count (0 at the end of the file).
  size_t ReadPast(uint8_t* dest, size_t size);

  // The window: data()[pos()..end()) is unread. Two zero bytes always follow
  // end(), so the look-ahead may read past it.
  const uint8_t* data() const { return bytes_.data(); }
  size_t end() const { return end_; }
  size_t pos() const { return pos_; }
  void set_pos(size_t pos) { pos_ = pos; }
  bool at_file_end() const { return fileEnd_; }
  // Every byte of the file has been consumed.
  bool Exhausted() const { return fileEnd_ && pos_ >= end_; }

 private:
  // From the file, or from the caller's bytes: the count placed.
  size_t ReadSource(uint8_t* dest, size_t size);

  platform::File file_;
  const uint8_t* memory_ = nullptr;
  size_t memorySize_ = 0;
  size_t memoryAt_ = 0;
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool fileEnd_ = false;
};

}  // namespace tozuri
