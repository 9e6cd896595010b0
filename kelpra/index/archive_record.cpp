/*
 * Writes the steps of a read archive into one byte string and reads them back. After a format
 * byte, each step is a kind byte and a name, then find data for a member or a text for the other
 * kinds. Nothing in the record marks the fields, so encoder and decoder must keep the same order
 * and the same number types.
 */
#include "kelpra/index/archive_record.h"

#include <cstdint>
#include <cstring>

namespace kindex {
namespace {

// A changed layout needs another value here, so that the decoder refuses older records instead of
// misreading them.
constexpr char kFormat = '1';
constexpr char kMember = 'M', kPathError = 'E', kLog = 'L';

template <typename Number>
void Put(std::string& out, Number value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

// The length goes first, in the machine's byte order: on a little-endian machine "ab" becomes 02
// 00 00 00 61 62.
void PutText(std::string& out, std::string_view text) {
  Put(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

// Takes values off the front of a view, so the bytes must outlive the reader. A failed GetText may
// already have consumed the length; decoding stops at the first failure.
class CReader {
 public:
  explicit CReader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return text_.empty(); }
  template <typename Number>
  bool Get(Number& value) {
    if (text_.size() < sizeof value) return false;
    std::memcpy(&value, text_.data(), sizeof value);
    text_.remove_prefix(sizeof value);
    return true;
  }
  bool GetText(std::string& value) {
    uint32_t size = 0;
    // size is compared with what remains after the length itself: a length of 10 with 6 bytes left
    // fails before anything is copied.
    if (!Get(size) || size > text_.size()) return false;
    value.assign(text_.substr(0, size));
    text_.remove_prefix(size);
    return true;
  }

 private:
  std::string_view text_;
};

}  // namespace

std::string EncodeArchiveRecord(const CStoredArchive& steps) {
  std::string out(1, kFormat);
  for (const CStoredArchiveStep& step : steps) {
    switch (step.kind) {
      case CStoredArchiveStep::Kind::kMember: {
        out += kMember;
        PutText(out, step.name);
        const platform::FindData& found = step.found;
        PutText(out, found.name);
        Put(out, found.attributes);
        Put(out, found.creationTime);
        Put(out, found.accessTime);
        Put(out, found.writeTime);
        Put(out, found.sizeHigh);
        Put(out, found.sizeLow);
        // Goes on to the next step, past the name and text written below for the other two kinds.
        continue;
      }
      case CStoredArchiveStep::Kind::kPathError: out += kPathError; break;
      case CStoredArchiveStep::Kind::kLog: out += kLog; break;
    }
    PutText(out, step.name);
    PutText(out, step.text);
  }
  return out;
}

bool DecodeArchiveRecord(std::string_view text, CStoredArchive& steps) {
  steps.clear();
  if (text.empty() || text[0] != kFormat) return false;
  CReader in(text.substr(1));
  while (!in.AtEnd()) {
    char kind = 0;
    if (!in.Get(kind)) return false;
    // step.kind is assigned only for path errors and logs, so a member keeps the kind a new step
    // starts with.
    CStoredArchiveStep& step = steps.emplace_back();
    if (!in.GetText(step.name)) return false;
    if (kind == kMember) {
      platform::FindData& found = step.found;
      if (!in.GetText(found.name) || !in.Get(found.attributes) || !in.Get(found.creationTime) ||
          !in.Get(found.accessTime) || !in.Get(found.writeTime) || !in.Get(found.sizeHigh) || !in.Get(found.sizeLow))
        return false;
      continue;
    }
    if (kind != kPathError && kind != kLog) return false;
    step.kind = kind == kLog ? CStoredArchiveStep::Kind::kLog : CStoredArchiveStep::Kind::kPathError;
    if (!in.GetText(step.text)) return false;
  }
  return true;
}

}  // namespace kindex
