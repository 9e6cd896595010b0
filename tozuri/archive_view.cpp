/*
 * Presents one text file as four archive members that differ only in suffix and ratio. Open runs
 * the detection once and stores the path, size, time and percentages; FindFirst rewinds the
 * position and FindNext builds a record from the stored values, so the file is not read again
 * while listing.
 */
#include "tozuri/archive_view.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <ctime>

#include "tozuri/converter.h"

namespace tozuri {

// The record is a fixed binary layout, so a change in padding or field order has to stop the
// build.
static_assert(sizeof(TozuriMemberRecord) == 560);
static_assert(offsetof(TozuriMemberRecord, ratio) == 20 && offsetof(TozuriMemberRecord, date) == 22 &&
              offsetof(TozuriMemberRecord, time) == 24 && offsetof(TozuriMemberRecord, fileName) == 26);

namespace {
// Same order as percent_, since FindNext uses one index for both.
constexpr const char* kMemberSuffixes[4] = {".jis", ".euc", ".sjis", ".utf8"};
constexpr size_t kNameField = 512;

// The path followed by the suffix, the path cut (not inside a UTF-8
// sequence) so that the whole name fits the field.
void PutMemberName(const std::string& path, const char* suffix, char* field) {
  const size_t suffixLength = std::strlen(suffix);
  size_t keep = std::min(path.size(), kNameField - suffixLength);
  // path[keep] is the first byte dropped. While it is a continuation byte the cut moves back, so a
  // split character is dropped whole.
  if (keep < path.size())
    while (keep > 0 && (static_cast<unsigned char>(path[keep]) & 0xC0) == 0x80) --keep;
  std::memcpy(field, path.data(), keep);
  std::memcpy(field + keep, suffix, suffixLength + 1);
}

// Packs local time in DOS form, with years from 1980 and seconds halved: 2024-04-01 gives 44<<9 |
// 4<<5 | 1 = 22657. Earlier years leave both fields untouched, which is zero after FindNext's
// memset.
void PutDosTime(int64_t seconds, uint16_t* date, uint16_t* time) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) return;
  *date = static_cast<uint16_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  *time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}
}  // namespace

std::unique_ptr<CArchiveView> CArchiveView::Open(const std::string& path) {
  CTozuri converter;
  converter.options().mode = Mode::kCheck;
  if (!converter.Open(path)) return nullptr;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return nullptr;
  auto view = std::make_unique<CArchiveView>();
  view->path_ = path;
  view->size_ = status.st_size;
  view->modified_ = status.st_mtime;
  view->code_ = converter.Detect(view->percent_);
  return view;
}

int CArchiveView::FindFirst(TozuriMemberRecord* record) {
  next_ = 0;
  return FindNext(record);
}

int CArchiveView::FindNext(TozuriMemberRecord* record) {
  // A null record does not advance the position.
  if (next_ >= 4 || record == nullptr) return -1;
  std::memset(record, 0, sizeof *record);
  record->originalSize = static_cast<uint32_t>(size_);
  record->ratio = static_cast<uint16_t>(percent_[next_]);
  PutDosTime(modified_, &record->date, &record->time);
  PutMemberName(path_, kMemberSuffixes[next_], record->fileName);
  ++next_;
  return 0;
}

}  // namespace tozuri
