/*
 * Maps a list entry to the file or folder behind it and picks the way to delete it. The rules are
 * looked at before the user is asked, so a refusal comes with its reason and no question. The
 * deletion's result then decides whether a message is added; one that went through, or was
 * declined, carries none.
 */
#include "kelpra/shell/entry_deletion.h"

#include <cerrno>
#include <cstring>

#include "kelpra/common/messages.h"
#include "kelpra/dive/find_list.h"

namespace {

CEntryDeletion Untouched(CDeleteResult result, std::string path, std::string_view reason) {
  std::string message = std::string(MessageUtf8(msg::kDeleteRefused)) + "\n" + path + "\n" + std::string(reason);
  return {result, std::move(path), std::move(message)};
}

}  // namespace

CEntryDeletion DeleteEntry(const CFindList& result, int entry, const CFileCondition& conditions,
                           const CDeletePrompt& prompt, const CTrashMover& trash) {
  const CListEntryArray& entries = result.Entries();
  if (entry < 0 || entry >= entries.Count()) return {};
  int file = entries[entry].IsHitLine() ? result.OwningFile(entry) : entry;
  if (file < 0) return {};
  std::string path = result.ResolveEntryFile(file, false, kResolveName, conditions);
  if (entries[file].member) {
    // Named as listed: its folder and its chain through the archives.
    int folder = result.OwningFolder(file);
    std::string shown = (folder >= 0 ? entries[folder].path.Path() : std::string()) + path;
    return Untouched(CDeleteResult::kRefused, shown, MessageUtf8(msg::kDeleteMember));
  }
  bool isFolder = entries[file].IsFolder();
  CRefusal refusal = RefusalOf(path, isFolder);
  // A missing path passes here because DeleteFileWithPrompt reports a missing file as kept, not
  // refused.
  if (refusal != CRefusal::kNone && refusal != CRefusal::kMissing)
    return Untouched(CDeleteResult::kRefused, path, RefusalText(refusal, path));
  CDeleteResult deleted;
  if (!isFolder)
    deleted = DeleteFileWithPrompt(path, prompt, trash);
  else if (trash)
    deleted = TrashFolderWithPrompt(path, prompt, trash);
  else
    deleted = DeleteTree(path, prompt) ? CDeleteResult::kDeleted : CDeleteResult::kRefused;
  // Taken at once, since building the message below could change errno.
  int error = errno;
  if (deleted == CDeleteResult::kFailed)
    return Untouched(deleted, path,
                     trash ? std::string(MessageUtf8(msg::kTrashFailed))
                           : std::string(MessageUtf8(msg::kDeleteFailed)) + std::strerror(error));
  // The path may have changed since the first look, for instance while the question was open, so
  // the reason is worked out afresh.
  if (deleted == CDeleteResult::kRefused)
    return Untouched(deleted, path, RefusalText(RefusalOf(path, isFolder), path));
  return {deleted, path, {}};
}
