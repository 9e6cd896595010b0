/*
 * Splits and rebuilds paths by their text; only FileExists and FolderExists ask the file system.
 * The folder and name parts both come from NameStartOf, so they meet at one offset. For a path
 * that holds a ';' that offset depends on the dive flag and the Ctrl key, so the same path can
 * split differently during a dive.
 */
#include "kelpra/common/dfile.h"

#include <algorithm>
#include <vector>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/ui_hooks.h"
#include "platform/fs.h"

namespace {

// Name start of a typed folder list: after the first separator when it comes
// before the list mark, else the whole text is the name.
size_t StartAfterFirstSeparatorBefore(std::string_view path, size_t mark) {
  size_t first = path.find(CDFile::kSeparator);
  return first != std::string_view::npos && first < mark ? first + 1 : 0;
}

}  // namespace

// With "/a/x;/b/y" the list case gives 1, so the name is "a/x;/b/y"; during a dive the last
// separator decides and the name is "y".
size_t CDFile::NameStartOf(std::string_view path) {
  size_t list = path.find(';', 1);
  if (list != std::string_view::npos && !IsDiveRunning() && !UiHooks().IsCtrlHeld())
    return StartAfterFirstSeparatorBefore(path, list);
  size_t last = path.rfind(kSeparator);
  return last == std::string_view::npos ? 0 : last + 1;
}

std::string CDFile::FolderPart() const { return std::string(FolderView()); }

std::string CDFile::NamePart() const { return std::string(NameView()); }

std::string CDFile::Extension() const {
  size_t dot = path_.rfind('.');
  // A separator after the dot means the dot is in a folder name: "/a.d/b" has no extension.
  if (dot == std::string::npos || path_.find(kSeparator, dot) != std::string::npos) return {};
  return path_.substr(dot + 1);
}

void CDFile::AddTrailingSeparator() {
  if (path_.empty() || path_.back() != kSeparator) path_ += kSeparator;
}

void CDFile::RemoveTrailingSeparator() {
  if (path_.size() > 1 && path_.back() == kSeparator) path_.pop_back();
}

size_t CDFile::RootLength() const { return !path_.empty() && path_[0] == kSeparator ? 1 : 0; }

int CDFile::SeparatorCount() const { return static_cast<int>(std::count(path_.begin(), path_.end(), kSeparator)); }

bool CDFile::FileExists() const { return platform::FileExists(path_); }

bool CDFile::FolderExists() const { return platform::FolderExists(path_); }

std::string CDFile::Join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != kSeparator) path += kSeparator;
  path += name;
  return path;
}

std::string CDFile::Tidy(std::string_view path) {
  bool absolute = !path.empty() && path[0] == kSeparator;
  std::vector<std::string_view> parts;
  size_t kept = 0;  // leading ".." parts of a relative path stay
  for (size_t start = 0; start <= path.size();) {
    size_t end = std::min(path.find(kSeparator, start), path.size());
    std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
    } else if (parts.size() > kept) {
      // In the relative "a/../../b" the first ".." removes a, the second is kept, and the result
      // is "../b".
      parts.pop_back();
    } else if (!absolute) {
      parts.push_back(part);
      ++kept;
    }
  }
  std::string tidy = absolute ? std::string(1, kSeparator) : std::string();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) tidy += kSeparator;
    tidy += parts[i];
  }
  // Parts that cancel out, as in "a/..", leave the current folder "."; an absolute path still
  // holds its "/" here.
  if (tidy.empty()) return path.empty() ? std::string() : ".";
  if (path.back() == kSeparator && tidy.back() != kSeparator) tidy += kSeparator;
  return tidy;
}
