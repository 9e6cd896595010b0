#include "archivers/gzip/gzip_reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "archivers/gzip/gzip_stream.h"
#include "archivers/libarchive_reader.h"
#include "archivers/member_name.h"

namespace archivers {

namespace {

// Enough decoded bytes to tell a tar (or a further compression) from other
// content.
constexpr size_t kHeadSize = 64 * 1024;

struct DecodedHead {
  std::vector<char> bytes;
};

// The decoded head once more, then the rest of the stream.
StreamSource HeadThenRest(std::shared_ptr<const DecodedHead> head, std::shared_ptr<GzipStream> gzip) {
  size_t given = 0;
  return [head = std::move(head), gzip = std::move(gzip), given](void* buffer, size_t size) mutable -> long {
    if (given < head->bytes.size()) {
      size_t n = std::min(size, head->bytes.size() - given);
      std::memcpy(buffer, head->bytes.data() + given, n);
      given += n;
      return static_cast<long>(n);
    }
    return gzip->Read(buffer, size);
  };
}

std::shared_ptr<const DecodedHead> ReadHead(GzipStream& gzip) {
  auto head = std::make_shared<DecodedHead>();
  head->bytes.resize(kHeadSize);
  size_t filled = 0;
  while (filled < kHeadSize) {
    long n = gzip.Read(head->bytes.data() + filled, kHeadSize - filled);
    if (n <= 0) break;
    filled += static_cast<size_t>(n);
  }
  head->bytes.resize(filled);
  return head;
}

// A tar (or another compression) inside: libarchive lists it from the
// decoded bytes; damage of the gzip layer is told in its own words.
class GzipArchiveReader : public MemberReader {
 public:
  GzipArchiveReader(std::shared_ptr<GzipStream> gzip, std::unique_ptr<MemberReader> inner)
      : gzip_(std::move(gzip)), inner_(std::move(inner)) {}

  StepResult Next(MemberInfo& info) override {
    StepResult result = inner_->Next(info);
    if (result == StepResult::kEnd && !ReadToEnd()) return StepResult::kDamaged;
    return result;
  }
  long Read(void* buffer, size_t size) override { return inner_->Read(buffer, size); }
  std::string Damage() const override { return gzip_->Damaged() ? gzip_->Damage() : inner_->Damage(); }

 private:
  // A tar ends before its gzip stream does: the rest is read so that a
  // damaged trailer (CRC, length) is still found.
  bool ReadToEnd() {
    char scrap[16 * 1024];
    long n;
    while ((n = gzip_->Read(scrap, sizeof scrap)) > 0) {
    }
    return n == 0;
  }

  std::shared_ptr<GzipStream> gzip_;
  std::unique_ptr<MemberReader> inner_;
};

// Any other content: the file's one member.
class GzipMemberReader : public MemberReader {
 public:
  GzipMemberReader(std::shared_ptr<GzipStream> gzip, StreamSource bytes, std::string name, std::time_t modified)
      : gzip_(std::move(gzip)), bytes_(std::move(bytes)), name_(std::move(name)), modified_(modified) {}

  StepResult Next(MemberInfo& info) override {
    if (given_) return gzip_->Damaged() ? StepResult::kDamaged : StepResult::kEnd;
    given_ = true;
    info = MemberInfo{};
    info.name = name_;
    info.modified = modified_;
    return StepResult::kMember;
  }
  long Read(void* buffer, size_t size) override { return bytes_(buffer, size); }
  std::string Damage() const override { return gzip_->Damage(); }

 private:
  std::shared_ptr<GzipStream> gzip_;
  StreamSource bytes_;
  std::string name_;
  std::time_t modified_;
  bool given_ = false;
};

// The head alone, as if the stream ended there.
StreamSource HeadOnly(std::shared_ptr<const DecodedHead> head) {
  size_t given = 0;
  return [head = std::move(head), given](void* buffer, size_t size) mutable -> long {
    size_t n = std::min(size, head->bytes.size() - given);
    std::memcpy(buffer, head->bytes.data() + given, n);
    given += n;
    return static_cast<long>(n);
  };
}

std::unique_ptr<MemberReader> OpenReader(StreamSource source, const std::string& name, std::time_t modified) {
  auto gzip = std::make_shared<GzipStream>(std::move(source));
  auto head = ReadHead(*gzip);
  // libarchive tells a tar, or a further compression, by its first header,
  // which the head holds; trying it on the head alone leaves the stream
  // where it was for the member reader if it refuses.
  if (OpenLibarchiveReader(Kind::kTar, HeadOnly(head), name)) {
    if (auto inner = OpenLibarchiveReader(Kind::kTar, HeadThenRest(head, gzip), name))
      return std::make_unique<GzipArchiveReader>(gzip, std::move(inner));
  }
  return std::make_unique<GzipMemberReader>(gzip, HeadThenRest(head, gzip), SingleMemberName(name), modified);
}

}  // namespace

bool StartsAsGzip(const void* bytes, size_t size) {
  return size >= 2 && std::memcmp(bytes, "\x1F\x8B", 2) == 0;
}

std::unique_ptr<MemberReader> OpenGzipReader(const std::string& path) {
  std::shared_ptr<FILE> file(std::fopen(path.c_str(), "rb"), [](FILE* f) {
    if (f) std::fclose(f);
  });
  if (!file) return nullptr;
  struct stat status;
  std::time_t modified = ::fstat(fileno(file.get()), &status) == 0 ? status.st_mtime : 0;
  StreamSource source = [file](void* buffer, size_t size) -> long {
    size_t got = std::fread(buffer, 1, size, file.get());
    return got == 0 && std::ferror(file.get()) ? -1 : static_cast<long>(got);
  };
  return OpenReader(std::move(source), path, modified);
}

std::unique_ptr<MemberReader> OpenGzipReader(StreamSource source, const std::string& name) {
  return OpenReader(std::move(source), name, 0);
}

}  // namespace archivers
