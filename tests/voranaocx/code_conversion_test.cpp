#include "voranaocx/text/code_conversion.h"

#include <gtest/gtest.h>

#include "tests/voranaocx/encodings.h"

namespace voranaocx {
namespace {
using voranaocx_test::Encode;
using voranaocx_test::Sjis;

const char* const kJapanese = "日本語のテキスト、ｶﾀｶﾅ以外。ABC 123";
const char* const kFullWidth = "漢字とかな、カタカナ。ＡＢＣ";

TEST(CodeConversionTest, JisToSjisMatchesIconv) {
  std::string out;
  JisToSjis(Encode("ISO-2022-JP", kFullWidth), out);
  EXPECT_EQ(out, Sjis(kFullWidth));
}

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
  EucJpToSjis("ab\xB4", out);
  EXPECT_EQ(out, "ab");
}

TEST(CodeConversionTest, Utf8ToSjisAndSurrogates) {
  std::string out;
  Utf8ToSjis(kJapanese, out);
  EXPECT_EQ(out, Sjis(kJapanese));
  std::u16string units;
  Utf8ToUtf16("\xF0\x9F\x98\x80", units);  // U+1F600
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0], 0xD83D);
  EXPECT_EQ(units[1], 0xDE00);
}

// UTF-8 converts by a table built from iconv; it must say exactly what the
// way through UTF-16 and iconv says, for every character and for broken or
// out-of-range sequences amid the text.
TEST(CodeConversionTest, Utf8ToSjisEqualsTheWayThroughUtf16) {
  std::string text;
  for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x80) {
      text += static_cast<char>(cp);
    } else if (cp < 0x800) {
      text += static_cast<char>(0xC0 | cp >> 6);
      text += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | cp >> 12);
      text += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  text += "a\xF0\x9F\x98\x80" "b";              // beyond the BMP
  text += "\xED\xA0\x80" "c";                    // an encoded surrogate
  text += "\xC0\x80" "d\xF8\x88\x80\x80\x80" "e";  // overlong, five bytes
  text += "\xFC\x84\x80\x80\x80\x80\xF4\x90\x80\x80";  // six bytes, past U+10FFFF
  text += "\x80\xE3\x41\xFE\xFF\xE3\x81";        // stray, broken, truncated
  std::u16string units;
  Utf8ToUtf16(text, units);
  std::string expected;
  Utf16ToSjis(units, expected);
  std::string out = "kept";
  Utf8ToSjis(text, out);
  ASSERT_EQ(out.substr(0, 4), "kept");
  EXPECT_EQ(out.substr(4), expected);
}

TEST(CodeConversionTest, MalformedUtf8BecomesQuestionMarks) {
  struct Case {
    std::string in;
    std::u16string expected;
  } cases[] = {
      {"a\x80" "b", u"a?b"},
      {"a\xE3\x81", u"a??"},       // truncated at the end
      {"\xE3\x41\x42", u"?AB"},    // broken continuation
      {"\xFE\xFF", u"??"},
  };
  for (const Case& c : cases) {
    std::u16string units;
    Utf8ToUtf16(c.in, units);
    EXPECT_EQ(units, c.expected) << c.in;
  }
}

TEST(CodeConversionTest, Utf16ByteOrders) {
  std::string le = Encode("UTF-16LE", kFullWidth);
  std::string be = Encode("UTF-16BE", kFullWidth);
  struct Case {
    std::string in;
  } cases[] = {{le}, {"\xFF\xFE" + le}, {"\xFE\xFF" + be}};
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

TEST(CodeConversionTest, Utf16WithoutSjisFormGetsSubstitute) {
  std::u16string units = u"a\u00E9b";  // é has no code page 932 form
  std::string question, blank;
  Utf16ToSjis(units, question);
  Utf16ToSjis(units, blank, ' ');
  EXPECT_EQ(question, "a?b");
  EXPECT_EQ(blank, "a b");
}

}  // namespace
}  // namespace voranaocx
