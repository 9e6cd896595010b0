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

// Text with a character not plain ASCII goes through a table filled from
// iconv: every character, and every byte sequence that is none, comes out
// as iconv's own conversion gives it.
TEST(CodePage, TableConversionIsIconvs) {
  platform::CodeConverter iconvItself("UTF-8", "CP932", "\xEF\xBF\xBD");
  auto expectSame = [&](const std::string& sjis) {
    std::string want;
    iconvItself.Convert(sjis, want);
    std::string got = "kept ";
    platform::AppendCp932AsUtf8(sjis, got);
    EXPECT_EQ(got, "kept " + want) << std::hex << static_cast<int>(static_cast<unsigned char>(sjis[1]));
  };
  for (int first = 0; first < 256; ++first) {
    std::string single = "a" + std::string(1, static_cast<char>(first)) + "\xb1";
    if (!platform::IsSjisLead(static_cast<unsigned char>(first))) {
      expectSame(single);
      continue;
    }
    expectSame(single.substr(0, 2));  // a lead byte that ends the text
    for (int second = 0; second < 256; ++second)
      expectSame("a" + std::string(1, static_cast<char>(first)) + std::string(1, static_cast<char>(second)) + "\xb1");
  }
}

// UTF-16 goes through a table filled from iconv too: every unit, surrogate
// halves alone and in pairs and a last odd byte come out as iconv's
// conversion of the whole text gives them, for either substitute.
TEST(CodePage, Utf16TableConversionIsIconvs) {
  std::string every;
  for (int unit = 0; unit < 0x10000; ++unit) {
    every += static_cast<char>(unit & 0xFF);
    every += static_cast<char>(unit >> 8);
  }
  using namespace std::string_literals;
  const std::string pair = "a\0\x3D\xD8\x00\xDE" "b\0"s;  // U+1F600 between a and b
  const std::string lowFirst = "\x00\xDE\x3D\xD8" "c\0"s;
  const std::string oddEnd = "\x42\x30\x44"s;                // あ and half a unit
  for (const char* substitute : {"?", " "}) {
    platform::CodeConverter iconvItself("CP932", "UTF-16LE", substitute);
    for (const std::string& text : {every, pair, lowFirst, oddEnd}) {
      std::string want;
      iconvItself.Convert(text.substr(0, text.size() & ~size_t{1}), want);
      std::string got = "kept ";
      platform::AppendUtf16LeAsCp932(text, substitute[0], got);
      EXPECT_EQ(got, "kept " + want) << "text of " << text.size() << " bytes, substitute '" << substitute << "'";
    }
  }
}

}  // namespace
