// The colour rows of the list display settings: written from a setting,
// read back into one, and a row whose colour cannot be read.
#include <gtest/gtest.h>

#include "kelpra/shell/list_display.h"

namespace {

TEST(ColorRows, WriteAndReadBack) {
  EXPECT_EQ(ColorRowText(2, "背景色", "255,255,255"), "2,背景色,255,255,255");
  std::string rgb;
  ASSERT_TRUE(ColorOfRow("1,テキストカラー, 12 , 0,255", rgb));
  EXPECT_EQ(rgb, "12,0,255");
}

TEST(ColorRows, UnreadableColours) {
  for (const char* row : {"1,テキストカラー,red", "1,テキストカラー,0,0", "1,テキストカラー,0,0,256", "1,テキストカラー",
                          "1,テキストカラー,-1,0,0", "1,テキストカラー,0,0,0,0", ""}) {
    std::string rgb = "unchanged";
    EXPECT_FALSE(ColorOfRow(row, rgb)) << row;
    EXPECT_EQ(rgb, "unchanged") << row;
  }
}

}  // namespace
