// Dropping the entries of deleted files, so that the result shows what is
// left on the disk.
#include <vector>

#include "kelpra/dive/file_condition.h"
#include "kelpra/dive/find_list.h"
#include "platform/fs.h"

namespace {

// Whether path is folder-or-file top or lies below it.
bool IsAtOrBelow(std::string_view path, std::string_view top) {
  while (top.size() > 1 && top.back() == CDFile::kSeparator) top.remove_suffix(1);
  while (path.size() > 1 && path.back() == CDFile::kSeparator) path.remove_suffix(1);
  if (!path.starts_with(top)) return false;
  // A shared prefix is not enough: "/a/bc" starts with "/a/b" but does not lie below it, so the
  // byte after the prefix must be a separator. After the trimming above, top ends in one only when
  // it is the root "/".
  return path.size() == top.size() || path[top.size()] == CDFile::kSeparator || top.back() == CDFile::kSeparator;
}

// Stops at zero, since unsigned subtraction would wrap: 2 less 5 gives 0, not a count of four
// billion.
uint32_t LessBy(uint32_t counter, uint32_t dropped) { return counter > dropped ? counter - dropped : 0; }

}  // namespace

// Tries the part before each '>' from the shortest up, as a real file name may hold '>' itself:
// for "a>b.zip>c.txt" it asks for "a", then "a>b.zip". The result is a view into chain and must
// not outlive it.
std::string_view OuterArchiveName(std::string_view folder, std::string_view chain) {
  std::string path(folder);
  for (size_t link = chain.find('>'); link != std::string_view::npos; link = chain.find('>', link + 1)) {
    path.assign(folder).append(chain.substr(0, link));
    if (platform::FileExists(path)) return chain.substr(0, link);
  }
  // Reached when no tried part exists, as after the archive itself was deleted. Without a '>' this
  // is the whole chain.
  return chain.substr(0, chain.find('>'));
}

// The disk decides what a '>' in a path means: if a file of that full name exists it is a real
// file, otherwise the entry is a member. Entries without '>' keep their flag. The folder carried
// along works because a folder entry precedes its files.
void CFindList::MarkArchiveMembers(const CFileCondition& conditions) {
  CListEntryArray& entries = *container_;
  std::string folder;
  for (int i = 0; i < entries.Count(); ++i) {
    CListEntry& entry = entries[i];
    if (entry.IsFolder()) folder = entry.path.Path();
    if (entry.IsHitLine() || entry.IsFolder() || entry.path.Path().find('>') == std::string::npos) continue;
    entry.member = !platform::FileExists(folder + TakeOffCodeLabel(entry.path.Path(), conditions).name);
  }
}

// Gives the path whose presence on the disk decides about the entry: the outer archive for a
// member, else the file itself.
std::string CFindList::ListedFile(int fileIndex, const CFileCondition& conditions) const {
  const CListEntry& entry = (*container_)[fileIndex];
  std::string name = TakeOffCodeLabel(entry.path.Path(), conditions).name;
  int folderIndex = OwningFolder(fileIndex);
  std::string folder = folderIndex >= 0 ? (*container_)[folderIndex].path.Path() : std::string();
  return folder + std::string(entry.member ? OuterArchiveName(folder, name) : name);
}

// Works in passes over one flag per entry, and removes only at the end so that the indexes stay
// valid throughout. When nothing was dropped it returns false and leaves the counters and the
// display alone.
bool CFindList::DropDeletedEntries(const std::string& path, const CFileCondition& conditions) {
  CListEntryArray& entries = *container_;
  int count = entries.Count();
  std::vector<bool> dropped(static_cast<size_t>(count), false);
  // Files first, each with its hit lines.
  bool fileDropped = false;
  for (int i = 0; i < count; ++i) {
    CEntryKind kind = entries[i].Kind();
    if (kind == CEntryKind::kHitLine) {
      dropped[static_cast<size_t>(i)] = fileDropped;
      continue;
    }
    fileDropped = false;
    if (kind == CEntryKind::kFolder) continue;
    std::string file = ListedFile(i, conditions);
    // The path test comes first and spares the disk query for files elsewhere. Only kMissing drops
    // an entry; another answer keeps it.
    fileDropped = IsAtOrBelow(file, path) && platform::KindOf(file) == platform::PathKind::kMissing;
    dropped[static_cast<size_t>(i)] = fileDropped;
  }
  // Then the folders whose files all went, and those below path without
  // a file entry.
  for (int i = 0; i < count; ++i) {
    if (entries[i].Kind() != CEntryKind::kFolder) continue;
    bool hadFile = false, fileKept = false;
    for (int j = i + 1; j < count && entries[j].Kind() != CEntryKind::kFolder; ++j) {
      if (entries[j].Kind() == CEntryKind::kHitLine) continue;
      hadFile = true;
      fileKept = fileKept || !dropped[static_cast<size_t>(j)];
    }
    // One kept file keeps the folder. With path "/a/x.txt" and that its only listed file, "/a/"
    // goes through hadFile, although it is not below path.
    dropped[static_cast<size_t>(i)] = !fileKept && (hadFile || IsAtOrBelow(entries[i].path.Path(), path));
  }
  // Counted before Remove, which shifts the entries away from their flags.
  CFindCounters gone;
  for (int i = 0; i < count; ++i) {
    if (!dropped[static_cast<size_t>(i)]) continue;
    CEntryKind kind = entries[i].Kind();
    ++(kind == CEntryKind::kHitLine ? gone.hitLines : kind == CEntryKind::kFolder ? gone.folderEntries
                                                                                 : gone.fileEntries);
  }
  if (gone.folderEntries + gone.fileEntries + gone.hitLines == 0) return false;
  entries.Remove(dropped);
  counters_.folderEntries = LessBy(counters_.folderEntries, gone.folderEntries);
  counters_.fileEntries = LessBy(counters_.fileEntries, gone.fileEntries);
  counters_.hitLines = LessBy(counters_.hitLines, gone.hitLines);
  ShowResultCounts();
  return true;
}
