/*
 * Walks a zip archive with minizip's cursor and unpacks the current member piece by piece. First
 * and Next move the cursor and keep the member's name; Read takes whichever member the cursor
 * stands on. A stop request during Read ends it with an exception instead of partial content.
 */
#include "voranaocx/zipdoc/zip_archive.h"

#include <minizip/unzip.h>

#include <algorithm>

#include "voranaocx/engine/message_pump.h"

namespace voranaocx {

namespace {
constexpr size_t kReadPiece = 64 * 1024;
// A declared size is only a hint: hostile archives declare anything.
constexpr size_t kMaxReservation = 64 * 1024 * 1024;
}  // namespace

CZipArchive::CZipArchive(const std::string& path) : zip_(unzOpen64(path.c_str())) {}

CZipArchive::~CZipArchive() {
  if (zip_) unzClose(zip_);
}

bool CZipArchive::First() { return zip_ && LoadName(unzGoToFirstFile(zip_)); }

bool CZipArchive::Next() { return zip_ && LoadName(unzGoToNextFile(zip_)); }

bool CZipArchive::LoadName(int status) {
  name_.clear();
  if (status != UNZ_OK) return false;
  char name[kMaxName + 1] = {};
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip_, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  // size_filename is the name's full length, which can exceed the buffer: of a 600-byte name the
  // first 512 bytes are kept.
  name_.assign(name, std::min<size_t>(info.size_filename, kMaxName));
  return true;
}

std::string CZipArchive::Read(size_t limit) {
  std::string content;
  unz_file_info64 info{};
  if (!zip_ || unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return content;
  if (unzOpenCurrentFile(zip_) != UNZ_OK) return content;
  content.reserve(static_cast<size_t>(std::min<uint64_t>({info.uncompressed_size, limit, kMaxReservation})));
  while (content.size() < limit) {
    const size_t have = content.size();
    // The last piece shrinks to fit: a limit of 100000 is read as 65536 and then at most 34464
    // bytes.
    const size_t piece = std::min(kReadPiece, limit - have);
    content.resize(have + piece);
    const int got = unzReadCurrentFile(zip_, content.data() + have, static_cast<unsigned>(piece));
    // Trims the unfilled tail of the piece; an error code, being negative, counts as no bytes.
    content.resize(have + static_cast<size_t>(std::max(got, 0)));
    if (got <= 0) break;  // the end, or damage: keep what was read
    if (StopAsked()) {
      // The throw skips the close below, so the member is closed here; the archive itself is left
      // to the destructor.
      unzCloseCurrentFile(zip_);
      throw ConversionStopped();
    }
  }
  unzCloseCurrentFile(zip_);
  return content;
}

}  // namespace voranaocx
