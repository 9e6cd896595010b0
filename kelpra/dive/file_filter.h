// What a dive may be told before it reads a found file: whether to read it
// at all, and a text (or an archive's kept reading) to take instead of the
// file. An index says no to a file it knows holds nothing sought, and its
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
  // Asked of a wanted found file, when the dive reads archives' members,
  // before its members are read: true with the steps a reading of it gave,
  // which the dive takes instead of opening it (only the members that can
  // hold what it seeks, and all that was said), when the archive is
  // unchanged and the members that pass the scan members would meet what
  // the kept reading met.
  virtual bool StoredArchive(const std::string& path, const CFileScan& members, CStoredArchive& steps) {
    (void)path, (void)members, (void)steps;
    return false;
  }
};
