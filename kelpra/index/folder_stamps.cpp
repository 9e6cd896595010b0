#include "kelpra/index/folder_stamps.h"

#include <charconv>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace kindex {
namespace {

constexpr int64_t kSettledNanoseconds = 1000000000;
constexpr int64_t kUnsettled = -2;  // no folder's time

int64_t Nanoseconds(const struct stat& status) {
  return static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// The sub-folders of folder, by their names; none when it cannot be read.
std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> found;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return found;
  while (const dirent* entry = readdir(listing)) {
    if (entry->d_name[0] == '.') continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat status {};
      isFolder = fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
    }
    if (isFolder) found.push_back(folder + entry->d_name + "/");
  }
  closedir(listing);
  return found;
}

}  // namespace

int64_t FolderTime(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return -1;
  return Nanoseconds(status);
}

void StampFolders(const std::string& root, CFolderStamps& stamps) {
  struct timespec clock {};
  clock_gettime(CLOCK_REALTIME, &clock);
  int64_t now = static_cast<int64_t>(clock.tv_sec) * 1000000000 + clock.tv_nsec;
  auto end = stamps.lower_bound(root);
  while (end != stamps.end() && end->first.starts_with(root)) ++end;
  stamps.erase(stamps.lower_bound(root), end);
  std::vector<std::string> waiting{root};
  while (!waiting.empty()) {
    std::string folder = std::move(waiting.back());
    waiting.pop_back();
    // The time comes before the listing: a name that comes after it makes
    // the next look see a changed time.
    int64_t time = FolderTime(folder);
    if (time < 0) continue;
    for (std::string& sub : SubFolders(folder)) waiting.push_back(std::move(sub));
    // File systems take the time of a change from a clock that moves in
    // ticks: a name that comes in the tick of the last change leaves the
    // time as it was. A folder changed that recently is walked again.
    stamps[std::move(folder)] = now - time < kSettledNanoseconds ? kUnsettled : time;
  }
}

std::string EncodeFolderStamps(const CFolderStamps& stamps) {
  std::string text;
  for (const auto& [folder, time] : stamps) text.append(std::to_string(time)).append(" ").append(folder).append("\n");
  return text;
}

CFolderStamps DecodeFolderStamps(std::string_view text) {
  CFolderStamps stamps;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    int64_t time = 0;
    auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), time);
    size_t at = static_cast<size_t>(next - line.data());
    if (error != std::errc() || at + 1 >= line.size() || line[at] != ' ' || line.back() != '/') continue;
    stamps.emplace(std::string(line.substr(at + 1)), time);
  }
  return stamps;
}

}  // namespace kindex
