// UTF-16 to code page 932 by table: each unit's Shift_JIS form is looked up
// instead of going through iconv, which copies every text through its own
// buffer. A row (the units sharing a high byte) is filled from iconv the
// first time a text needs it, so the result is iconv's, unit by unit.
// One table serves every thread: a row is filled once, under a lock.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class Utf16Cp932Table {
 public:
  Utf16Cp932Table();
  ~Utf16Cp932Table();
  Utf16Cp932Table(const Utf16Cp932Table&) = delete;
  Utf16Cp932Table& operator=(const Utf16Cp932Table&) = delete;

  // Appends the code page 932 form of the little-endian UTF-16 units in
  // utf16le to out (a last odd byte is dropped). A unit without one, each
  // half of a surrogate pair among them, gives substitute.
  void Append(std::string_view utf16le, char substitute, std::string& out);

 private:
  struct SjisForm {
    unsigned char length = 0;  // 0: no character
    char bytes[2] = {};
  };
  using Row = std::array<SjisForm, 256>;
  const Row& RowOf(unsigned char high) {
    const Row* row = rows_[high].load(std::memory_order_acquire);
    return row ? *row : FilledRow(high);
  }
  const Row& FilledRow(unsigned char high);
  void Fill(Row& row, unsigned char high) const;

  void* handle_;
  std::mutex fillLock_;  // the iconv handle fills one row at a time
  std::array<std::unique_ptr<Row>, 256> owned_;
  std::array<std::atomic<const Row*>, 256> rows_{};
};

}  // namespace platform
