#include "tozuri/text_run.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every byte value at every place of a run long enough for two vector
// steps and a tail: the run ends exactly at the first byte that is no text.
TEST(TextRun, EndsAtTheFirstByteThatIsNoText) {
  for (int value = 0; value < 256; ++value) {
    const auto b = static_cast<uint8_t>(value);
    const bool text = tozuri::Is(b, tozuri::kText);
    for (size_t at = 0; at < 40; ++at) {
      std::vector<uint8_t> bytes(40, 'a');
      bytes[at] = b;
      const uint8_t* end = tozuri::SkipText(bytes.data(), bytes.data() + bytes.size());
      ASSERT_EQ(end - bytes.data(), text ? 40 : static_cast<ptrdiff_t>(at)) << "byte " << value << " at " << at;
    }
  }
}

TEST(TextRun, StopsAtTheLimit) {
  std::vector<uint8_t> bytes(40, ' ');
  bytes[20] = 0x80;
  for (size_t limit = 0; limit <= 20; ++limit) {
    EXPECT_EQ(tozuri::SkipText(bytes.data(), bytes.data() + limit), bytes.data() + limit);
  }
}

}  // namespace
