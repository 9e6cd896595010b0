#include "tozuri/input_window.h"

#include <cstring>

namespace tozuri {

namespace {
constexpr size_t kPad = 2;
}

bool InputWindow::Open(const std::string& path) {
  file_.Close();
  if (!file_.Open(path)) return false;
  Rewind();
  return true;
}

void InputWindow::Rewind() {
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
    pos_ -= keepFrom;
    *shift = keepFrom;
  }
  if (bytes_.size() < end_ + blockSize + kPad) bytes_.resize(end_ + blockSize + kPad);
  int64_t got = file_.Read(bytes_.data() + end_, static_cast<int64_t>(blockSize));
  size_t n = got > 0 ? static_cast<size_t>(got) : 0;
  end_ += n;
  if (n < blockSize) fileEnd_ = true;
  bytes_[end_] = bytes_[end_ + 1] = 0;
  return n;
}

size_t InputWindow::ReadPast(uint8_t* dest, size_t size) {
  if (fileEnd_) return 0;
  int64_t got = file_.Read(dest, static_cast<int64_t>(size));
  size_t n = got > 0 ? static_cast<size_t>(got) : 0;
  if (n < size) fileEnd_ = true;
  return n;
}

}  // namespace tozuri
