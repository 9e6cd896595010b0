/*
 * Moves large texts into buffers that the kernel is advised to back with huge pages.
 */
#include "platform/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
}  // namespace

void AdviseLargePages(void* data, size_t size) {
  const auto start = reinterpret_cast<uintptr_t>(data);
  // Rounds the start up and the end down to whole 2 MB pages: 6 MB starting at 3 MB advises 4 to 8
  // MB.
  const uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (start + size) & ~(kHugePage - 1);
  // Advice only: where the kernel declines, the buffer works the same.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void ReserveLarge(std::string& text, size_t capacity) {
  if (capacity <= text.capacity()) return;
  std::string room;
  room.reserve(capacity);
  AdviseLargePages(room.data(), room.capacity());
  room.append(text);
  // The old buffer is freed on return, so pointers into text become invalid.
  text.swap(room);
}

}  // namespace platform
