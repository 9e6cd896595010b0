/*
 * Keeps the entry indices that the result list shows, one per item. Rebuild takes them from
 * DisplayOrder and passes each to ShowEntry, where IsShown carries the closed state of a folder or
 * file on to the entries after it, so parents must come before their children. Open and Close edit
 * the same items in place and store the state in the entry's numberA, which the next Rebuild
 * reads. Activate maps a key to one of these or to a tag jump.
 */
#include "kelpra/dive/result_view.h"

#include <algorithm>
#include <cstdio>

#include "kelpra/common/dive_state.h"
#include "kelpra/dive/result_cells.h"

namespace {

// A file entry and the range of its hit lines; a folder and its files.
struct CFileGroup {
  int file = -1;  // -1: hit lines before any file entry
  int firstLine = 0;
  int endLine = 0;
};
struct CFolderGroup {
  int folder = -1;  // -1: files before any folder entry
  std::vector<CFileGroup> files;
};

std::vector<CFolderGroup> GroupEntries(const CListEntryArray& entries) {
  std::vector<CFolderGroup> folders;
  for (int i = 0; i < entries.Count(); ++i) {
    const CListEntry& entry = entries[i];
    if (entry.IsFolder()) {
      folders.push_back({i, {}});
      continue;
    }
    if (folders.empty()) folders.push_back({});
    std::vector<CFileGroup>& files = folders.back().files;
    if (!entry.IsHitLine()) {
      files.push_back({i, i + 1, i + 1});
    } else {
      if (files.empty()) files.push_back({-1, i, i});
      files.back().endLine = i + 1;
    }
  }
  return folders;
}

// For folders and files numberB is the rank from sorting. A group without an entry of its own
// ranks as -1, and the stable sort leaves equal ranks in the order found.
template <typename Group>
void SortByRank(const CListEntryArray& entries, std::vector<Group>& groups, int Group::*index) {
  auto rank = [&](const Group& g) { return g.*index < 0 ? -1 : entries[g.*index].numberB; };
  std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) { return rank(a) < rank(b); });
}

// Hit lines follow their file in the order found; no sort key reorders them.
void AppendFile(const CFileGroup& file, std::vector<int>& order) {
  if (file.file >= 0) order.push_back(file.file);
  for (int line = file.firstLine; line < file.endLine; ++line) order.push_back(line);
}

