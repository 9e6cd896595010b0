#include "kelpra/common/dstring.h"

#include <gtest/gtest.h>

namespace {

// "aあb" in Shift_JIS: a, 0x82A0, b.
const CDString kMixed("a\x82\xa0" "b");

TEST(CDString, CharacterAwareOperations) {
  EXPECT_EQ(kMixed.size(), 4u);
  EXPECT_EQ(kMixed.CharCount(), 3u);
  EXPECT_EQ(kMixed.ByteOffsetOfChar(2), 3u);
  EXPECT_EQ(kMixed.ByteOffsetOfChar(9), 4u);
  EXPECT_EQ(kMixed.CharAt(1), 0x82A0);
  EXPECT_EQ(kMixed.CharAt(0), 'a');
  EXPECT_EQ(kMixed.NextChar(1), 3u);
  EXPECT_TRUE(kMixed.IsTrailByte(2));
  EXPECT_FALSE(kMixed.IsTrailByte(3));
  EXPECT_EQ(kMixed.Left(2), CDString("a\x82\xa0"));
  EXPECT_EQ(kMixed.Right(2), CDString("\x82\xa0" "b"));
  EXPECT_EQ(kMixed.Right(7), kMixed);
}

TEST(CDString, TrailByteThatLooksLikeALetterIsNotLowered) {
  // 0x8341 (ア) ends in 'A'; only real letters change.
  EXPECT_EQ(CDString("\x83\x41" "AZ\x82\x60").Lower(), CDString("\x83\x41" "az\x82\x81"));
}

TEST(CDString, LeadByteAtTheEndCountsAsOneCharacter) {
  CDString cut("a\x82");
  EXPECT_EQ(cut.CharCount(), 2u);
  EXPECT_EQ(cut.CharAt(1), 0x82);
}

TEST(CDString, SplitsAtSpaceTabAndFullWidthSpace) {
  auto parts = CDString("  one\ttwo\x81\x40three \x81\x40").SplitBlanks();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "one");
  EXPECT_EQ(parts[1], "two");
  EXPECT_EQ(parts[2], "three");
  // 0x8140 only counts at a character boundary: 0x81 0x81 0x40 is ＼ then '@'.
  EXPECT_EQ(CDString("\x81\x81\x40").SplitBlanks().size(), 1u);
}

}  // namespace
