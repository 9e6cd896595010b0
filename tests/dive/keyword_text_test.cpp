// Keywords typed in UTF-8: characters Shift_JIS cannot hold are refused by
// name instead of becoming '?'.
#include "kelpra/dive/keyword_text.h"

#include <gtest/gtest.h>

#include "kelpra/dive/dive_request.h"

namespace {

TEST(KeywordText, FindsTheFirstCharacterShiftJisCannotHold) {
  // The whole offending sequence is returned, not just its first byte, and an empty string when
  // everything fits. The byte 0xFF cannot occur in UTF-8; 0xE6 announces three bytes, so with only
  // 0xA4 after it both bytes come back.
  struct Case {
    const char* keyword;
    const char* unheld;
  } cases[] = {
      {"", ""},
      {"検索 && what?", ""},
      {"ｶﾞ①ー～＼", ""},
      {"what\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // 😀
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\xC3\xA9"},   // é before 😀
      {"\xE6\xA4\x9C\xED\x95\x9C", "\xED\x95\x9C"},   // 検 then the hangul 한
      {"a\xFF" "b", "\xFF"},                          // not UTF-8
      {"a\xE6\xA4", "\xE6\xA4"},                      // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(FirstUnheldCharacter(c.keyword), c.unheld);
  }
}

TEST(KeywordText, MessageNamesTheCharacterAndItsCodePoint) {
  std::string emoji = UnheldCharacterMessage("\xF0\x9F\x98\x80");
  EXPECT_NE(emoji.find("Shift_JIS で表せない文字"), std::string::npos) << emoji;
  EXPECT_NE(emoji.find("\xF0\x9F\x98\x80 (U+1F600)"), std::string::npos) << emoji;
  // Code points are padded to at least four digits: E9 is shown as 00E9.
  EXPECT_NE(UnheldCharacterMessage("\xC3\xA9").find("\xC3\xA9 (U+00E9)"), std::string::npos);
  // A sequence cut short has no code point, so the message lists its bytes instead.
  std::string bytes = UnheldCharacterMessage("\xE6\xA4");
  EXPECT_NE(bytes.find("0xE6 0xA4"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("U+"), std::string::npos) << bytes;
}

TEST(KeywordText, CommandLineKeywordCarriesItsRefusal) {
  EXPECT_EQ(ParseCommandLine({"-K:caf\xC3\xA9"}).unheldKeywordCharacter, "\xC3\xA9");
  CCommandLineRequest held = ParseCommandLine({"-K:\xE6\xA4\x9C"});
  EXPECT_EQ(held.unheldKeywordCharacter, "");
  // An accepted keyword is already converted: the three UTF-8 bytes of 検 become the two Shift_JIS
  // bytes 8C 9F.
  EXPECT_EQ(held.texts.keyword, CDString("\x8C\x9F"));
}

}  // namespace