// Arguments beyond those the format uses are ignored, so one helper serves up to three numbers.
std::string Formatted(const char* format, int a, int b = 0, int c = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

CDisplayType DisplayTypeOf(bool showFolders, bool showFiles) {
  if (showFolders) return showFiles ? CDisplayType::kTree : CDisplayType::kFolderGrouped;
  return showFiles ? CDisplayType::kFileGrouped : CDisplayType::kList;
}

bool ShowsFolders(CDisplayType type) { return type == CDisplayType::kTree || type == CDisplayType::kFolderGrouped; }
bool ShowsFiles(CDisplayType type) { return type == CDisplayType::kTree || type == CDisplayType::kFileGrouped; }

int CResultView::ItemOf(int entry) const {
  auto found = std::find(items_.begin(), items_.end(), entry);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

// Changes hiding_ as well as answering, so it must see entries once each and in display order. In
// the tree type, a closed file under an open folder sets 2, which hides its lines, yet the next
// file is still judged because bit 0 is clear.
bool CResultView::IsShown(int entry) {
  const CListEntry& e = list_.Entries()[entry];
  if (e.IsFolder()) {
    if (!ShowsFolders(type_)) return false;
    hiding_ = e.numberA == 0 ? 1 : 0;
    return true;
  }
  if (e.IsHitLine()) return hiding_ == 0 && !HiddenInBinaryFile(entry);
  // Under a closed folder the state must stay as it is, so that the file's hit lines are hidden
  // too.
  if (hiding_ & 1) return false;
  bool filesShown = ShowsFiles(type_);
  // When files are not shown, their open flag is ignored and the lines depend on the folder alone.
  hiding_ = filesShown && e.numberA == 0 ? 2 : 0;
  return filesShown || list_.IsFileListing();
}

int CResultView::ShowEntry(int entry) {
  if (entry < 0 || entry >= list_.Entries().Count() || !IsShown(entry)) return -1;
  items_.push_back(entry);
  return ItemCount() - 1;
}

void CResultView::Rebuild() {
  items_.clear();
  // Without this reset, the state left by the last entry shown before would decide on the first
  // entries now.
  hiding_ = 0;
  for (int entry : DisplayOrder()) ShowEntry(entry);
}

std::vector<int> CResultView::DisplayOrder() const {
  const CListEntryArray& entries = list_.Entries();
  std::vector<int> order;
  order.reserve(static_cast<size_t>(entries.Count()));
  if (entries.sortKey == 0) {
    for (int i = 0; i < entries.Count(); ++i) order.push_back(i);
    return order;
  }
  std::vector<CFolderGroup> folders = GroupEntries(entries);
  if (ShowsFolders(type_)) {
    SortByRank(entries, folders, &CFolderGroup::folder);
    for (CFolderGroup& folder : folders) {
      if (folder.folder >= 0) order.push_back(folder.folder);
      SortByRank(entries, folder.files, &CFileGroup::file);
      for (const CFileGroup& file : folder.files) AppendFile(file, order);
    }
    return order;
  }
  // Folders are not shown: the files of every folder are ranked as one group.
  std::vector<CFileGroup> files;
  for (const CFolderGroup& folder : folders) {
    // Folder entries stay in the order although this type shows none: the result holds every
    // entry, and IsShown turns them down without touching hiding_.
    if (folder.folder >= 0) order.push_back(folder.folder);
    files.insert(files.end(), folder.files.begin(), folder.files.end());
  }
  SortByRank(entries, files, &CFileGroup::file);
  for (const CFileGroup& file : files) AppendFile(file, order);
  return order;
}

// Relies on the list's layout: a file's hit lines follow it directly, and a folder's files run up
// to the next folder. The result holds entry indices, not items.
std::vector<int> CResultView::Children(int entry) const {
  const CListEntryArray& entries = list_.Entries();
  std::vector<int> children;
  if (!entries[entry].IsFolder()) {
    for (int i = entry + 1; i < entries.Count() && entries[i].IsHitLine(); ++i)
      if (!HiddenInBinaryFile(i)) children.push_back(i);
    return children;
  }
  std::vector<CFileGroup> files;
  for (int i = entry + 1; i < entries.Count() && !entries[i].IsFolder(); ++i)
    if (!entries[i].IsHitLine()) files.push_back({i, i + 1, i + 1});
  // The same ranking as in DisplayOrder, so opening a folder in place gives the order that Rebuild
  // would.
  if (entries.sortKey != 0) SortByRank(entries, files, &CFileGroup::file);
  for (const CFileGroup& file : files) children.push_back(file.file);
  return children;
}

bool CResultView::HiddenInBinaryFile(int hitLine) const {
  return hitLine > 0 && list_.Entries()[hitLine - 1].IsHitLine() && InBinaryFile(list_, hitLine);
}

bool CResultView::HasHitLines(int fileEntry) const {
  const CListEntryArray& entries = list_.Entries();
  return fileEntry + 1 < entries.Count() && entries[fileEntry + 1].IsHitLine();
}

// The item must be closed, or its children would be inserted a second time. Items after it move
// down by the returned count.
int CResultView::Open(int item) {
  int entry = EntryAt(item);
  CListEntryArray& entries = list_.Entries();
  entries[entry].numberA = 1;
  std::vector<int> inserted;
  if (entries[entry].IsFolder() && ShowsFiles(type_)) {
    for (int file : Children(entry)) {
      // Only the file items are inserted here, so their flags are set to closed to match; in a
      // file listing they count as open.
      entries[file].numberA = list_.IsFileListing() ? 1 : 0;
      inserted.push_back(file);
    }
  } else if (entries[entry].IsFolder()) {
    // With files not shown, the hit lines of all the folder's files go directly under the folder.
    for (int file : Children(entry))
      for (int line : Children(file)) inserted.push_back(line);
  } else {
    inserted = Children(entry);
  }
  items_.insert(items_.begin() + item + 1, inserted.begin(), inserted.end());
  return static_cast<int>(inserted.size());
}

int CResultView::Close(int item) {
  const CListEntryArray& entries = list_.Entries();
  int entry = EntryAt(item);
  list_.Entries()[entry].numberA = 0;
  bool folder = entries[entry].IsFolder();
  int end = item + 1;
  // Closing a folder also removes the lines of its open files. With a folder at item 3, a file at
  // 4, lines at 5 and 6 and the next folder at 7, three items go.
  while (end < ItemCount()) {
    const CListEntry& next = entries[EntryAt(end)];
    if (next.IsFolder() || (!folder && !next.IsHitLine())) break;
    ++end;
  }
  items_.erase(items_.begin() + item + 1, items_.begin() + end);
  return end - item - 1;
}

CActivation CResultView::Activate(int item, CActivateKey key, bool ctrlHeld, bool shiftHeld) {
  CActivation result;
  if (item < 0 || item >= ItemCount()) return result;
  int entry = EntryAt(item);
  const CListEntry& e = list_.Entries()[entry];
  bool enter = key == CActivateKey::kEnter || key == CActivateKey::kNone;
  if (e.IsHitLine()) {
    if (enter) result.action = CActivation::Action::kTagJump;
    return result;
  }
  // A file opens and closes only if it has hit lines, no Ctrl or Shift is held and this is no file
  // listing; otherwise Enter or a double-click jumps to it.
  bool toggles = e.IsFolder() || (HasHitLines(entry) && !ctrlHeld && !shiftHeld && !list_.IsFileListing());
  if (enter && !toggles) {
    result.action = CActivation::Action::kTagJump;
    return result;
  }
  // During a dive tag jumps still work, but nothing opens or closes: Open and Close do not update
  // hiding_, which ShowEntry goes by for the entries it appends.
  if (!toggles || IsDiveRunning()) return result;
  bool open = e.numberA != 0;
  // Right only opens and Left only closes, while Enter, a double-click and Space switch to the
  // other state.
  bool wantOpen = key == CActivateKey::kRight || ((enter || key == CActivateKey::kSpace) && !open);
  bool wantClose = key == CActivateKey::kLeft || ((enter || key == CActivateKey::kSpace) && open);
  if (wantOpen && !open) {
    int count = Open(item);
    result.action = CActivation::Action::kOpened;
    result.paneText = Formatted(e.IsFolder() ? "%d files in this path" : "%d lines in this file", count);
  } else if (wantClose && open) {
    Close(item);
    result.action = CActivation::Action::kClosed;
  }
  return result;
}

std::string CResultView::SetAllOpenFlags(int folders, int files) {
  CListEntryArray& entries = list_.Entries();
  for (int i = 0; i < entries.Count(); ++i) {
    // Hit lines are left alone, since their numberA is the line number and not an open flag.
    CListEntry& e = entries[i];
    if (e.IsFolder())
      e.numberA = folders;
    else if (!e.IsHitLine())
      e.numberA = list_.IsFileListing() || !HasHitLines(i) ? 1 : files;
  }
  Rebuild();
  return list_.CountsText();
}
