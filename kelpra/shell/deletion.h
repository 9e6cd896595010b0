// Deleting a result's file or a folder tree, never reaching beyond what was
// chosen: a path must pass the safety rule, symbolic links are removed as
// links and never followed, and a folder is walked through its own handle
// so that a folder swapped for a link during the walk is not entered.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class CDeleteAnswer { kYes, kNo, kAll };
// Asks whether path is to be deleted; offerAll adds the delete-all answer.
using CDeletePrompt = std::function<CDeleteAnswer(const std::string& path, bool offerAll)>;

// The safety rule: an absolute path with at least two separators and no
// ".", ".." or empty part, so that a file directly in the root or the root
// itself can never be named, however the path is spelt.
bool IsSafeToDelete(std::string_view path);

// The question before deleting path, naming a folder as a folder (UTF-8).
std::string DeletePromptText(const std::string& path);

enum class CDeleteResult { kDeleted, kKept, kRefused, kFailed };

// Why the rules keep a path from being deleted, looked at without following
// links: a file entry must be a regular file, a folder entry a real folder.
enum class CRefusal { kNone, kMissing, kLink, kNotPlain, kNearRoot };
CRefusal RefusalOf(const std::string& path, bool folder);
// The reason for the user (UTF-8); a link names where it leads.
std::string RefusalText(CRefusal refusal, const std::string& path);

// Moves a path to the desktop's trash; false when it could not.
using CTrashMover = std::function<bool(const std::string& path)>;

// Deletes a regular file after asking, or moves it to the trash when a
// mover is given; a link, a folder or a path that fails the safety rule is
// refused without asking; a missing file is kept.
CDeleteResult DeleteFileWithPrompt(const std::string& path, const CDeletePrompt& prompt,
                                   const CTrashMover& trash = nullptr);
// A whole folder to the trash after one question, under the same rules.
CDeleteResult TrashFolderWithPrompt(const std::string& folder, const CDeletePrompt& prompt, const CTrashMover& trash);

// Deletes every file below folder, then the folders, then folder itself.
// With a prompt each file is asked for; the delete-all answer covers the
// rest of that folder's files, and each sub-folder asks again. False when
// the safety rule stopped the deletion; other failures are passed over.
bool DeleteTree(const std::string& folder, const CDeletePrompt& prompt = nullptr);
