/*
 * Checks the folds between half-width and full-width Shift_JIS characters and the swap of letter
 * case. UTF-8 literals go through CodeOf to become Shift_JIS codes, which the charforms functions
 * map and the tests compare. For width, 0 means that there is no such form; for case, a character
 * without a partner comes back unchanged.
 */
#include "kelpra/keywords/char_forms.h"

#include <gtest/gtest.h>

#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::CodeOf;

// In Shift_JIS, half is one byte, or two where a kana carries a mark (ｶﾞ); full is one double-byte
// character.
struct WidthPair {
  const char* half;
  const char* full;
};

// Both directions hold for these pairs: one of each kind of the
// correspondence, and every specially chosen partner.
const WidthPair kBothWays[] = {
    {"A", "Ａ"}, {"z", "ｚ"}, {"0", "０"}, {"9", "９"}, {"!", "！"}, {"#", "＃"},
    {"\"", "”"}, {"'", "’"}, {"-", "－"}, {"\\", "￥"}, {"^", "＾"}, {"_", "＿"},
    {"|", "｜"}, {"~", "￣"}, {"ｰ", "ー"}, {"｡", "。"}, {"｢", "「"}, {"･", "・"},
    {"ｦ", "ヲ"}, {"ｧ", "ァ"}, {"ｱ", "ア"}, {"ﾝ", "ン"}, {"ﾞ", "゛"}, {"ﾟ", "゜"},
};

// A pair belongs in this table only if it survives the round trip. One-way folds go in
// SixExtraFoldsGoOneWay.
TEST(WidthFold, HalfAndFullWidthCorrespondBothWays) {
  for (const WidthPair& pair : kBothWays) {
    SCOPED_TRACE(pair.full);
    EXPECT_EQ(charforms::FullWidthOf(static_cast<unsigned char>(CodeOf(pair.half))), CodeOf(pair.full));
    EXPECT_EQ(charforms::HalfWidthOf(CodeOf(pair.full)), CodeOf(pair.half));
  }
}

TEST(WidthFold, SpaceAndGraveAccent) {
  EXPECT_EQ(charforms::FullWidthOf(' '), 0x8140);
  EXPECT_EQ(charforms::HalfWidthOf(0x8140), ' ');
  // ` has ‘ as its full-width form, but ‘ folds to nothing.
  EXPECT_EQ(charforms::FullWidthOf('`'), 0x8165);
  EXPECT_EQ(charforms::HalfWidthOf(0x8165), 0);
}

// The counters are int because an unsigned char could never exceed 0xFF, and the last loop would
// not end.
TEST(WidthFold, BytesWithoutFullWidthForm) {
  for (int b = 0; b < 0x20; ++b) EXPECT_EQ(charforms::FullWidthOf(static_cast<unsigned char>(b)), 0) << b;
  for (int b = 0x7F; b <= 0xA0; ++b) EXPECT_EQ(charforms::FullWidthOf(static_cast<unsigned char>(b)), 0) << b;
  for (int b = 0xE0; b <= 0xFF; ++b) EXPECT_EQ(charforms::FullWidthOf(static_cast<unsigned char>(b)), 0) << b;
}

// Several characters share one half-width form, so only one can be the way back: ♯ folds to #, but
// # widens to ＃.
TEST(WidthFold, SixExtraFoldsGoOneWay) {
  const WidthPair extras[] = {{"ｰ", "―"}, {"<", "〈"}, {">", "〉"}, {"'", "′"}, {"\"", "″"}, {"#", "♯"}};
  for (const WidthPair& pair : extras) {
    SCOPED_TRACE(pair.full);
    EXPECT_EQ(charforms::HalfWidthOf(CodeOf(pair.full)), CodeOf(pair.half));
    EXPECT_NE(charforms::FullWidthOf(static_cast<unsigned char>(CodeOf(pair.half))), CodeOf(pair.full));
  }
}

// A marked kana becomes two half-width bytes held in one code, so the way back needs
// FullWidthOfPair instead of the one-byte function.
TEST(WidthFold, VoicedKanaFoldToPairs) {
  const WidthPair voiced[] = {{"ｶﾞ", "ガ"}, {"ｺﾞ", "ゴ"}, {"ｻﾞ", "ザ"}, {"ﾄﾞ", "ド"}, {"ﾂﾞ", "ヅ"},
                              {"ﾊﾞ", "バ"}, {"ﾎﾞ", "ボ"}, {"ﾊﾟ", "パ"}, {"ﾎﾟ", "ポ"}, {"ｳﾞ", "ヴ"}};
  for (const WidthPair& pair : voiced) {
    SCOPED_TRACE(pair.full);
    EXPECT_EQ(charforms::HalfWidthOf(CodeOf(pair.full)), CodeOf(pair.half));
    EXPECT_EQ(charforms::FullWidthOfPair(CodeOf(pair.half)), CodeOf(pair.full));
  }
  // ﾅ-ﾉ take no voiced pairs; ﾊ takes no pair with an unrelated byte.
  EXPECT_EQ(charforms::FullWidthOfPair(CodeOf("ﾅﾞ")), 0);
  EXPECT_FALSE(charforms::TakesMark(0xC5, charforms::kVoicedMark));  // ﾅ
  EXPECT_FALSE(charforms::TakesMark(0xB6, charforms::kSemiVoicedMark));  // ｶ
  EXPECT_TRUE(charforms::TakesMark(0xCA, charforms::kSemiVoicedMark));  // ﾊ
}

TEST(WidthFold, CharactersWithoutHalfWidthForm) {
  for (const char* full : {"漢", "亜", "が", "ん", "○", "ヶ"}) {
    EXPECT_EQ(charforms::HalfWidthOf(CodeOf(full)), 0) << full;
  }
}

TEST(CharCase, SingleBytes) {
  EXPECT_EQ(charforms::OtherCase('A'), 'a');
  EXPECT_EQ(charforms::OtherCase('z'), 'Z');
  // 0x40, 0x5B, 0x60 and 0x7B lie just outside A-Z and a-z, where a range off by one would show.
  // 0xC1 and 0xE1 are 'A' and 'a' with the top bit set.
  for (int b : {0x30, 0x40, 0x5B, 0x60, 0x7B, 0x80, 0xC1, 0xE1}) {
    EXPECT_EQ(charforms::OtherCase(static_cast<unsigned char>(b)), b) << b;
  }
}

TEST(CharCase, FullWidthLettersSwap) {
  EXPECT_EQ(charforms::OtherCaseDouble(CodeOf("Ａ")), CodeOf("ａ"));
  EXPECT_EQ(charforms::OtherCaseDouble(CodeOf("ｚ")), CodeOf("Ｚ"));
  EXPECT_EQ(charforms::OtherCaseDouble(CodeOf("ア")), CodeOf("ア"));
  EXPECT_EQ(charforms::OtherCaseDouble(CodeOf("＠")), CodeOf("＠"));
}

}  // namespace
