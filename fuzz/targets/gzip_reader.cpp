// The gzip reader over arbitrary bytes from a stream, in uneven pieces as
// an outer archive hands them: members (concatenated, damaged, cut, a tar
// inside) listed and read to their end or damage.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "archivers/gzip/gzip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace archivers;
  if (!StartsAsGzip(data, size)) return 0;
  size_t at = 0;
  size_t piece = 1 + size % 4099;
  auto reader = OpenGzipReader(
      [&](void* buffer, size_t want) -> long {
        size_t n = std::min({want, size - at, piece});
        std::memcpy(buffer, data + at, n);
        at += n;
        return static_cast<long>(n);
      },
      "fuzz.tar.gz");
  if (!reader) return 0;
  uint8_t buffer[4096];
  constexpr size_t kMostPerMember = 4 << 20;
  MemberInfo info;
  long n = 0;
  while (n >= 0 && reader->Next(info) == StepResult::kMember) {
    size_t total = 0;
    while (total < kMostPerMember && (n = reader->Read(buffer, sizeof buffer)) > 0) total += static_cast<size_t>(n);
  }
  reader->Damage();
  return 0;
}
