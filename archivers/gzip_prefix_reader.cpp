/*
 * Checks a file's two leading bytes, then inflates it from the start and presents the result as
 * one member. The caller gets that member from Next and pulls its data through Read until 0 or -1.
 * Once the stream has ended or broken, a flag holds that state and later Reads repeat the answer.
 */
#include "archivers/gzip_prefix_reader.h"

#include <cstdio>
#include <vector>

#include <zlib.h>

#include "archivers/member_name.h"

namespace archivers {
namespace {

constexpr size_t kInputBlock = 64 * 1024;

class GzipPrefixReader : public MemberReader {
 public:
  GzipPrefixReader(FILE* file, std::string path, std::string reason)
      : file_(file), path_(std::move(path)), reason_(std::move(reason)), input_(kInputBlock) {
    // 16 + window bits: a gzip header and trailer around the deflate data.
    ready_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK;
  }
  ~GzipPrefixReader() override {
    if (ready_) inflateEnd(&stream_);
    std::fclose(file_);
  }
  GzipPrefixReader(const GzipPrefixReader&) = delete;
  GzipPrefixReader& operator=(const GzipPrefixReader&) = delete;

  StepResult Next(MemberInfo& info) override {
    // After its one member the reader reports damage, not a clean end, even when Read reached the
    // end of the gzip data.
    if (given_ || !ready_) return StepResult::kDamaged;
    given_ = true;
    info = MemberInfo{};
    info.name = SingleMemberName(path_);
    return StepResult::kMember;
  }

  long Read(void* buffer, size_t size) override {
    if (!ready_ || broken_) return -1;
    stream_.next_out = static_cast<Bytef*>(buffer);
    stream_.avail_out = static_cast<uInt>(size);
    // Loops until inflate places at least one byte: input holding only header bytes yields none,
    // and returning 0 then would look like the end.
    while (stream_.avail_out == size) {
      if (ended_) return 0;
      if (stream_.avail_in == 0) {
        size_t got = std::fread(input_.data(), 1, input_.size(), file_);
        if (got == 0) {
          broken_ = true;  // the data breaks off here
          break;
        }
        stream_.next_in = input_.data();
        stream_.avail_in = static_cast<uInt>(got);
      }
      int rc = inflate(&stream_, Z_NO_FLUSH);
      if (rc == Z_STREAM_END) {
        ended_ = true;
      } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && stream_.avail_in == 0)) {
        // Z_BUF_ERROR with input left would never move on.
        broken_ = true;
        break;
      }
    }
    // Bytes decoded before a break go out first: with 300 placed this call returns 300, and
    // broken_ makes the next return -1.
    long placed = static_cast<long>(size - stream_.avail_out);
    return placed > 0 ? placed : -1;
  }

  std::string Damage() const override { return reason_; }

 private:
  FILE* file_;
  std::string path_;
  std::string reason_;
  std::vector<Bytef> input_;
  z_stream stream_{};
  bool ready_ = false;
  bool given_ = false;
  bool ended_ = false;
  bool broken_ = false;
};

}  // namespace

std::unique_ptr<MemberReader> OpenGzipPrefixReader(const std::string& path, std::string reason) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  unsigned char magic[2] = {};
  if (std::fread(magic, 1, 2, file) != 2 || magic[0] != 0x1F || magic[1] != 0x8B) {
    std::fclose(file);
    return nullptr;
  }
  // inflate parses the header itself, so it needs the two bytes just consumed.
  std::rewind(file);
  return std::make_unique<GzipPrefixReader>(file, path, std::move(reason));
}

}  // namespace archivers
