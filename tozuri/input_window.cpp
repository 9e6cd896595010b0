/*
 * Keeps unread input in one buffer, filled through ReadSource from a file or the caller's memory.
 * Fill drops the bytes below keepFrom, appends a block and renews the two zeros after it. A short
 * read marks the end, after which Fill and ReadPast return 0 until Rewind.
 */
#include "tozuri/input_window.h"

#include <algorithm>
#include <cstring>

namespace tozuri {

namespace {
constexpr size_t kPad = 2;
}

bool InputWindow::Open(const std::string& path) {
  file_.Close();
  memory_ = nullptr;
  if (!file_.Open(path)) return false;
  Rewind();
  return true;
}

void InputWindow::OpenBytes(const uint8_t* bytes, size_t size) {
  file_.Close();
  // An empty text still reads as an open source.
  static const uint8_t kNone = 0;
  memory_ = bytes ? bytes : &kNone;
  memorySize_ = bytes ? size : 0;
  Rewind();
}

size_t InputWindow::ReadSource(uint8_t* dest, size_t size) {
  if (memory_) {
    size_t n = std::min(size, memorySize_ - memoryAt_);
    std::memcpy(dest, memory_ + memoryAt_, n);
    memoryAt_ += n;
    return n;
  }
  int64_t got = file_.Read(dest, static_cast<int64_t>(size));
  // A failed read counts as 0 bytes and so ends the input.
  return got > 0 ? static_cast<size_t>(got) : 0;
}

void InputWindow::Rewind() {
  if (memory_)
    memoryAt_ = 0;
  else
    file_.Seek(0);
  pos_ = end_ = 0;
  fileEnd_ = false;
}

size_t InputWindow::Fill(size_t blockSize, size_t keepFrom, size_t* shift) {
  *shift = 0;
  if (fileEnd_) return 0;
  if (keepFrom > 0) {
    std::memmove(bytes_.data(), bytes_.data() + keepFrom, end_ - keepFrom);
    end_ -= keepFrom;
    // Needs keepFrom <= pos_, or the unsigned position would wrap.
    pos_ -= keepFrom;
    *shift = keepFrom;
  }
  // Growing may move the buffer, so pointers from data() must be fetched again after Fill.
  if (bytes_.size() < end_ + blockSize + kPad) bytes_.resize(end_ + blockSize + kPad);
  size_t n = ReadSource(bytes_.data() + end_, blockSize);
  end_ += n;
  if (n < blockSize) fileEnd_ = true;
  bytes_[end_] = bytes_[end_ + 1] = 0;
  return n;
}

size_t InputWindow::ReadPast(uint8_t* dest, size_t size) {
  if (fileEnd_) return 0;
  size_t n = ReadSource(dest, size);
  if (n < size) fileEnd_ = true;
  return n;
}

}  // namespace tozuri
