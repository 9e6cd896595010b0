/*
 * Runs DetectCode over a table of texts, each paired with the code it has to report. The table
 * mixes explicit evidence, such as marks, declarations and escapes, with texts where only the byte
 * patterns can decide.
 */
#include "voranaocx/text/code_detect.h"

#include <gtest/gtest.h>

#include "tests/voranaocx/encodings.h"

namespace voranaocx {
namespace {
using voranaocx_test::Encode;
using voranaocx_test::Sjis;

struct DetectCase {
  const char* name;
  std::string text;
  // kSjis is also the answer when nothing points elsewhere, as for empty or plain ASCII text.
  TextCode expected;
};

std::vector<DetectCase> Cases() {
  // 2000 plain letters push the first telling byte far from the start, so a decision from the
  // opening bytes alone would miss it.
  std::string longAscii(2000, 'a');
  // Half-width katakana are single bytes in Shift_JIS but can pair up as EUC-JP kanji: ｶﾀ is B6
  // C0, one valid pair, so the even run reads as EUC-JP. In ｶﾀｶabc the third byte is left with
  // "a", which cannot complete a pair, and Shift_JIS wins. The UTF-16 XML case passes its length,
  // 6, because its NULs would otherwise cut the string short.
  return {
      {"empty", "", TextCode::kSjis},
      {"ascii", "plain text\r\n", TextCode::kSjis},
      {"bom le", "\xFF\xFE" "a\0", TextCode::kUtf16},
      {"bom be", "\xFE\xFF\0a", TextCode::kUtf16},
      {"xml in utf-16", std::string("<\0?\0x\0", 6), TextCode::kUtf16},
      {"utf-8 without mark", "テキスト本文です", TextCode::kUtf8},
      {"utf-8 with emoji", "絵文字\xF0\x9F\x98\x80です", TextCode::kUtf8},
      {"utf-8 after an ascii window", longAscii + "日本", TextCode::kUtf8},
      {"utf-8 after 1023 ascii bytes", std::string(1023, '#') + "\n日本語のコメント", TextCode::kUtf8},
      {"sjis after an ascii window", longAscii + Sjis("日本語のコメント"), TextCode::kSjis},
      {"euc after an ascii window", longAscii + Encode("EUC-JP", "漢字漢字"), TextCode::kEucJp},
      {"broken utf-8 after an ascii window", longAscii + "日本\xFF", TextCode::kSjis},
      // Valid UTF-8 throughout with multi-byte sequences is UTF-8, however
      // few: Latin letters alone would otherwise read as EUC-JP kanji.
      {"utf-8 latin letters", "Copyright: 2007 Rapha\xC3\xABl Hertzog\n", TextCode::kUtf8},
      {"utf-8 latin letters after an ascii window", longAscii + "Torbj\xC3\xB6rn\n", TextCode::kUtf8},
      {"utf-8 one latin letter", "\xC3\xAB", TextCode::kUtf8},
      {"utf-8 latin letter at the window's end", std::string(1023, '#') + "\xC3\xAB", TextCode::kUtf8},
      {"latin-1 letters", "Rapha\xEBl Torbj\xF6rn\n", TextCode::kSjis},
      {"xml declares euc", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><a/>", TextCode::kEucJp},
      {"xml declares sjis", "<?XML VERSION='1.0' ENCODING='windows-31j'?>", TextCode::kSjis},
      {"html meta jis", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-2022-jp\">",
       TextCode::kJis},
      {"html meta x-sjis", "<HTML><META content=\"text/html; charset=x-sjis\">" + Sjis("本文"), TextCode::kSjis},
      {"jis escape", Encode("ISO-2022-JP", "日本語"), TextCode::kJis},
      {"euc kanji only", Encode("EUC-JP", "漢字漢字漢字"), TextCode::kEucJp},
      {"euc sentence", Encode("EUC-JP", "日本語の文章"), TextCode::kEucJp},
      {"sjis kanji", Sjis("漢字の文章"), TextCode::kSjis},
      {"sjis half-width katakana then ascii", Sjis("ｶﾀｶabc"), TextCode::kSjis},
      {"even half-width run prefers euc", Sjis("ｶﾀ abc"), TextCode::kEucJp},
      {"sjis odd half-width then ascii", Sjis("ｱｲｳ abc"), TextCode::kSjis},
  };
}

TEST(CodeDetectTest, RulesInOrder) {
  // EXPECT rather than ASSERT lets one run report each failing case by name.
  for (const DetectCase& c : Cases()) EXPECT_EQ(DetectCode(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace voranaocx
