// Path records. CDFile holds one path (file-system bytes, UTF-8 on this
// platform) with the helpers that split it; CDFileExp adds what a result
// entry keeps of a file: attributes, last-write time and size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CDFile {
 public:
  static constexpr char kSeparator = '/';

  CDFile() = default;
  explicit CDFile(std::string path) : path_(std::move(path)) {}
  CDFile(const CDFile&) = default;
  CDFile(CDFile&&) noexcept = default;
  CDFile& operator=(const CDFile&) = default;
  CDFile& operator=(CDFile&&) noexcept = default;
  virtual ~CDFile() = default;

  const std::string& Path() const { return path_; }
  void SetPath(std::string_view path) { path_.assign(path); }
  bool IsEmpty() const { return path_.empty(); }

  // Folder part (with its trailing separator) and file-name part. A ';'
  // after the first byte (a typed folder list) makes the name the whole
  // list after the first separator while no dive runs and Ctrl is not held.
  // A '>' is a byte of a name like any other: the links of an archive chain
  // are told apart by the result list, which knows where it put them.
  std::string FolderPart() const;
  std::string NamePart() const;
  // The same parts without a copy, valid while the path stays as it is.
  std::string_view FolderView() const { return std::string_view(path_).substr(0, NameStartOf(path_)); }
  std::string_view NameView() const { return std::string_view(path_).substr(NameStartOf(path_)); }
  // Text after the last '.', empty when the name part has none.
  std::string Extension() const;

  void AddTrailingSeparator();
  // Keeps the root "/" as it is.
  void RemoveTrailingSeparator();
  size_t RootLength() const;
  int SeparatorCount() const;
  bool FileExists() const;
  bool FolderExists() const;

  static std::string Join(std::string_view folder, std::string_view name);
  // path without "." parts, doubled separators and parts that a ".."
  // takes back, by the text alone: links are not resolved. A trailing
  // separator stays; ".." above the root of an absolute path is dropped.
  static std::string Tidy(std::string_view path);
  // Where the file-name part of path begins, by the rules of NamePart.
  static size_t NameStartOf(std::string_view path);

  std::string path_;
};

class CDFileExp : public CDFile {
 public:
  using CDFile::CDFile;

  uint32_t attributes = 0;
  int64_t writeTime = 0;  // local-time seconds since 1970
  uint32_t sizeHigh = 0;
  uint32_t sizeLow = 0;
  bool detailsPending = false;  // attributes, time and size still to be read

  uint64_t Size() const { return static_cast<uint64_t>(sizeHigh) << 32 | sizeLow; }
};
