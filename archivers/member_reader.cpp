#include "archivers/member_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "archivers/arj/arj_reader.h"
#include "archivers/gzip/gzip_reader.h"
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

bool FileStartsAsGzip(const std::string& path) {
  unsigned char magic[2] = {};
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  size_t got = std::fread(magic, 1, sizeof magic, file);
  std::fclose(file);
  return StartsAsGzip(magic, got);
}

// The first bytes of a stream, read to tell its format, and a source that
// gives them again before the rest.
struct PeekedSource {
  unsigned char bytes[2] = {};
  size_t size = 0;
  StreamSource source;
};

PeekedSource Peek(StreamSource source) {
  PeekedSource peeked;
  long n = 1;
  while (peeked.size < sizeof peeked.bytes && n > 0) {
    n = source(peeked.bytes + peeked.size, sizeof peeked.bytes - peeked.size);
    if (n > 0) peeked.size += static_cast<size_t>(n);
  }
  bool failed = n < 0;
  size_t given = 0;
  peeked.source = [bytes = std::vector<unsigned char>(peeked.bytes, peeked.bytes + peeked.size), given, failed,
                   source = std::move(source)](void* buffer, size_t size) mutable -> long {
    if (given < bytes.size()) {
      size_t n = std::min(size, bytes.size() - given);
      std::memcpy(buffer, bytes.data() + given, n);
      given += n;
      return static_cast<long>(n);
    }
    return failed ? -1 : source(buffer, size);
  };
  return peeked;
}

}  // namespace

// Every gzip stream is read through zlib (a tar inside too): libarchive
// drops the last bytes it decoded before damage and leaves the CRC unchecked.
std::unique_ptr<MemberReader> OpenMemberReader(Kind kind, const std::string& path) {
  if (kind == Kind::kArj) return arj::OpenArjReader(arj::OpenFileInput(path));
  if (kind == Kind::kTar && FileStartsAsGzip(path)) return OpenGzipReader(path);
  return OpenLibarchiveReader(kind, path);
}

std::unique_ptr<MemberReader> OpenMemberReader(Kind kind, StreamSource source, const std::string& name) {
  if (kind == Kind::kArj) return arj::OpenArjReader(ArjStreamInput(source));
  if (kind != Kind::kTar) return OpenLibarchiveReader(kind, std::move(source), name);
  PeekedSource peeked = Peek(std::move(source));
  if (StartsAsGzip(peeked.bytes, peeked.size)) return OpenGzipReader(std::move(peeked.source), name);
  return OpenLibarchiveReader(kind, std::move(peeked.source), name);
}

}  // namespace archivers
