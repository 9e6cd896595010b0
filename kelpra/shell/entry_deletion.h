// The list's delete command: the file or folder a result entry stands for
// goes after one question, to the trash or for good; whatever keeps it
// (an archive member, a link, a path too near the root, a failure) is told
// with its reason.
#pragma once

#include <string>

#include "kelpra/shell/deletion.h"

class CFindList;
struct CFileCondition;

struct CEntryDeletion {
  CDeleteResult result = CDeleteResult::kKept;
  std::string path;     // the file or folder deleted, or asked for
  std::string message;  // kRefused, kFailed: what to tell the user (UTF-8)
};

// Deletes what entry (a hit line: its file) stands for. With a trash mover
// the file or folder is moved there; without one a folder goes with all
// below it, asking for each file.
CEntryDeletion DeleteEntry(const CFindList& result, int entry, const CFileCondition& conditions,
                           const CDeletePrompt& prompt, const CTrashMover& trash);
