#include "archivers/member_reader.h"

#include <cstdint>
#include <vector>

#include "archivers/arj/arj_reader.h"
#include "archivers/libarchive_reader.h"

namespace archivers {

namespace {

// ARJ is read at random places: an archive that comes as a stream is held
// in memory, up to this size.
constexpr size_t kArjStreamLimit = size_t{256} << 20;

std::unique_ptr<arj::ArjInput> ArjStreamInput(const StreamSource& source) {
  std::vector<uint8_t> bytes;
  constexpr size_t kPiece = 64 * 1024;
  for (;;) {
    size_t at = bytes.size();
    if (at >= kArjStreamLimit) return nullptr;
    bytes.resize(at + kPiece);
    long n = source(bytes.data() + at, kPiece);
    if (n < 0) return nullptr;
    bytes.resize(at + static_cast<size_t>(n));
    if (n == 0) return arj::OwnedMemoryInput(std::move(bytes));
  }
}

}  // namespace

std::unique_ptr<MemberReader> OpenMemberReader(Kind kind, const std::string& path) {
  if (kind == Kind::kArj) return arj::OpenArjReader(arj::OpenFileInput(path));
  return OpenLibarchiveReader(kind, path);
}

std::unique_ptr<MemberReader> OpenMemberReader(Kind kind, StreamSource source, const std::string& name) {
  if (kind == Kind::kArj) return arj::OpenArjReader(ArjStreamInput(source));
  return OpenLibarchiveReader(kind, std::move(source), name);
}

}  // namespace archivers
