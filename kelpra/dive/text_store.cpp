#include "kelpra/dive/text_store.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Large enough that a block serves a few thousand hit lines, small enough
// that a result with few lines stays small.
constexpr size_t kBlockSize = 256 * 1024;

}  // namespace

void CTextStore::NextBlock(size_t bytes) {
  size_t next = blocks_.empty() ? 0 : current_ + 1;
  if (next >= blocks_.size() || blocks_[next].size < bytes) {
    size_t size = std::max(bytes, kBlockSize);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(next),
                   Block{std::make_unique_for_overwrite<char[]>(size), size, 0});
  }
  current_ = next;
}

void CTextStore::ReleaseFrom(const char* start) {
  // Blocks are separate arrays: only std::less orders pointers into them.
  std::less<const char*> before;
  for (size_t b = std::min(current_ + 1, blocks_.size()); b-- > 0;) {
    const char* begin = blocks_[b].bytes.get();
    if (before(start, begin) || !before(start, begin + blocks_[b].used)) continue;
    blocks_[b].used = static_cast<size_t>(start - begin);
    for (size_t later = b + 1; later <= current_; ++later) blocks_[later].used = 0;
    current_ = b;
    return;
  }
}
