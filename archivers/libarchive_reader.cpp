#include "archivers/libarchive_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "archivers/member_name.h"

namespace archivers {

namespace {

constexpr size_t kReadBlock = 64 * 1024;

// Only the kind's own formats are enabled, so that each library says no
// to the others' archives. A zip is read by its central directory, or,
// when that is broken, by the headers in front of its members.
void EnableFormats(archive* a, Kind kind, bool byLocalHeaders) {
  switch (kind) {
    case Kind::kLha:
      archive_read_support_format_lha(a);
      break;
    case Kind::kZip:
      if (byLocalHeaders)
        archive_read_support_format_zip_streamable(a);
      else
        archive_read_support_format_zip(a);
      break;
    case Kind::kTar:
      archive_read_support_format_tar(a);
      archive_read_support_format_raw(a);  // single compressed files
      archive_read_support_filter_gzip(a);
      archive_read_support_filter_bzip2(a);
      archive_read_support_filter_xz(a);
      archive_read_support_filter_lzma(a);
      archive_read_support_filter_lzip(a);
      archive_read_support_filter_zstd(a);
      archive_read_support_filter_lz4(a);
      archive_read_support_filter_compress(a);
      break;
    case Kind::kCab:
      archive_read_support_format_cab(a);
      break;
    case Kind::kRar:
      archive_read_support_format_rar(a);
      archive_read_support_format_rar5(a);
      break;
    case Kind::kArj:
      break;
  }
}

// libarchive converts names through the current locale, which belongs to
// the host program. Its calls run under C.UTF-8 instead, so that names come
// out the same in every program.
// The locale lives as long as the library: a host may unload it.
struct Utf8Locale {
  Utf8Locale() : handle(newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0))) {}
  ~Utf8Locale() {
    if (handle) freelocale(handle);
  }
  locale_t handle;
};

class Utf8LocaleScope {
 public:
  Utf8LocaleScope() {
    static const Utf8Locale utf8;
    if (utf8.handle) previous_ = uselocale(utf8.handle);
  }
  ~Utf8LocaleScope() {
    if (previous_) uselocale(previous_);
  }
  Utf8LocaleScope(const Utf8LocaleScope&) = delete;
  Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

// LHA names must be decoded by libarchive, and a failed decoding ends the
// listing. Decoded as ISO-8859-1 they always succeed and are turned back
// into their bytes here, so the one rule of MemberNameFromRaw decides.
void SetHeaderCharset(archive* a, Kind kind) {
  if (kind == Kind::kLha) archive_read_set_format_option(a, "lha", "hdrcharset", "ISO-8859-1");
}

// The bytes behind a name that went through ISO-8859-1; the name itself
// when it holds characters beyond U+00FF (a Unicode name from the header).
std::string Latin1Bytes(std::string_view utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      bytes += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      return std::string(utf8);
    }
  }
  return bytes;
}

bool IsRawFormat(archive* a) { return archive_format(a) == ARCHIVE_FORMAT_RAW; }

// Raw input is an archive only when a decompression filter recognised it;
// otherwise any file at all would pass as a single member.
bool IsCompressedRaw(archive* a) {
  for (int i = 0; i < archive_filter_count(a); ++i)
    if (archive_filter_code(a, i) != ARCHIVE_FILTER_NONE) return true;
  return false;
}

MemberType TypeOf(archive_entry* entry) {
  switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
      // A hard link carries no data of its own here: never a file to write.
      return archive_entry_hardlink(entry) ? MemberType::kLink : MemberType::kFile;
    case AE_IFDIR:
      return MemberType::kFolder;
    case AE_IFLNK:
      return MemberType::kLink;
    default:
      return archive_entry_hardlink(entry) ? MemberType::kLink : MemberType::kOther;
  }
}

// The header's bytes as stored, or libarchive's UTF-8 form when it decoded
// the name itself (RAR and flagged ZIP names are Unicode in the header).
std::string RawName(archive_entry* entry, Kind kind) {
  const char* raw = archive_entry_pathname(entry);
  if (raw && kind == Kind::kLha) return Latin1Bytes(raw);
  if (raw && IsValidUtf8(raw)) return raw;
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
  return raw ? raw : "";
}

// The bytes of an archive that is no file, handed to libarchive a block at
// a time.
struct CallbackInput {
  explicit CallbackInput(StreamSource read) : read(std::move(read)), block(kReadBlock) {}
  StreamSource read;
  std::vector<char> block;

