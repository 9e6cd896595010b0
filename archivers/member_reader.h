// One pass over an archive's members: the common ground of the libarchive
// formats and the ARJ reader, used by listing and by extraction alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "archivers/kind.h"

namespace archivers {

enum class MemberType { kFile, kFolder, kLink, kOther };

struct MemberInfo {
  std::string name;              // UTF-8, '/'-separated; a folder ends in '/'
  MemberType type = MemberType::kFile;
  uint64_t size = 0;
  bool sizeDeclared = false;     // the header states the size (checked on output)
  uint64_t compressedSize = 0;   // 0 when the format does not tell
  uint32_t crc = 0;              // 0 when the format does not tell
  std::time_t modified = 0;
  bool readOnly = false;
  bool hidden = false;
  bool system = false;
};

enum class StepResult { kMember, kEnd, kDamaged };

class MemberReader {
 public:
  virtual ~MemberReader() = default;
  // Moves to the next member (skipping the data of the current one).
  virtual StepResult Next(MemberInfo& info) = 0;
  // Reads the current member's data: bytes placed, 0 at its end, -1 when
  // the data is damaged (bad CRC, truncated, unsupported method).
  virtual long Read(void* buffer, size_t size) = 0;
  // Why the last Next or Read said damaged, in the reader's words; empty
  // when it does not tell.
  virtual std::string Damage() const { return {}; }
};

// Where an archive's bytes come from when it is not a file: bytes placed,
// 0 at the end, -1 on an error.
using StreamSource = std::function<long(void* buffer, size_t size)>;

// Opens path as an archive of this kind; null when it is none (or cannot
// be read at all).
std::unique_ptr<MemberReader> OpenMemberReader(Kind kind, const std::string& path);
// The same for bytes that source gives once from the start; name is the
// archive's file name, for the single member of a compressed file.
std::unique_ptr<MemberReader> OpenMemberReader(Kind kind, StreamSource source, const std::string& name);

}  // namespace archivers
