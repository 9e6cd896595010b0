/*
 * Keeps converted texts in numbered files beside one table file that records the path and stamp
 * each slot was stored under. Find and Store take the folder lock and then load the table from
 * disk, so the table members are a working copy for one operation. Find walks back from the newest
 * slot and reads the matching file; Store fills the next slot and writes the text before the
 * table. A table that cannot be read or parsed leads to a reset, which deletes the files in the
 * folder and writes an empty table.
 */
#include "voranaocx/engine/convert_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>

#include "platform/file.h"
#include "platform/find.h"
#include "platform/fs.h"
#include "platform/xdg.h"

namespace voranaocx {

namespace {
constexpr size_t kHeaderSize = 16;

// Low byte first whatever the machine, as ByteReader expects: 221 as 32 bits is stored as DD 00 00
// 00.
void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Little-endian reads that fail instead of running past the end.
class ByteReader {
 public:
  explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}
  bool U16(uint32_t& v) { return Get(2, v); }
  bool U32(uint32_t& v) { return Get(4, v); }
  bool Bytes(size_t n, std::string& out) {
    // pos_ never passes the size, so this subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (bytes_.size() - pos_ < n) return false;
    out.assign(bytes_, pos_, n);
    pos_ += n;
    return true;
  }

 private:
  bool Get(size_t n, uint32_t& v) {
    if (bytes_.size() - pos_ < n) return false;
    v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += n;
    return true;
  }
  const std::string& bytes_;
  size_t pos_ = 0;
};

// Dives running at once share one cache folder: without a lock, two stores
// take the same slot and one path's entry names the other's text. The lock
// is on the folder itself, as a table reset deletes every file in it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    platform::CreatePrivateFolder(folder);
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A signal can interrupt the wait, so only EINTR repeats the call.
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};
}  // namespace

uint32_t FileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  // From 2048 bytes up the shifted size reaches the high half (2048 << 21 is 2^32); the fold below
  // brings those bits back into the result.
  uint64_t mixed = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000007ULL ^
                   static_cast<uint64_t>(st.st_mtim.tv_nsec) ^ (static_cast<uint64_t>(st.st_size) << 21);
  return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

CConvertCache::CConvertCache(std::string folder, int32_t capacity)
    : folder_(std::move(folder)), tablePath_(folder_ + "/CACHETBL"), capacity_(capacity) {}

std::string CConvertCache::SlotPath(int32_t slot) const {
  char name[32];
  std::snprintf(name, sizeof name, "/tmp%05d.txt", slot);
  return folder_ + name;
}

bool CConvertCache::ParseTable(const std::string& bytes) {
  ByteReader reader(bytes);
  uint32_t magic, count, next, capacity;
  if (!reader.U32(magic) || !reader.U32(count) || !reader.U32(next) || !reader.U32(capacity)) return false;
  // Slots are indexed modulo the capacity, so a table made with another one is refused. next must
  // lie below it because Store uses it as an index unchecked.
  if (magic != static_cast<uint32_t>(kMagic) || capacity != static_cast<uint32_t>(capacity_) ||
      count > capacity || next >= capacity)
    return false;
  // Filled apart from the members, so a table that breaks off halfway leaves them as they were.
  std::vector<Entry> entries(capacity_);
  for (Entry& entry : entries) {
    uint32_t length, stamp;
    std::string withNul;
    if (!reader.U16(length) || length > kMaxPath || !reader.Bytes(length + 1, withNul) || !reader.U32(stamp))
      return false;
    entry.path = withNul.substr(0, length);
    entry.stamp = stamp;
  }
  count_ = static_cast<int32_t>(count);
  next_ = static_cast<int32_t>(next);
  entries_ = std::move(entries);
  return true;
}

void CConvertCache::ResetTable() {
  count_ = 0;
  next_ = 0;
  entries_.assign(capacity_, Entry());
  platform::CreatePrivateFolder(folder_);
  platform::FolderEnum files;
  if (files.Open(folder_)) {
    while (files.Next()) {
      platform::FindData data;
      if (files.Stat(data) && !(data.attributes & platform::kAttrFolder))
        platform::DeleteFile(folder_ + "/" + std::string(files.Name()));
    }
  }
  // Must come after the loop, which deletes the old table file along with the texts.
  WriteTable();
}

void CConvertCache::LoadTable() {
  std::string bytes;
  if (!platform::ReadWholeFile(tablePath_, bytes) || !ParseTable(bytes)) ResetTable();
}

// Four 32-bit header fields, then for each slot a 16-bit path length, the path, a NUL and a 32-bit
// stamp; ParseTable must read the same order. An unused slot takes 7 bytes, so an empty table of
// 512 slots has 16 + 512 * 7 = 3600.
void CConvertCache::WriteTable() const {
  std::string bytes;
  bytes.reserve(kHeaderSize + entries_.size() * 16);
  PutU32(bytes, kMagic);
  PutU32(bytes, count_);
  PutU32(bytes, next_);
  PutU32(bytes, capacity_);
  for (const Entry& entry : entries_) {
    PutU16(bytes, static_cast<uint32_t>(entry.path.size()));
    bytes += entry.path;
    bytes += '\0';
    PutU32(bytes, entry.stamp);
  }
  platform::WriteWholeFile(tablePath_, bytes);
}

std::optional<std::string> CConvertCache::Find(const std::string& path, uint32_t stamp) {
  if (capacity_ <= 0) return std::nullopt;
  FolderLock lock(folder_);
  auto slot = Lookup(path, stamp);
  return slot ? Fetch(*slot) : std::nullopt;
}

// Takes no lock: Find already holds it, and a second flock through another descriptor would wait
// for the first forever.
std::optional<int32_t> CConvertCache::Lookup(const std::string& path, uint32_t stamp) {
  if (capacity_ <= 0) return std::nullopt;
  LoadTable();
  int32_t slot = next_;
  for (int32_t seen = 0; seen < count_; ++seen) {
    // Steps back with wrap-around: with 512 slots and next_ at 0, the newest entry is in slot 511.
    slot = slot == 0 ? capacity_ - 1 : slot - 1;
    if (entries_[slot].stamp == stamp && entries_[slot].path == path) return slot;
  }
  return std::nullopt;
}

std::optional<std::string> CConvertCache::Fetch(int32_t slot) const {
  std::string text;
  if (capacity_ <= 0 || !platform::ReadWholeFile(SlotPath(slot), text)) return std::nullopt;
  return text;
}

void CConvertCache::Store(const std::string& path, uint32_t stamp, const std::string& text) {
  if (capacity_ <= 0) return;
  FolderLock lock(folder_);
  // The table as it stands now: another conversion may have stored since.
  LoadTable();
  int32_t slot = next_;
  entries_[slot] = {path.substr(0, kMaxPath), stamp};
  // Once the table is full, next_ points at the oldest entry, which the next store replaces.
  next_ = (next_ + 1) % capacity_;
  if (count_ < capacity_) ++count_;
  platform::WriteWholeFile(SlotPath(slot), text.size() > 0 && text.size() < kMaxText ? text : std::string());
  WriteTable();
}

}  // namespace voranaocx
