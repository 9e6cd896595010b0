/*
 * Gives three kinds of archive storage one interface for reading at an offset: an open file,
 * borrowed memory, and a vector held by the object. ReadAt returns a short count at the end of the
 * data, so callers compare the count with what they asked for. No read position is kept, so reads
 * may come in any order.
 */
#include "archivers/arj/arj_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace archivers::arj {

namespace {

class FileInput : public ArjInput {
 public:
  FileInput(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileInput() override { ::close(fd_); }
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t size) const override {
    size_t done = 0;
    while (done < size) {
      // pread may deliver less than asked, hence the loop; an error and the end of the file both
      // end it with the count so far.
      ssize_t n = ::pread(fd_, buffer + done, size - done, static_cast<off_t>(offset + done));
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    return done;
  }

 private:
  int fd_;
  uint64_t size_;
};

class BytesInput : public ArjInput {
 public:
  BytesInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t size) const override {
    // Tested first, since size_ - offset would wrap around for an offset past the end.
    if (offset >= size_) return 0;
    size_t n = std::min<uint64_t>(size, size_ - offset);
    std::memcpy(buffer, data_ + offset, n);
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

class OwnedBytesInput : public ArjInput {
 public:
  explicit OwnedBytesInput(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), view_(bytes_.data(), bytes_.size()) {}
  uint64_t Size() const override { return view_.Size(); }
  size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t size) const override {
    return view_.ReadAt(offset, buffer, size);
  }

 private:
  // Must stay declared before view_: members are initialised in this order, and view_ points into
  // the vector's storage.
  std::vector<uint8_t> bytes_;
  BytesInput view_;
};

}  // namespace

std::unique_ptr<ArjInput> OwnedMemoryInput(std::vector<uint8_t> bytes) {
  return std::make_unique<OwnedBytesInput>(std::move(bytes));
}

std::unique_ptr<ArjInput> OpenFileInput(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // The FileInput takes over fd and closes it when destroyed.
  return std::make_unique<FileInput>(fd, static_cast<uint64_t>(info.st_size));
}

std::unique_ptr<ArjInput> MemoryInput(const uint8_t* data, size_t size) {
  return std::make_unique<BytesInput>(data, size);
}

}  // namespace archivers::arj
