// Folder enumeration with the find-data record the scanner works on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// File attribute bits as the program stores them.
enum : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrFolder = 0x10,
  kAttrArchive = 0x20,
};

// What a find record tells of an entry besides its name.
struct FindDetails {
  uint32_t attributes = 0;
  int64_t creationTime = 0;  // local-time seconds since 1970
  int64_t accessTime = 0;
  int64_t writeTime = 0;
  uint32_t sizeHigh = 0;
  uint32_t sizeLow = 0;
  bool isLink = false;  // a symbolic link; a walk never enters one
  uint64_t device = 0;  // which file it is, links followed
  uint64_t inode = 0;
  // Attributes, times and size are not read yet: a walk that needs only the
  // name leaves them to whoever shows them.
  bool detailsPending = false;
};

struct FindData : FindDetails {
  std::string name;
};

// Fills attributes, times and size of path into data (name untouched).
// Symbolic links are followed; isLink tells that one was. False for anything
// but a folder or a regular file: a pipe, device or socket is never read.
bool StatPath(const std::string& path, FindData& data);

// The regular file that descriptor fd writes to, as a folder (ending in '/')
// and a name, with its device and inode; false when it is no regular file.
struct OutputFile {
  std::string folder;
  std::string name;
  uint64_t device = 0;
  uint64_t inode = 0;
};
bool OutputFileOf(int fd, OutputFile& file);

// Entries of one folder in the order the file system returns them, without
// "." and "..", pipes, devices and sockets. Names come first; the record is
// filled only on request, so entries rejected by name cost no stat (Stat
// fails for a link or an entry of unknown kind that turns out to be neither).
class FolderEnum {
 public:
  FolderEnum() = default;
  ~FolderEnum() { Close(); }
  FolderEnum(const FolderEnum&) = delete;
  FolderEnum& operator=(const FolderEnum&) = delete;
  FolderEnum(FolderEnum&& other) noexcept;
  FolderEnum& operator=(FolderEnum&& other) noexcept;

  // Opens folder (with or without a trailing '/') and reads its entries at
  // once; false with errno set.
  bool Open(const std::string& folder);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Next entry name; false at the end.
  bool Next();
  // How many entries the folder has.
  size_t Count() const { return entries_.size(); }
  // Goes through the same entries again, without reading the folder again.
  void Rewind() { next_ = 0; }
  // The entry Next moved to, as long as the folder stays open.
  std::string_view Name() const { return NameAt(Current()); }
  // Where that entry stands among the folder's entries, and the name of the
  // entry at such a place.
  size_t Current() const { return next_ - 1; }
  std::string_view NameAt(size_t index) const;
  // What the file system told without a stat: 1 folder, 0 not a folder,
  // -1 unknown (links and file systems that do not say).
  int KnownFolder() const { return knownFolder_; }
  // Fills data for the current entry; false when it vanished meanwhile.
  bool Stat(FindData& data) const;

 private:
  void ReadEntries();

  struct Entry {
    size_t nameStart;  // in names_
    size_t nameLength;
    int knownFolder;
  };
  int fd_ = -1;  // the folder, kept open for Stat
  std::string names_;  // every entry's name with its NUL, one after another
  std::vector<Entry> entries_;
  size_t next_ = 0;  // the entry after the current one
  int knownFolder_ = -1;
};

// The last enumeration error means a medium or network location that is not
// there (rather than a folder that is simply empty or missing).
bool IsNotReadyError(int error);

}  // namespace platform
