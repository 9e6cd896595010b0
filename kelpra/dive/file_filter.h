// What a dive may be told before it reads a found file: whether to read it
// at all. An index says no to a file it knows holds nothing sought, and its
// refresh to a file unchanged since it was read.
#pragma once

#include <string>

class CFileFilter {
 public:
  virtual ~CFileFilter() = default;
  // path: the found file (never an archive member).
  virtual bool Wanted(const std::string& path) = 0;
};