  static la_ssize_t Read(archive* a, void* self, const void** buffer) {
    auto* input = static_cast<CallbackInput*>(self);
    long n = input->read(input->block.data(), input->block.size());
    if (n < 0) {
      archive_set_error(a, EIO, "the archive's bytes cannot be read");
      return ARCHIVE_FATAL;
    }
    *buffer = input->block.data();
    return n;
  }
};

class LibarchiveReader : public MemberReader {
 public:
  // path is the archive's file, or its name when input gives its bytes.
  LibarchiveReader(archive* a, Kind kind, std::string path, std::unique_ptr<CallbackInput> input)
      : archive_(a), kind_(kind), input_(std::move(input)), path_(std::move(path)) {}
  CallbackInput* Input() const { return input_.get(); }
  ~LibarchiveReader() override {
    Utf8LocaleScope utf8;
    archive_read_free(archive_);
  }

  // Reads the first header to learn the format; false when it is not one
  // of the kind's archives.
  bool Begin() {
    Utf8LocaleScope utf8;
    first_ = archive_read_next_header(archive_, &entry_);
    if (first_ < ARCHIVE_WARN && first_ != ARCHIVE_EOF) return false;
    if (kind_ == Kind::kTar && IsRawFormat(archive_)) return IsCompressedRaw(archive_);
    return archive_format(archive_) != 0;
  }

  StepResult Next(MemberInfo& info) override {
    if (stopped_) return *stopped_;
    Utf8LocaleScope utf8;
    int rc = first_;
    if (pendingFirst_) {
      pendingFirst_ = false;
    } else {
      rc = archive_read_next_header(archive_, &entry_);
    }
    // Members read past a damage end in it, not at a clean end.
    if (rc == ARCHIVE_EOF) return Stop(damage_.empty() ? StepResult::kEnd : StepResult::kDamaged);
    if (rc < ARCHIVE_WARN) {
      KeepDamage();
      return Stop(StepResult::kDamaged);
    }
    Describe(info);
    block_ = nullptr;
    blockLeft_ = 0;
    blockOffset_ = 0;
    position_ = 0;
    return StepResult::kMember;
  }

  // One block at a time: archive_read_data drops the bytes it gathered in
  // a call when a later block of that call fails, so damage would cost up
  // to a buffer's worth of what could be read. Sparse holes read as zeros.
  long Read(void* buffer, size_t size) override {
    if (stopped_) return -1;
    Utf8LocaleScope utf8;
    while (position_ == blockOffset_ && blockLeft_ == 0) {
      const void* block = nullptr;
      size_t length = 0;
      la_int64_t offset = 0;
      int rc = archive_read_data_block(archive_, &block, &length, &offset);
      if (rc == ARCHIVE_EOF) return 0;
      if (rc < ARCHIVE_WARN) {
        // libarchive's state after a failed read is not to be trusted (its
        // CAB reader then follows a null pointer): nothing more is read.
        KeepDamage();
        Stop(StepResult::kDamaged);
        return -1;
      }
      if (offset < position_) {
        damage_ = "blocks out of order";
        return -1;
      }
      block_ = static_cast<const char*>(block);
      blockLeft_ = length;
      blockOffset_ = offset;
    }
    size_t n;
    if (position_ < blockOffset_) {
      n = static_cast<size_t>(std::min<uint64_t>(size, static_cast<uint64_t>(blockOffset_ - position_)));
      std::memset(buffer, 0, n);
    } else {
      n = std::min(size, blockLeft_);
      std::memcpy(buffer, block_, n);
      block_ += n;
      blockLeft_ -= n;
      blockOffset_ += static_cast<la_int64_t>(n);
    }
    position_ += static_cast<la_int64_t>(n);
    return static_cast<long>(n);
  }

  std::string Damage() const override { return damage_; }

  // The archive is known to be damaged although its members can be read.
  void MarkDamaged(std::string reason) { damage_ = std::move(reason); }

  // libarchive's words for why the archive could not be read.
  std::string Error() const {
    const char* text = archive_error_string(archive_);
    return text ? text : "damaged";
  }

 private:
  void Describe(MemberInfo& info) {
    info = MemberInfo{};
    info.type = TypeOf(entry_);
    if (IsRawFormat(archive_)) {
      info.name = SingleMemberName(path_);
    } else {
      info.name = MemberNameFromRaw(RawName(entry_, kind_), info.type == MemberType::kFolder);
    }
    info.sizeDeclared = archive_entry_size_is_set(entry_) && !IsRawFormat(archive_);
    info.size = info.sizeDeclared ? static_cast<uint64_t>(archive_entry_size(entry_)) : 0;
    info.modified = archive_entry_mtime_is_set(entry_) ? archive_entry_mtime(entry_) : ArchiveTime();
    info.readOnly = (archive_entry_perm(entry_) & S_IWUSR) == 0;
  }

