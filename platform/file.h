// A file opened for reading or writing, on a POSIX descriptor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class File {
 public:
  // kReadThrough reads a file once from start to end: read-ahead is
  // advised, the access time stays where the owner lets it, and a regular
  // file is read only up to the size it had when opened, so one that keeps
  // growing meanwhile still ends.
  enum class Mode { kRead, kReadThrough, kWriteTruncate };

  File() = default;
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept : fd_(other.fd_), end_(other.end_) { other.fd_ = -1; }
  File& operator=(File&& other) noexcept;

  // Opens path; false with errno set on failure. A folder is not a file.
  bool Open(const std::string& path, Mode mode = Mode::kRead);
  // Creates and opens a new file for writing from a name ending "XXXXXX",
  // which is replaced so that no existing file is touched; false with errno set.
  bool CreateUnique(std::string* nameTemplate);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Reads up to size bytes, retrying short reads until the end of the file;
  // returns the count, or -1 on a read error.
  int64_t Read(void* buffer, int64_t size);
  // Writes all bytes; false on an error.
  bool Write(const void* data, int64_t size);
  // Moves to an absolute position; false on an error.
  bool Seek(int64_t position);
  int64_t Tell() const;
  int64_t Size() const;
  // Sets the permission bits; false with errno set.
  bool SetMode(unsigned mode);

 private:
  int fd_ = -1;
  int64_t end_ = -1;  // kReadThrough: the size at opening, where reading stops; -1 none
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);
// Writes a whole file through a temporary name in the same folder, so a reader
// never sees it half written; keeps the mode of the file it replaces. A
// symbolic link is written through: the file it leads to is replaced.
// Anything else that exists and is not a regular file is left alone (errno
// EISDIR for a folder, EPERM for the rest); false with errno on any error.
bool WriteWholeFile(const std::string& path, const std::string& data);

// The same for a file written in pieces, so its whole content need not be in
// memory at once: Begin, Write as often as needed, then Commit puts it in
// place. A replacement not committed leaves the old file and no trace.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Each false with errno set.
  bool Begin(const std::string& path);
  bool Write(std::string_view data);
  bool Commit();

 private:
  void Abandon();

  std::string target_;
  std::string temp_;
  File file_;
  bool replacing_ = false;  // target_ exists: its mode goes to the new file
  unsigned mode_ = 0;
};

}  // namespace platform
