// The members of a zip archive, in stored order, read through minizip.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace voranaocx {

class CZipArchive {
 public:
  // Opens the archive at path (a file name); IsOpen tells whether it is one.
  explicit CZipArchive(const std::string& path);
  ~CZipArchive();
  CZipArchive(const CZipArchive&) = delete;
  CZipArchive& operator=(const CZipArchive&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }

  // Moves to the first, or the next, member; false past the last one or when
  // the archive's directory is damaged there.
  bool First();
  bool Next();
  // The current member's name (at most kMaxName bytes).
  std::string_view Name() const { return name_; }
  // The current member's content, cut at limit bytes whatever size it
  // declares; what could be read when it is damaged; empty when it cannot
  // be opened (an encrypted member, say).
  std::string Read(size_t limit);

  static constexpr size_t kMaxName = 512;

 private:
  bool LoadName(int status);

  void* zip_;
  std::string name_;
};

}  // namespace voranaocx
