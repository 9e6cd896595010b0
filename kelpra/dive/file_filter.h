// What a dive may be told before it reads a found file: whether to read it
// at all, and a text to read instead of the file. An index says no to a file it knows holds nothing sought, and its
// refresh to a file unchanged since it was read.
#pragma once

#include <memory>
#include <string>

#include "kelpra/dive/stored_archive.h"
#include "kelpra/dive/stored_text.h"

class CFileScan;

class CFileFilter {
 public:
  virtual ~CFileFilter() = default;
  // path: the found file (never an archive member).
  virtual bool Wanted(const std::string& path) = 0;
  // Asked of a wanted found file: its text as the dive would read it now,
  // or none (then the file is read). Used only for the found file itself,
  // never for the members of an archive.
  virtual std::shared_ptr<const CStoredText> StoredText(const std::string& path) {
    (void)path;
    return nullptr;
  }
  // Asked of a wanted found archive before its members are read: true with
  // the steps a reading of it gave, which the dive takes instead (only the
  // members that can hold what it seeks), when the archive is unchanged and
  // members filters as the dive filters them would give what was kept.
  virtual bool StoredArchive(const std::string& path, const CFileScan& members, CStoredArchive& steps) {
    (void)path, (void)members, (void)steps;
    return false;
  }
};
