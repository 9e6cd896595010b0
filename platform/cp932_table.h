// Code page 932 to UTF-8 by table: each character's UTF-8 form is looked up
// instead of going through iconv, which costs a call per text. A table row
// (one lead byte, or the single bytes) is filled from iconv the first time
// a text needs it, so the result is iconv's, character for character.
// One table serves every thread: a row is filled once, under a lock.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class Cp932Table {
 public:
  Cp932Table();
  ~Cp932Table();
  Cp932Table(const Cp932Table&) = delete;
  Cp932Table& operator=(const Cp932Table&) = delete;

  // Appends the UTF-8 form of sjis to out; false, with out holding more than
  // it held, when sjis holds a byte sequence that is no character of the
  // code page (iconv's substitution rules then decide).
  bool Append(std::string_view sjis, std::string& out);

 private:
  struct Utf8Form {
    unsigned char length = 0;  // 0: no character
    char bytes[3] = {};
  };
  using Row = std::array<Utf8Form, 256>;
  // Row 0 holds the single bytes, row lead the pairs starting with lead.
  const Row& RowOf(unsigned char lead) {
    const Row* row = rows_[lead].load(std::memory_order_acquire);
    return row ? *row : FilledRow(lead);
  }
  const Row& FilledRow(unsigned char lead);
  void Fill(Row& row, unsigned char lead) const;

  void* handle_;
  std::mutex fillLock_;  // the iconv handle fills one row at a time
  std::array<std::unique_ptr<Row>, 256> owned_;
  std::array<std::atomic<const Row*>, 256> rows_{};
};

}  // namespace platform
