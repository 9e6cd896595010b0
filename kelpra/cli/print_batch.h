// Printed lines waiting for one large write: UTF-8 bytes with stretches of
// Shift_JIS hit line text among them, which become UTF-8 when the batch is
// rendered. Converting then, not while the lines are taken in, lets the
// conversion run on the thread that writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPrintBatch {
 public:
  // convertAtOnce: Shift_JIS text becomes UTF-8 as it is appended (one
  // thread does everything: no copy to keep).
  explicit CPrintBatch(bool convertAtOnce) : convertAtOnce_(convertAtOnce) {}

  // The bytes, for UTF-8 text to be appended in place.
  std::string& Utf8() { return bytes_; }
  void AppendCp932(std::string_view sjis);
  size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  // The batch as UTF-8, written to out (which it replaces); empties the batch.
  void Render(std::string& out);
  void Clear();

 private:
  struct Stretch {
    uint32_t at;
    uint32_t length;
  };
  bool convertAtOnce_;
  std::string bytes_;
  std::vector<Stretch> cp932_;
};
