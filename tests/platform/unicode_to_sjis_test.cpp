#include "platform/unicode/unicode_to_sjis.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"

namespace {

using platform::kSjisSubstitute;

std::string Sjis(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(platform::Utf8ToCp932(utf8, out)) << utf8;
  return out;
}

std::string Utf8Of(char32_t code) {
  std::u32string one(1, code);
  std::string utf8;
  platform::CodeConverter("UTF-8", "UTF-32LE").Convert(
      std::string_view(reinterpret_cast<const char*>(one.data()), 4), utf8);
  return utf8;
}

std::string OfCode(char32_t code) {
  std::string out;
  platform::AppendUnicodeAsSjis(code, out);
  return out;
}

// What a reader accepts in place of characters code page 932 lacks.
TEST(UnicodeToSjis, FoldsToWhatAReaderAccepts) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"Torbjörn", "Torbjorn"},
      {"Français é È ñ Å", "Francais e E n A"},
      {"e\u0301", "e"},                      // a combining mark drops out
      {"親⽂字", "親文字"},                  // Kangxi radical
      {"⺟", "母"},                           // CJK radical supplement
      {"\uFA50", "祖"},                      // compatibility ideograph
      {"− 〜 ‖ ¢ £ ¬ —", "－ ～ ∥ ￠ ￡ ￢ ―"},  // code page 932's own one-way forms
      {"– • ∗", "－ ・ ＊"},
      {"⟨x⟩ «y»", "〈x〉 ≪y≫"},
      {"\uFE35注\uFE36\uFE10", "（注），"},      // vertical forms
      {"a\u200Bb\u200Dc\uFEFFd\u00ADe", "abcde"},  // zero-width characters
      {"ﬁle ½ x² ™", "file 1/2 x2 TM"},
      {"ﬃ ﬆ Œ œ Ĳ", "ffi st OE oe IJ"},      // ligatures
      {"\u00A0\u3000", " 　"},
      {"鷗外 內 𠮷野家", "鴎外 内 吉野家"},
      {"𝐀𝐁", "AB"},                          // mathematical letters beyond the BMP
      {"ß Æ ø ł", "ss AE o l"},
      {"x ≤ y ≥ z ≈ 1 ⟶ a⋅b", "x ≦ y ≧ z ≒ 1 → a・b"},  // mathematics as Japanese text sets it
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Utf8AsSjis(c.in), Sjis(c.want)) << c.in;
}

TEST(UnicodeToSjis, OneSubstitutePerUnknownCharacter) {
  const std::string geta(kSjisSubstitute);
  EXPECT_EQ(Sjis("〓"), geta);
  EXPECT_EQ(platform::Utf8AsSjis("aกb"), "a" + geta + "b");     // Thai
  EXPECT_EQ(platform::Utf8AsSjis("a😀b"), "a" + geta + "b");   // beyond the BMP: one character
  EXPECT_EQ(platform::Utf8AsSjis("한"), geta);
  EXPECT_EQ(OfCode(0x110000), geta);
  EXPECT_EQ(OfCode(0xD800), geta);
  // Variation selectors drop, beyond the BMP too: the kanji before them stays.
  EXPECT_EQ(platform::Utf8AsSjis("葛\U000E0100"), Sjis("葛"));
}

TEST(UnicodeToSjis, MalformedUtf8GivesOneSubstitutePerSequence) {
  const std::string geta(kSjisSubstitute);
  struct Case {
    std::string in;
    std::string want;
  } cases[] = {
      {"\xE3\x81" "A", geta + "A"},    // cut short
      {"\xE3\x81", geta},              // cut short at the end
      {"\x80" "b", geta + "b"},        // a continuation byte alone
      {"\xE0\x80\x80", geta},          // overlong
      {"\xC0\xAF", geta + geta},       // never a lead byte
      {"\xED\xA0\x80", geta},          // an encoded surrogate
      {"\xF4\x90\x80\x80", geta},      // beyond U+10FFFF
      {"\xFF" "c", geta + "c"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Utf8AsSjis(c.in), c.want) << testing::PrintToString(c.in);
}

TEST(UnicodeToSjis, SurrogatePairsInUtf16) {
  const std::string geta(kSjisSubstitute);
  std::string out;
  platform::AppendUtf16AsSjis(u"a\U0001F600b\U00020BB7", out);
  EXPECT_EQ(out, "a" + geta + "b" + Sjis("吉"));
  out.clear();
  const char16_t lone[] = {u'a', 0xDC00, 0xD83D, u'b', 0xD83D};
  platform::AppendUtf16AsSjis(std::u16string_view(lone, 5), out);
  EXPECT_EQ(out, "a" + geta + geta + "b" + geta);
  out.clear();
  platform::AppendUtf16LeAsSjis(std::string("\x42\x30\x3D\xD8\x00\xDE\x41", 7), out);  // あ, U+1F600, half a unit
  EXPECT_EQ(out, Sjis("あ") + geta);
  out.clear();
  platform::AppendUtf16BeAsSjis(std::string("\x30\x42\x00\x41", 4), out);
  EXPECT_EQ(out, Sjis("あA"));
}

// Every character the code page holds keeps iconv's form; every other one
// gives text that decodes without loss and holds no '?' or '*' of its own;
// and UTF-8, both UTF-16 orders and single characters agree.
TEST(UnicodeToSjis, EveryBmpCharacter) {
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const std::string ours = OfCode(code);
    const std::string utf8 = Utf8Of(code);
    std::string iconvs;
    if (platform::Utf8ToCp932(utf8, iconvs)) {
      ASSERT_EQ(ours, iconvs) << std::hex << static_cast<uint32_t>(code);
      continue;
    }
    ASSERT_EQ(ours.find_first_of("?*"), std::string::npos) << std::hex << static_cast<uint32_t>(code);
    std::string back;
    ASSERT_TRUE(platform::CodeConverter("UTF-8", "CP932").Convert(ours, back)) << std::hex << static_cast<uint32_t>(code);
    ASSERT_EQ(platform::Utf8AsSjis(utf8), ours) << std::hex << static_cast<uint32_t>(code);
    const char16_t unit = static_cast<char16_t>(code);
    std::string le, be;
    platform::AppendUtf16LeAsSjis(std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)}, le);
    platform::AppendUtf16BeAsSjis(std::string{static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)}, be);
    ASSERT_EQ(le, ours) << std::hex << static_cast<uint32_t>(code);
    ASSERT_EQ(be, ours) << std::hex << static_cast<uint32_t>(code);
  }
}

TEST(UnicodeToSjis, BeyondTheBmpNeverGivesMetacharacters) {
  EXPECT_EQ(platform::Utf8AsSjis("\u2047\uFE56"), Sjis("？？？"));  // folds of question marks
  for (char32_t code = 0x10000; code <= 0x10FFFF; code += 7) {
    const std::string ours = OfCode(code);
    ASSERT_EQ(ours.find_first_of("?*"), std::string::npos) << std::hex << static_cast<uint32_t>(code);
  }
}

// The rows fill on first use from whichever thread asks first.
TEST(UnicodeToSjis, ThreadsShareTheTable) {
  std::u16string every;
  for (char32_t code = 0x100; code <= 0xFFFF; ++code)
    if (code < 0xD800 || code > 0xDFFF) every += static_cast<char16_t>(code);
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (std::string& result : results) threads.emplace_back([&every, &result] { platform::AppendUtf16AsSjis(every, result); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, results[0]);
}

}  // namespace
