// The source file seen as an archive of four members, one per code, each
// with the likelihood of that code as its ratio.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tozuri/tozuri.h"

namespace tozuri {

class CArchiveView {
 public:
  // Null when the file cannot be opened.
  static std::unique_ptr<CArchiveView> Open(const std::string& path);

  // 0 with the next member in record, -1 after the last.
  int FindFirst(TozuriMemberRecord* record);
  int FindNext(TozuriMemberRecord* record);

  int code() const { return code_; }
  const int32_t* percent() const { return percent_; }

 private:
  std::string path_;
  int64_t size_ = 0;
  int64_t modified_ = 0;  // seconds since 1970
  int code_ = 0;
  int32_t percent_[4] = {};  // JIS, EUC, Shift_JIS, UTF-8
  int next_ = 0;
};

}  // namespace tozuri
