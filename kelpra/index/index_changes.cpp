#include "kelpra/index/index_changes.h"

#include <algorithm>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

#include "kelpra/index/file_stamp.h"

namespace kindex {
namespace {

bool IsFolder(const std::string& path) { return !path.empty() && path.back() == '/'; }

size_t NameStart(std::string_view path) { return path.rfind('/') + 1; }

// Whether path lies in one of the folders: sorted, none inside another, so
// only the nearest one before path can hold it.
bool Under(const std::vector<std::string>& folders, std::string_view path) {
  auto after = std::upper_bound(folders.begin(), folders.end(), path);
  return after != folders.begin() && path.starts_with(*std::prev(after));
}

bool InArea(const std::vector<std::string>& area, std::string_view path) {
  return std::any_of(area.begin(), area.end(), [&path](const std::string& a) {
    return IsFolder(a) ? path.starts_with(a) : path == a;
  });
}

// An open folder, through which its files are looked at by name: no path
// is walked again for each of them.
class COpenFolder {
 public:
  ~COpenFolder() { Close(); }
  void Open(std::string_view folder) {
    Close();
    std::string path(folder);
    fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  bool Stamp(const std::string& path, CFileStamp& stamp) const {
    return fd_ >= 0 ? StampAt(fd_, path.c_str() + NameStart(path), stamp) : StampOf(path, stamp);
  }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
};

}  // namespace

std::vector<std::string> ChangedPaths(const std::vector<std::string>& area, const CKnownFiles& files,
                                      const CFolderStamps& folders) {
  std::vector<std::string> changed;
  for (const std::string& path : area)
    if (IsFolder(path) && !folders.count(path)) changed.push_back(path);
  for (const auto& [folder, time] : folders)
    if (InArea(area, folder) && FolderTime(folder) != time) changed.push_back(folder);
  std::sort(changed.begin(), changed.end());
  // A changed folder's refresh walks everything under it.
  std::vector<std::string> walked;
  for (std::string& folder : changed)
    if (!Under(walked, folder)) walked.push_back(std::move(folder));

  // The known files to look at, folder by folder.
  std::vector<size_t> looked;
  for (size_t i = 0; i < files.Size(); ++i)
    if (InArea(area, files.Path(i)) && !Under(walked, files.Path(i))) looked.push_back(i);
  std::sort(looked.begin(), looked.end(), [&files](size_t a, size_t b) { return files.Path(a) < files.Path(b); });
  std::vector<std::string> paths = walked;
  COpenFolder open;
  std::string_view openFolder;
  for (size_t i : looked) {
    std::string_view known = files.Path(i);
    std::string_view folder = known.substr(0, NameStart(known));
    if (folder != openFolder) open.Open(openFolder = folder);
    std::string path(known);
    CFileStamp now;
    if (!open.Stamp(path, now)) {
      // Gone, though its folder kept its time: that folder is walked.
      paths.emplace_back(folder);
    } else if (!(now == files.Stamp(i))) {
      paths.push_back(path);
    }
  }
  for (const std::string& path : area)
    if (!IsFolder(path) && !files.Holds(path) && !Under(walked, path)) paths.push_back(path);
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

}  // namespace kindex
