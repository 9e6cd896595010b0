// The libarchive-backed readers of the archive libraries over arbitrary
// bytes, as each kind opens them: members listed, names converted, data read.
#include <cstddef>
#include <cstdint>

#include "archivers/member_reader.h"
#include "fuzz/support/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace archivers;
  fuzz::InputFile input(data, size);
  if (!input.ok()) return 0;
  uint8_t buffer[4096];
  constexpr size_t kMostPerMember = 1 << 20;
  for (Kind kind : {Kind::kLha, Kind::kZip, Kind::kTar, Kind::kCab, Kind::kRar}) {
    auto reader = OpenMemberReader(kind, input.path());
    if (!reader) continue;
    MemberInfo info;
    long n = 0;
    // After a failed data read the dive drops the reader, as here: asked for
    // the next header then, libarchive 3.6.2's CAB reader follows a null
    // pointer.
    while (n >= 0 && reader->Next(info) == StepResult::kMember) {
      size_t total = 0;
      while (total < kMostPerMember && (n = reader->Read(buffer, sizeof buffer)) > 0) total += static_cast<size_t>(n);
    }
  }
  return 0;
}
