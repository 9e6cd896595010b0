// The ARJ reader over arbitrary bytes: every member listed and decoded.
#include <cstddef>
#include <cstdint>

#include "archivers/arj/arj_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace archivers;
  auto reader = arj::OpenArjReader(arj::MemoryInput(data, size));
  if (!reader) return 0;
  MemberInfo info;
  uint8_t buffer[4096];
  // A header may claim 4 GiB from a few bytes; a megabyte per member shows
  // the decoder's behaviour without waiting for all of it.
  constexpr size_t kMostPerMember = 1 << 20;
  while (reader->Next(info) == StepResult::kMember) {
    size_t total = 0;
    long n;
    while (total < kMostPerMember && (n = reader->Read(buffer, sizeof buffer)) > 0) total += static_cast<size_t>(n);
  }
  return 0;
}
