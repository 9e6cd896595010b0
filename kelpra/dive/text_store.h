// The texts of a result's entries, kept one after another in large blocks:
// keeping a hit line's text allocates only when a block fills. Kept texts
// never move. Texts are released from the end, as entries leave a result;
// the blocks stay for the texts kept next.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class CTextStore {
 public:
  // A copy of text that stays until released; empty for an empty text.
  // Throws std::bad_alloc when no block can be had.
  std::string_view Keep(std::string_view text);
  // Releases the kept text that starts at start and every text kept after it.
  void ReleaseFrom(const char* start);

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t used = 0;
  };
  // Moves on to a block with room for bytes: the next one when it has the
  // room, else a new one put in its place.
  void NextBlock(size_t bytes);

  // Blocks after current_ are empty.
  std::vector<Block> blocks_;
  size_t current_ = 0;
};
