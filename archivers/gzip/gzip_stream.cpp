#include "archivers/gzip/gzip_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace archivers {

namespace {

constexpr size_t kInputBlock = 64 * 1024;
constexpr Bytef kMagic[2] = {0x1F, 0x8B};

}  // namespace

GzipStream::GzipStream(StreamSource source) : source_(std::move(source)), input_(kInputBlock) {
  // 16 + window bits: zlib reads the gzip header and checks the trailer.
  initialised_ = inflateInit2(&zlib_, 16 + MAX_WBITS) == Z_OK;
  if (!initialised_) Fail("out of memory");
}

GzipStream::~GzipStream() {
  if (initialised_) inflateEnd(&zlib_);
}

long GzipStream::Read(void* buffer, size_t size) {
  if (size == 0) return 0;
  zlib_.next_out = static_cast<Bytef*>(buffer);
  zlib_.avail_out = static_cast<uInt>(std::min<size_t>(size, UINT_MAX));
  const uInt room = zlib_.avail_out;
  while (zlib_.avail_out == room && state_ == State::kInMember) Step();
  long placed = static_cast<long>(room - zlib_.avail_out);
  zlib_.next_out = nullptr;
  if (placed > 0) return placed;
  return state_ == State::kEnded ? 0 : -1;
}

void GzipStream::Step() {
  if (zlib_.avail_in == 0 && !HaveInput(1)) {
    Fail(sourceFailed_ ? "the archive's bytes cannot be read" : "truncated gzip input");
    return;
  }
  int rc = inflate(&zlib_, Z_NO_FLUSH);
  switch (rc) {
    case Z_OK:
      return;
    case Z_STREAM_END:
      AfterMember();
      return;
    case Z_BUF_ERROR:  // all input taken without output: more comes next step
      return;
    case Z_MEM_ERROR:
      Fail("out of memory");
      return;
    default:
      Fail(std::string("invalid gzip data: ") + (zlib_.msg ? zlib_.msg : "damaged"));
      return;
  }
}

// Another member follows when the next bytes start as one; anything else
// after a whole member (tape padding, trailing garbage) is left unread, as
// gzip -d leaves it.
void GzipStream::AfterMember() {
  if (HaveInput(2) && std::memcmp(zlib_.next_in, kMagic, 2) == 0) {
    inflateReset(&zlib_);
    return;
  }
  if (sourceFailed_) {
    Fail("the archive's bytes cannot be read");
    return;
  }
  state_ = State::kEnded;
}

// Makes at least bytes of input ready, keeping what is left; false when
// the source ends (or fails) first.
bool GzipStream::HaveInput(size_t bytes) {
  while (zlib_.avail_in < bytes) {
    if (sourceEnded_) return false;
    if (zlib_.avail_in > 0) std::memmove(input_.data(), zlib_.next_in, zlib_.avail_in);
    zlib_.next_in = input_.data();
    long got = source_(input_.data() + zlib_.avail_in, input_.size() - zlib_.avail_in);
    if (got <= 0) {
      sourceEnded_ = true;
      sourceFailed_ = got < 0;
      return false;
    }
    zlib_.avail_in += static_cast<uInt>(got);
  }
  return true;
}

void GzipStream::Fail(std::string reason) {
  state_ = State::kDamaged;
  damage_ = std::move(reason);
}

}  // namespace archivers
