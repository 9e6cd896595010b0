// A member's file written below its destination folder and nowhere else:
// folders are created and entered one at a time, each relative to the one
// above and never through a symbolic link; the bytes go to a temporary name
// that takes the file's name only when the file is complete, so a failed
// or abandoned extraction leaves nothing behind.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace archivers {

class SafeOutputFile {
 public:
  SafeOutputFile() = default;
  ~SafeOutputFile();
  SafeOutputFile(const SafeOutputFile&) = delete;
  SafeOutputFile& operator=(const SafeOutputFile&) = delete;

  // relativePath: '/'-separated parts without empty, "." or ".." ones (as
  // SafeMemberPath gives them). ARCHIVER_OK or ARCHIVER_ERROR_WRITE.
  int Open(const std::string& destination, std::string_view relativePath);
  bool Write(const void* data, size_t size);
  // Gives the file its name and modification time (when not 0).
  int Commit(std::time_t modified);

 private:
  bool EnterFolder(std::string_view name);
  bool CreateTemporary();
  void CloseFile();
  void CloseFolder();

  int folder_ = -1;
  int file_ = -1;
  std::string temporaryName_;
  std::string finalName_;
};

}  // namespace archivers
