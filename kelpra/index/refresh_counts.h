// What a refresh of the index did.
#pragma once

#include <cstdint>

namespace kindex {

struct CRefreshCounts {
  int64_t read = 0;       // found files read anew
  int64_t unchanged = 0;  // found files the index holds as they are
  int64_t removed = 0;    // found files gone since
};

}  // namespace kindex