  void KeepDamage() {
    const char* text = archive_error_string(archive_);
    damage_ = text ? text : "";
  }

  // libarchive refuses every call after the end or damage: the answer stays.
  StepResult Stop(StepResult result) {
    stopped_ = result;
    return result;
  }

  // A single compressed file carries no stamp that libarchive gives out:
  // its member takes the archive's own.
  std::time_t ArchiveTime() const {
    if (input_) return 0;  // the caller knows the outer member's stamp
    struct stat status;
    return ::stat(path_.c_str(), &status) == 0 ? status.st_mtime : 0;
  }

  archive* archive_;
  Kind kind_;
  archive_entry* entry_ = nullptr;
  std::unique_ptr<CallbackInput> input_;  // what archive_ reads when it is no file
  std::string path_;
  int first_ = ARCHIVE_EOF;
  bool pendingFirst_ = true;
  std::optional<StepResult> stopped_;
  std::string damage_;
  // The current member's data block not yet handed out, and where it lies.
  const char* block_ = nullptr;
  size_t blockLeft_ = 0;
  la_int64_t blockOffset_ = 0;
  la_int64_t position_ = 0;  // bytes of the member handed out
};

}  // namespace

namespace {

// name stands for the archive where a member is named after it; open opens
// the reader's archive on its input. damage receives libarchive's reason
// when the input was read but refused.
template <typename Open>
std::unique_ptr<LibarchiveReader> BeginReader(Kind kind, const std::string& name, std::unique_ptr<CallbackInput> input,
                                              bool byLocalHeaders, std::string& damage, Open open) {
  archive* a = archive_read_new();
  if (!a) return nullptr;
  EnableFormats(a, kind, byLocalHeaders);
  SetHeaderCharset(a, kind);
  auto reader = std::make_unique<LibarchiveReader>(a, kind, name, std::move(input));
  if (open(a, reader->Input()) == ARCHIVE_OK && reader->Begin()) return reader;
  damage = reader->Error();
  return nullptr;
}

std::unique_ptr<LibarchiveReader> OpenFile(Kind kind, const std::string& path, bool byLocalHeaders,
                                           std::string& damage) {
  return BeginReader(kind, path, nullptr, byLocalHeaders, damage, [&path](archive* a, CallbackInput*) {
    return archive_read_open_filename(a, path.c_str(), kReadBlock);
  });
}

// The first bytes of the streams kind 3 decompresses (gzip is read apart).
bool StartsCompressed(const std::string& path) {
  static constexpr std::string_view kMagic[] = {
      "\x1F\x9D", "BZh", "\xFD" "7zXZ", "\x5D\x00\x00", "\x28\xB5\x2F\xFD", "\x04\x22\x4D\x18", "LZIP"};
  char head[8] = {};
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  std::string_view start(head, got);
  for (std::string_view magic : kMagic)
    if (start.starts_with(magic)) return true;
  return false;
}

// A compressed file that breaks off before its first member: an archive
// with nothing readable, so that the damage is told rather than the file
// taken for something else.
class DamagedReader : public MemberReader {
 public:
  explicit DamagedReader(std::string reason) : reason_(std::move(reason)) {}
  StepResult Next(MemberInfo&) override { return StepResult::kDamaged; }
  long Read(void*, size_t) override { return -1; }
  std::string Damage() const override { return reason_; }

 private:
  std::string reason_;
};

}  // namespace

std::unique_ptr<MemberReader> OpenLibarchiveReader(Kind kind, const std::string& path) {
  Utf8LocaleScope utf8;
  std::string damage;
  if (auto reader = OpenFile(kind, path, false, damage)) return reader;
  if (kind == Kind::kZip) {
    std::string ignored;
    auto reader = OpenFile(kind, path, true, ignored);
    if (reader) reader->MarkDamaged(damage);
    return reader;
  }
  if (kind == Kind::kTar && StartsCompressed(path)) return std::make_unique<DamagedReader>(damage);
  return nullptr;
}

// A stream cannot seek: libarchive reads a zip from it by its members' own
// headers already.
std::unique_ptr<MemberReader> OpenLibarchiveReader(Kind kind, StreamSource source, const std::string& name) {
  Utf8LocaleScope utf8;
  std::string damage;
  return BeginReader(kind, name, std::make_unique<CallbackInput>(std::move(source)), false, damage,
                     [](archive* a, CallbackInput* input) {
                       return archive_read_open2(a, input, nullptr, &CallbackInput::Read, nullptr, nullptr);
                     });
}

}  // namespace archivers
