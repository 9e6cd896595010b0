// A found archive as an index kept it when it read the archive: in the
// order the reading went, the members it read (their chains, find data
// and texts) and what it said on the way (damage, a spent budget, a member
// that could not be read), so that a dive gives the same entries, log
// lines and errors without opening the archive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kelpra/dive/stored_text.h"
#include "platform/find.h"

struct CStoredArchiveStep {
  enum class Kind { kMember, kPathError, kLog };
  Kind kind = Kind::kMember;
  // kMember: the display chain ("a.zip>b/c.txt"); kPathError: the path named.
  std::string name;
  // kPathError: the reason; kLog: the bytes the search log took (blank and
  // line end included).
  std::string text;
  platform::FindData found;                  // kMember: the member's find data
  std::shared_ptr<const CStoredText> stored;  // kMember: its text
};

using CStoredArchive = std::vector<CStoredArchiveStep>;
