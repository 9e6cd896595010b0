// The texts of a result's entries, kept one after another in large blocks:
// keeping a hit line's text allocates only when a block fills. Kept texts
// never move. Texts are released from the end, as entries leave a result;
// the blocks stay for the texts kept next.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

class CTextStore {
 public:
  // A copy of text that stays until released; empty for an empty text.
  // Throws std::bad_alloc when no block can be had.
  std::string_view Keep(std::string_view text) {
    if (text.empty()) return {};
    // Inline while the block has room: a dense result keeps one text per line.
    if (blocks_.empty() || blocks_[current_].size - blocks_[current_].used < text.size()) NextBlock(text.size());
    Block& block = blocks_[current_];
    char* at = block.bytes.get() + block.used;
    std::memcpy(at, text.data(), text.size());
    block.used += text.size();
    return {at, text.size()};
  }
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
