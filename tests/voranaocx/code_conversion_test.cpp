/*
 * Checks the conversions of JIS, EUC-JP, UTF-8 and UTF-16 text to Shift_JIS, mostly by encoding
 * one UTF-8 literal two ways and comparing the converted bytes. Hand-written bytes cover what an
 * encoder would not produce, such as older escapes and broken sequences.
 */
#include "voranaocx/text/code_conversion.h"

#include <gtest/gtest.h>

#include "tests/voranaocx/encodings.h"

namespace voranaocx {
namespace {
using voranaocx_test::Encode;
using voranaocx_test::Sjis;

const char* const kJapanese = "日本語のテキスト、ｶﾀｶﾅ以外。ABC 123";
// No half-width katakana here, because ISO-2022-JP cannot carry them.
const char* const kFullWidth = "漢字とかな、カタカナ。ＡＢＣ";

TEST(CodeConversionTest, JisToSjisMatchesIconv) {
  std::string out;
  JisToSjis(Encode("ISO-2022-JP", kFullWidth), out);
  EXPECT_EQ(out, Sjis(kFullWidth));
}

// The explicit lengths, 8 and 3, keep the NUL and the bytes after it in the input; the output has
// to end at "b".
TEST(CodeConversionTest, JisOlderShiftAndNulStop) {
  // ESC K / ESC H switch double-byte mode on and off; 0x30 0x21 is 亜.
  std::string in = std::string("a\x1BK\x30\x21\x1BHb", 8) + std::string("\0zz", 3);
  std::string out;
  JisToSjis(in, out);
  EXPECT_EQ(out, "a" + Sjis("亜") + "b");
}

TEST(CodeConversionTest, EucJpToSjisIncludingHalfWidthKatakana) {
  std::string out;
  EucJpToSjis(Encode("EUC-JP", kJapanese), out);
  EXPECT_EQ(out, Sjis(kJapanese));
}

TEST(CodeConversionTest, EucJpLoneFirstByteAtEndIsDropped) {
  std::string out;
  // 0xB4 opens a two-byte character that never comes; it leaves no substitute mark.
  EucJpToSjis("ab\xB4", out);
  EXPECT_EQ(out, "ab");
}

TEST(CodeConversionTest, Utf8ToSjisWithFoldsAndSubstitutes) {
  std::string out;
  Utf8ToSjis(kJapanese, out);
  EXPECT_EQ(out, Sjis(kJapanese));
  out.clear();
  // 0xE3 opens a three-byte sequence but 0x41 cannot continue it, so the lead becomes one 〓 and
  // the "A" survives.
  Utf8ToSjis("Torbjörn \xF0\x9F\x98\x80 \xE3\x41", out);  // a fold, beyond the BMP, broken
  EXPECT_EQ(out, Sjis("Torbjorn 〓 〓A"));
}

TEST(CodeConversionTest, Utf16ByteOrders) {
  std::string le = Encode("UTF-16LE", kFullWidth);
  std::string be = Encode("UTF-16BE", kFullWidth);
  struct Case {
    std::string in;
  } cases[] = {{le}, {"\xFF\xFE" + le}, {"\xFE\xFF" + be}};
  // Without a mark the bytes are read as little-endian; a mark sets the order and does not reach
  // the output.
  for (const Case& c : cases) {
    std::string out;
    Utf16BytesToSjis(c.in, out);
    EXPECT_EQ(out, Sjis(kFullWidth));
  }
}

TEST(CodeConversionTest, Utf16XmlWithoutMarkInEitherOrder) {
  const char* xml = "<?xml version=\"1.0\"?><a>文書</a>";
  for (const char* code : {"UTF-16LE", "UTF-16BE"}) {
    std::string out;
    Utf16BytesToSjis(Encode(code, xml), out);
    EXPECT_EQ(out, Sjis(xml)) << code;
  }
}

TEST(CodeConversionTest, Utf16WithoutSjisFormFoldsOrGetsTheSubstitute) {
  std::string out;
  // The emoji is a surrogate pair, two units that give a single 〓.
  Utf16ToSjis(u"a\u00E9b\u0E01c\U0001F600", out);  // é folds; Thai and an emoji have no form
  EXPECT_EQ(out, Sjis("aeb〓c〓"));
}

}  // namespace
}  // namespace voranaocx
