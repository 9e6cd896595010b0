/*
 * Deletes single files and folder trees, or passes them to a trash mover, after checking what the
 * path is and how near the root it lies. The single-item calls go through RefusalOf, then the
 * prompt, then the removal. DeleteTree instead opens the folder and empties it depth first through
 * folder descriptors, testing each path with IsSafeToDelete before touching it. Links are never
 * followed below the starting folder.
 */
#include "kelpra/shell/deletion.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "kelpra/common/messages.h"

namespace {

// Deeper trees are left where they are rather than risking the stack.
constexpr int kDeepestLevel = 256;

// Owns its descriptor and closes it once; copying is barred because two owners would close the
// same number twice.
class CFolderHandle {
 public:
  explicit CFolderHandle(int fd) : fd_(fd) {}
  ~CFolderHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  CFolderHandle(const CFolderHandle&) = delete;
  CFolderHandle& operator=(const CFolderHandle&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

struct CFolderNames {
  std::vector<std::string> files;    // anything that is not a folder, links included
  std::vector<std::string> folders;  // real folders only
};

// Reads the names of the folder behind fd, classified without following links.
CFolderNames NamesIn(int fd) {
  CFolderNames names;
  // closedir closes the descriptor it was given, so the listing works on a duplicate and fd stays
  // open for the caller's later calls.
  int listing = ::dup(fd);
  if (listing < 0) return names;
  DIR* folder = ::fdopendir(listing);
  if (!folder) {
    ::close(listing);
    return names;
  }
  ::rewinddir(folder);
  // All names are collected before anything is deleted, so removals cannot disturb the listing. An
  // entry whose status cannot be read is left out and so stays on disk.
  while (const dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    (S_ISDIR(st.st_mode) ? names.folders : names.files).push_back(std::move(name));
  }
  ::closedir(folder);
  return names;
}

// Empties the folder behind fd (at path) level by level; false when the
// safety rule stopped it.
bool EmptyFolder(int fd, const std::string& path, const CDeletePrompt& prompt, int level) {
  // Returns true because this is no safety stop: the folder keeps its contents, and removing it
  // and its parents then simply fails.
  if (level > kDeepestLevel) return true;
  CFolderNames names = NamesIn(fd);
  bool asking = static_cast<bool>(prompt);
  for (const std::string& name : names.files) {
    std::string full = path + "/" + name;
    if (!IsSafeToDelete(full)) return false;
    if (asking) {
      CDeleteAnswer answer = prompt(full, true);
      if (answer == CDeleteAnswer::kNo) continue;
      if (answer == CDeleteAnswer::kAll) asking = false;
    }
    ::unlinkat(fd, name.c_str(), 0);
  }
  for (const std::string& name : names.folders) {
    std::string full = path + "/" + name;
    if (!IsSafeToDelete(full + "/")) return false;
    // Opened relative to fd and without following links, so a folder replaced by a link since the
    // listing is skipped, not entered.
    CFolderHandle sub(::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (sub.Get() < 0) continue;
    // A false ends the whole walk up to DeleteTree; what was already removed stays removed.
    if (!EmptyFolder(sub.Get(), full, prompt, level + 1)) return false;
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }
  return true;
}

}  // namespace

std::string DeletePromptText(const std::string& path) {
  struct stat status {};
  // A link is removed as a link: it is asked for as a file.
  bool folder = lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  return folder ? "次のフォルダを削除しますか？" : "次のファイルを削除しますか？";
}

// Wants an absolute path with at least two separators and no ".", ".." or doubled slash. "/x/y"
// and "/x/" have two and pass; "/x" and "/" have one and fail.
bool IsSafeToDelete(std::string_view path) {
  if (!path.starts_with('/')) return false;
  size_t separators = 0;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    // The empty part before the leading slash is allowed. A single trailing slash yields no
    // further part, as start then equals the size.
    if (part == "." || part == ".." || (part.empty() && start > 0 && end < path.size())) return false;
    if (end < path.size()) ++separators;
    start = end + 1;
  }
  return separators >= 2;
}

// Trailing slashes are stripped first, since lstat on "/x/link/" would look at the link's target.
// The link test precedes the type test, so a link gets its own refusal.
CRefusal RefusalOf(const std::string& path, bool folder) {
  std::string plain = path;
  while (folder && plain.size() > 1 && plain.back() == '/') plain.pop_back();
  struct stat st;
  if (::lstat(plain.c_str(), &st) != 0) return CRefusal::kMissing;
  if (S_ISLNK(st.st_mode)) return CRefusal::kLink;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return CRefusal::kNotPlain;
  // A folder is checked with its separator, so /x/ may go but / may not.
  if (!IsSafeToDelete(folder ? plain + "/" : plain)) return CRefusal::kNearRoot;
  return CRefusal::kNone;
}

std::string RefusalText(CRefusal refusal, const std::string& path) {
  switch (refusal) {
    case CRefusal::kLink: {
      std::string link = path;
      while (link.size() > 1 && link.back() == '/') link.pop_back();
      // readlink adds no terminator, so the text is cut to the length it returns; a failure leaves
      // the target empty, and one beyond 4096 bytes is cut short.
      std::string target(4096, '\0');
      ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
      target.resize(length > 0 ? static_cast<size_t>(length) : 0);
      return std::string(MessageUtf8(msg::kDeleteLink)) + target;
    }
    case CRefusal::kNotPlain: return std::string(MessageUtf8(msg::kDeleteNotPlain));
    case CRefusal::kNearRoot: return std::string(MessageUtf8(msg::kDeleteNearRoot));
    case CRefusal::kMissing:
    case CRefusal::kNone: break;
  }
  return {};
}

CDeleteResult DeleteFileWithPrompt(const std::string& path, const CDeletePrompt& prompt, const CTrashMover& trash) {
  CRefusal refusal = RefusalOf(path, false);
  if (refusal == CRefusal::kMissing) return CDeleteResult::kKept;
  if (refusal != CRefusal::kNone) return CDeleteResult::kRefused;
  // Without a prompt the file goes unasked; with one, any answer but kYes keeps it.
  if (prompt && prompt(path, false) != CDeleteAnswer::kYes) return CDeleteResult::kKept;
  bool removed = trash ? trash(path) : ::unlink(path.c_str()) == 0;
  return removed ? CDeleteResult::kDeleted : CDeleteResult::kFailed;
}

// Here trash must be set: unlike for a single file, there is no direct removal to fall back on.
CDeleteResult TrashFolderWithPrompt(const std::string& folder, const CDeletePrompt& prompt, const CTrashMover& trash) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  CRefusal refusal = RefusalOf(path, true);
  if (refusal == CRefusal::kMissing) return CDeleteResult::kKept;
  if (refusal != CRefusal::kNone) return CDeleteResult::kRefused;
  if (prompt && prompt(path, false) != CDeleteAnswer::kYes) return CDeleteResult::kKept;
  return trash(path) ? CDeleteResult::kDeleted : CDeleteResult::kFailed;
}

// False means a path failed IsSafeToDelete. True does not promise that the tree is gone: a folder
// that cannot be opened, a declined file or a failed removal also ends in true.
bool DeleteTree(const std::string& folder, const CDeletePrompt& prompt) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!IsSafeToDelete(path + "/")) return false;
  CFolderHandle handle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (handle.Get() < 0) return true;
  if (!EmptyFolder(handle.Get(), path, prompt, 0)) return false;
  ::rmdir(path.c_str());
  return true;
}
