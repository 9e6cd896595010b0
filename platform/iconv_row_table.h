// A character table between two codes, filled from iconv a row at a time
// the first time a text needs the row, so that converting a text costs a
// lookup per character while the result stays iconv's, character for
// character. A row is the 256 cells sharing one index byte (a lead byte, a
// high byte); what iconv converts for a cell is the owner's choice.
// One table serves every thread: a row is filled once, under a lock.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

namespace platform {

class IconvRowTable {
 public:
  struct Form {
    unsigned char length = 0;  // 0: no character
    char bytes[3] = {};
  };
  using Row = std::array<Form, 256>;
  // Writes the input bytes of one cell to input (room for 2) and returns
  // their count; 0 leaves the cell empty.
  using CellInput = size_t (*)(unsigned char row, unsigned char column, char* input);

  IconvRowTable(const char* toCode, const char* fromCode, CellInput cellInput);
  ~IconvRowTable();
  IconvRowTable(const IconvRowTable&) = delete;
  IconvRowTable& operator=(const IconvRowTable&) = delete;

  const Row& RowOf(unsigned char index) {
    const Row* row = rows_[index].load(std::memory_order_acquire);
    return row ? *row : FilledRow(index);
  }

 private:
  const Row& FilledRow(unsigned char index);
  void Fill(Row& row, unsigned char index) const;

  void* handle_;
  CellInput cellInput_;
  std::mutex fillLock_;  // the iconv handle fills one row at a time
  std::array<std::unique_ptr<Row>, 256> owned_;
  std::array<std::atomic<const Row*>, 256> rows_{};
};

}  // namespace platform
