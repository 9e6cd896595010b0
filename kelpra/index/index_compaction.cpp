/*
 * Writes a compact copy of a Xapian database into a sibling folder, syncs it, exchanges the two
 * folders' names and removes the old database. The order matters: the copy is on the disk before
 * it takes the index's name, and the old files go last.
 */
#include "kelpra/index/index_compaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <xapian.h>

#include "platform/xdg.h"

namespace kindex {
namespace {

namespace fs = std::filesystem;

// Passes Xapian's status messages to progress, which may be empty. It is held by reference, so the
// caller's function must outlive the compaction.
class CProgress : public Xapian::Compactor {
 public:
  explicit CProgress(const std::function<void(const std::string&)>& progress) : progress_(progress) {}
  void set_status(const std::string& table, const std::string& status) override {
    if (progress_ && !status.empty()) progress_(table + ": " + status);
  }

 private:
  const std::function<void(const std::string&)>& progress_;
};

uintmax_t FolderBytes(const std::string& folder) {
  std::error_code error;
  uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error)) bytes += entry.file_size(error);
  return bytes;
}

// fsync works on a read-only descriptor, and on a folder too, where it puts the entries' names on
// the disk.
bool Sync(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// Every file of folder, and folder itself, on the disk: the exchange must
// not put in place a copy that a crash could leave half written.
bool SyncFolder(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && !Sync(entry.path().string())) return false;
  return !error && Sync(folder);
}

// With the slash left on, the suffix would name a folder inside the index: "/data/index/" must
// give "/data/index.compacting". A lone "/" stays.
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Reads errno, so it must be called before any cleanup that could change it.
std::string Reason(const std::string& path) { return path + ": " + std::strerror(errno); }

}  // namespace

std::string CompactionFolder(const std::string& folder) { return WithoutTrailingSlash(folder) + ".compacting"; }

bool CompactIndex(const std::string& folderGiven, const std::function<void(const std::string&)>& progress,
                  CCompaction& sizes, std::string& why) {
  std::string folder = WithoutTrailingSlash(folderGiven);
  std::string fresh = CompactionFolder(folder);
  std::error_code error;
  fs::remove_all(fresh, error);
  if (error) {
    why = fresh + ": " + error.message();
    return false;
  }
  try {
    // Opening for writing takes the write lock, which held keeps until after the exchange; DB_OPEN
    // fails if there is no database.
    Xapian::WritableDatabase held(folder, Xapian::DB_OPEN);
    sizes.bytesBefore = FolderBytes(folder);
    if (!platform::CreatePrivateFolder(fresh)) {
      why = Reason(fresh);
      return false;
    }
    CProgress compactor(progress);
    // Document ids stay the same in the copy.
    held.compact(fresh, Xapian::DBCOMPACT_NO_RENUMBER, 0, compactor);
    if (!SyncFolder(fresh)) {
      why = Reason(fresh);
      fs::remove_all(fresh, error);
      return false;
    }
    // Needs both names to exist on one file system. From here on, fresh names the old database.
    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) != 0) {
      why = Reason(folder);
      fs::remove_all(fresh, error);
      return false;
    }
    held.close();
  } catch (const Xapian::Error& failure) {
    why = folder + ": " + failure.get_description();
    fs::remove_all(fresh, error);
    return false;
  }
  // The exchange is on the disk before the old database goes.
  Sync(fs::absolute(folder, error).parent_path().string());
  sizes.bytesAfter = FolderBytes(folder);
  // Removes the old database; an error here does not undo the compaction, which still counts as
  // done.
  fs::remove_all(fresh, error);
  return true;
}

}  // namespace kindex
