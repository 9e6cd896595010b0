// Ordering of file entries for the sort commands. Entries never move: each
// folder and file entry gets its rank in number B, and the display follows
// the ranks.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/find_list.h"

namespace {

// Whether file entry a comes before b in the first order of key. Ties that
// the key leaves open fall through to the names, then to the order found
// (for dates, among equal times the one found last comes first).
bool FirstOrderBefore(const CListEntry& a, int ia, const CListEntry& b, int ib, int key) {
  switch (key) {
    case 2: {
      std::string ea = a.path.Extension(), eb = b.path.Extension();
      if (ea != eb) return ea < eb;
      break;
    }
    case 3:
      if (a.path.Size() != b.path.Size()) return a.path.Size() < b.path.Size();
      break;
    case 4:
      if (a.path.writeTime != b.path.writeTime) return a.path.writeTime > b.path.writeTime;
      return ia > ib;
    default:
      break;
  }
  if (a.path.Path() != b.path.Path()) return a.path.Path() < b.path.Path();
  return false;
}

void RankGroup(CListEntryArray& entries, std::vector<int>& group, int key, int direction) {
  std::stable_sort(group.begin(), group.end(), [&](int ia, int ib) {
    return direction == 1 ? FirstOrderBefore(entries[ia], ia, entries[ib], ib, key)
                          : FirstOrderBefore(entries[ib], ib, entries[ia], ia, key);
  });
  for (size_t rank = 0; rank < group.size(); ++rank) entries[group[rank]].numberB = static_cast<int>(rank);
}

}  // namespace

void CFindList::Sort(int key) {
  CListEntryArray& entries = *container_;
  if (entries.Count() == 0 || IsDiveRunning()) return;
  if (entries.sortKey == key) {
    entries.sortDirection = entries.sortDirection ? 0 : 1;
  } else {
    entries.sortKey = key;
    entries.sortDirection = 1;
  }
  UiHooks().SetPaneText(0, CDString("now sorting..../stop:[ESC]-key"));
  if (key == 3 || key == 4) FillPendingDetails();

  std::vector<int> folders;
  std::vector<int> files;
  auto rankFiles = [&] {
    RankGroup(entries, files, key, entries.sortDirection);
    files.clear();
  };
  for (int i = 0; i < entries.Count(); ++i) {
    CEntryKind kind = entries[i].Kind();
    if (kind == CEntryKind::kFolder) {
      folders.push_back(i);
      if (options_.showFolders) rankFiles();
    } else if (kind != CEntryKind::kHitLine) {
      files.push_back(i);
    }
  }
  rankFiles();
  // Folders keep the byte order of their paths, whatever the key.
  if (options_.showFolders && !folders.empty() && entries[folders.front()].numberB < 0) RankGroup(entries, folders, 1, 1);

  char text[96];
  std::snprintf(text, sizeof text, "%u paths - %u files - %u lines", counters_.folderEntries, counters_.fileEntries,
                counters_.hitLines);
  UiHooks().SetPaneText(0, CDString(text));
  UiHooks().RebuildList();
}
