#include "platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void KeepLargeBuffersForReuse() {
#if defined(__GLIBC__)
  constexpr int kLargestHeapBuffer = 32 << 20;  // the most glibc allows
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBuffer);
  mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBuffer);
#endif
}

}  // namespace platform
