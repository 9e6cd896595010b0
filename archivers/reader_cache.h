// The readers of the last few extractions, kept open. The search program
// extracts an archive's members one command at a time, in archive order;
// reading on from the last member instead of from the start keeps a
// compressed tar's extraction linear instead of quadratic.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include "archivers/kind.h"
#include "archivers/member_reader.h"

namespace archivers {

class ReaderCache {
 public:
  // A reader of the archive: the one kept from an earlier command, placed
  // after the member it gave last, when the file is unchanged; else a new
  // one at the start (null when the file is no archive of the kind).
  // fresh tells which.
  MemberReader* Take(Kind kind, const std::string& path, bool& fresh);
  // Starts the archive's reader over (the member lies behind it).
  MemberReader* Restart(Kind kind, const std::string& path);
  // Drops the archive's reader after a failure left it in doubt.
  void Forget(const std::string& path);

 private:
  struct Entry {
    Kind kind;
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};
    std::unique_ptr<MemberReader> reader;
  };

  static bool Identify(const std::string& path, Entry& entry);
  MemberReader* Open(Kind kind, const std::string& path);

  std::list<Entry> entries_;  // most recently used first
};

}  // namespace archivers
