/*
 * Answers questions about paths, creates and deletes files and folders, and converts between UTC
 * and local seconds. The existence checks share StatLong, which follows links and goes through
 * PathAt so that long paths work too. The time functions form a pair: ToLocalSeconds adds the
 * zone's offset and FromLocalSeconds takes it off again.
 */
#include "platform/fs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/path_at.h"

namespace platform {

namespace {

// stat of a path of any length.
bool StatLong(const std::string& path, struct stat& st) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  PathAt at(path);
  return at.Ok() && ::fstatat(at.Dir(), at.Name(), &st, 0) == 0;
}

}  // namespace

// Anything that is not a folder counts, devices and pipes included; a link leading nowhere does
// not.
bool FileExists(const std::string& path) {
  struct stat st;
  return StatLong(path, st) && !S_ISDIR(st.st_mode);
}

PathKind KindOf(const std::string& path) {
  struct stat st;
  // Any stat failure ends here, so a path behind a folder we may not search is also reported as
  // missing.
  if (!StatLong(path, st)) return PathKind::kMissing;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  return S_ISREG(st.st_mode) ? PathKind::kRegularFile : PathKind::kOther;
}

bool FolderExists(const std::string& path) {
  struct stat st;
  if (!StatLong(path, st) || !S_ISDIR(st.st_mode)) return false;
  PathAt at(path);
  // Search permission is what chdir needs.
  return at.Ok() && ::faccessat(at.Dir(), at.Name(), X_OK, 0) == 0;
}

bool CreateFolders(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  if (FolderExists(path)) return true;
  // Starting at 1 skips a leading slash. "/a/b" makes "/a" at position 2 and "/a/b" at position 4.
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  // EEXIST was accepted above even for a plain file of that name, so the final check decides.
  return FolderExists(path);
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RemoveFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

namespace {

int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
  // Children come first (FTW_DEPTH); links are reported as links (FTW_PHYS).
  int failed = type == FTW_DP ? ::rmdir(path) : ::unlink(path);
  // An entry already gone counts as removed; any other failure returns 1, which stops nftw and
  // makes RemoveTree false.
  return failed != 0 && errno != ENOENT ? 1 : 0;
}

}  // namespace

bool RemoveTree(const std::string& path) {
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
  // The 16 limits how many folders nftw holds open at once, not how deep the tree may be.
  return ::nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool SetCurrentFolder(const std::string& path) { return !path.empty() && ::chdir(path.c_str()) == 0; }

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp && FolderExists(tmp)) return tmp;
  return "/tmp";
}

int64_t ToLocalSeconds(std::time_t utc) {
  struct tm local;
  if (!localtime_r(&utc, &local)) return utc;
  // The offset is the one in force at that moment, summer time included: at UTC+2, 1000 becomes
  // 8200.
  return static_cast<int64_t>(utc) + local.tm_gmtoff;
}

std::time_t FromLocalSeconds(int64_t local) {
  std::time_t asUtc = static_cast<std::time_t>(local);
  struct tm fields;
  if (!gmtime_r(&asUtc, &fields)) return asUtc;
  // Splitting the value as UTC gives the wall-clock fields; -1 lets mktime work out whether summer
  // time applied. At UTC+2, 8200 reads as 02:16:40 and returns 1000.
  fields.tm_isdst = -1;
  return mktime(&fields);
}

int64_t NowLocalSeconds() { return ToLocalSeconds(std::time(nullptr)); }

}  // namespace platform
