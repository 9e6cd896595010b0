#include "kelpra/keywords/stop_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Skip entries of a keyword of three units: 0 for the stopping bytes, 1 for
// the bytes one before them, 3 for all others.
CSkipTable TableStoppingAt(const std::vector<int>& stops, int before = 0x90) {
  CSkipTable table;
  table.fill(3);
  table[before] = 1;
  for (int b : stops) table[b] = 0;
  return table;
}

// The stopping bytes of a keyword are found from the first on, except where
// the byte before one moves the scan past it (no match ends there).
TEST(StopFinder, FindsEveryStoppingByteWhereAMatchMayEnd) {
  // Sets of every padded width, bytes with the high bit set among them.
  const std::vector<std::vector<int>> sets = {
      {0xF5}, {'a', 'A'}, {0x81, 0x60, 'a'}, {0x00, 0xFF, '\n', 0x80}, {1, 2, 3, 4, 5}, {10, 20, 30, 40, 50, 60, 70, 80}};
  std::mt19937 random(1216);
  for (const std::vector<int>& stops : sets) {
    CSkipTable table = TableStoppingAt(stops);
    CStopFinder finder(table);
    ASSERT_TRUE(finder.Vectored()) << stops.size() << " stops";
    // Sparse stops among the byte before them (0x90) and others, so that
    // long runs are passed in vector steps and the tail byte by byte.
    std::vector<unsigned char> text(700);
    for (unsigned char& byte : text) {
      byte = random() % 23 == 0 ? static_cast<unsigned char>(stops[random() % stops.size()])
                                : static_cast<unsigned char>(0x90 + random() % 3);
    }
    auto size = static_cast<ptrdiff_t>(text.size());
    for (ptrdiff_t from = 0; from <= size; ++from) {
      for (ptrdiff_t limit : {size, from + 31, from + 33}) {
        if (limit > size) continue;
        ptrdiff_t expected = from;
        while (expected < limit &&
               (table[text[expected]] != 0 || (expected > 0 && table[text[expected - 1]] > 1))) {
          ++expected;
        }
        ASSERT_EQ(finder.Next(text.data(), from, limit), expected) << "from " << from << " limit " << limit;
      }
    }
  }
}

TEST(StopFinder, LargeSetsMoveByTheTableJumps) {
  std::vector<int> stops;
  for (int b = 'a'; b <= 'z'; ++b) stops.push_back(b);
  CSkipTable table = TableStoppingAt(stops);
  CStopFinder finder(table);
  EXPECT_FALSE(finder.Vectored());
  std::vector<unsigned char> text = {'1', '2', '3', '4', '5', '6', 'q', '7'};
  // Jumps of 3 from 0 land on 'q' at 6.
  EXPECT_EQ(finder.Next(text.data(), 0, 8), 6);
  EXPECT_GE(finder.Next(text.data(), 7, 8), 8);
}

}  // namespace
