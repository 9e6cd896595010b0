#include "kelpra/cli/print_batch.h"

#include "platform/codepage.h"

void CPrintBatch::AppendCp932(std::string_view sjis) {
  if (convertAtOnce_) {
    platform::AppendCp932AsUtf8(sjis, bytes_);
    return;
  }
  cp932_.push_back({static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(sjis.size())});
  bytes_ += sjis;
}

void CPrintBatch::Render(std::string& out) {
  if (cp932_.empty()) {
    out.swap(bytes_);
    Clear();
    return;
  }
  out.clear();
  std::string_view bytes(bytes_);
  size_t done = 0;
  for (const Stretch& stretch : cp932_) {
    out.append(bytes.substr(done, stretch.at - done));
    platform::AppendCp932AsUtf8(bytes.substr(stretch.at, stretch.length), out);
    done = stretch.at + stretch.length;
  }
  out.append(bytes.substr(done));
  Clear();
}

void CPrintBatch::Clear() {
  bytes_.clear();
  cp932_.clear();
}
