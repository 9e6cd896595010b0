#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, RoundTripsJapaneseText) {
  const std::string utf8 = "日本語テキスト ｶﾀｶﾅ ①～";
  std::string sjis;
  EXPECT_TRUE(platform::Utf8ToCp932(utf8, sjis));
  EXPECT_EQ(sjis.substr(0, 2), "\x93\xfa");  // 日
  EXPECT_EQ(platform::Cp932ToUtf8(sjis), utf8);
}

TEST(CodePage, UnrepresentableCharacterBecomesOneQuestionMark) {
  std::string sjis;
  EXPECT_FALSE(platform::Utf8ToCp932("caf\xc3\xa9!", sjis));
  EXPECT_EQ(sjis, "caf?!");
}

TEST(CodePage, UndecodableBytesBecomeReplacementCharacters) {
  // A lead byte with no byte after it.
  std::string out = platform::Cp932ToUtf8("ab\x81");
  EXPECT_EQ(out.substr(0, 2), "ab");
  EXPECT_EQ(out.substr(2), "\xEF\xBF\xBD");
}

TEST(CodePage, LeadBytes) {
  for (int c : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(platform::IsSjisLead(static_cast<unsigned char>(c))) << c;
  for (int c : {0x41, 0x80, 0xA0, 0xDF, 0xFD}) EXPECT_FALSE(platform::IsSjisLead(static_cast<unsigned char>(c))) << c;
}

TEST(CodePage, ConverterForStatefulTarget) {
  platform::CodeConverter toJis("ISO-2022-JP", "UTF-8");
  std::string out;
  EXPECT_TRUE(toJis.Convert("あ", out));
  EXPECT_EQ(out, "\x1b$B$\"\x1b(B");
}

}  // namespace
