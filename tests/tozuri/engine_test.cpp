/*
 * Writes byte strings to temporary files, sends them through CTozuri and compares the text, the
 * code decided for the input and the sizes of the reads. Two tables feed parameterized suites, one
 * for conversion and one for detection; the separate tests look at window edges, late decisions,
 * statistics and arbitrary bytes. ConvertFile does the open and read loop where only the outcome
 * counts. Tests that need Detect, HasRead or a statistics record drive the converter themselves
 * and set its options before the first Read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>

#include "tests/tozuri/convert_helper.h"
#include "tozuri/converter.h"
#include "tozuri/detector.h"

namespace {

using tozuri::kAscii;
using tozuri::kBinary;
using tozuri::kEuc;
using tozuri::kJis;
using tozuri::kSjis;
using tozuri::kUtf8;
using tozuri::LineEnd;
using tozuri::Options;
using tozuri_test::ConvertFile;
using tozuri_test::Repeat;

// The name becomes part of the GoogleTest name, so it must be unique and made of letters, digits
// or underscores. The defaults leave line ends as they are, use 'B' in both JIS escape sequences
// and switch the gaiji table off.
struct ConversionCase {
  const char* name;
  std::string input;
  int inputCode;  // forced, or 0 to detect
  int outputCode;
  std::string expected;
  int expectedCode;
  LineEnd lineEnd = LineEnd::kKeep;
  char kanjiIn = 'B';
  char kanjiOut = 'B';
  bool gaiji = false;
};

// These strings must stay above the tables that use them: objects at namespace scope in one source
// file are constructed from top to bottom, and the tables concatenate them while being built.
const std::string kSjisA = "\x82\xA0";     // あ
const std::string kEucA = "\xA4\xA2";      // あ
const std::string kEucAa = "\xB0\xA1";     // 亜
const std::string kSjisAa = "\x88\x9F";    // 亜
const std::string kUtf8A = "\xE3\x81\x82"; // あ

// JIS bytes are the EUC ones with the top bit cleared: B0 A1 becomes 30 21, written "0!", and the
// kana B1 becomes 31, written "1", between the shift bytes 0E and 0F. A well-formed character
// without a counterpart leaves two asterisks, as C3 A9 does for Shift_JIS, while a broken sequence
// leaves one: E3 followed by "a" gives "*a". JIS output that ends in kanji gets no closing escape.
const ConversionCase kConversions[] = {
    {"EmptyFile", "", 0, kSjis, "", kAscii},
    {"PureAscii", "hello\r\nworld\n", 0, kSjis, "hello\r\nworld\n", kAscii},
    {"SjisKanaToEuc", "\xB1", 0, kEuc, "\x8E\xB1", kSjis},
    {"SjisKanaToJisShiftsOutBeforeAscii", "\xB1" "a", 0, kJis, "\x0E" "1\x0F" "a", kSjis},
    {"SjisToJisKanjiInAtKanjiOutJ", kSjisA + "a", 0, kJis, "\x1B$@$\"\x1B(Ja", kSjis, LineEnd::kKeep, '@', 'J'},
    {"SjisToJisKanjiInKKanjiOutH", kSjisA + "a", 0, kJis, "\x1BK$\"\x1BHa", kSjis, LineEnd::kKeep, 'K', 'H'},
    {"SjisToJisKanaThenKanjiLeavesKanaFirst", "\xB1" + kSjisA, kSjis, kJis, "\x0E" "1\x0F\x1B$B$\"", kSjis},
    {"EucGaijiOnToSjis", "\x8F\xA2\xC3", kEuc, kSjis, "\xFA\x55", kEuc, LineEnd::kKeep, 'B', 'B', true},
    {"EucGaijiOffToSjis", "\x8F\xA2\xC3", kEuc, kSjis, "**", kEuc},
    {"EucGaijiOnToJisIsMarked", "\x8F\xA2\xC3", kEuc, kJis, "**", kEuc, LineEnd::kKeep, 'B', 'B', true},
    {"EucGaijiOnUnknownIsInvalid", "\x8F\xA1\xA1", kEuc, kSjis, "*", kEuc, LineEnd::kKeep, 'B', 'B', true},
    {"SjisGaijiOnToEuc", "\xFA\x55", kSjis, kEuc, "\x8F\xA2\xC3", kSjis, LineEnd::kKeep, 'B', 'B', true},
    {"SjisGaijiNotSignIsJisX0208", "\xFA\x54", kSjis, kEuc, "\xA2\xCC", kSjis, LineEnd::kKeep, 'B', 'B', true},
    {"SjisGaijiOffToEuc", "\xFA\x55", kSjis, kEuc, "**", kSjis},
    {"Utf8MarkIsDropped", "\xEF\xBB\xBF" + kUtf8A + "\n", 0, kSjis, kSjisA + "\n", kUtf8},
    {"Utf8Unmappable", "\xC3\xA9", kUtf8, kSjis, "**", kUtf8},
    {"Utf8LeadWithoutContinuation", "\xE3" "a", kUtf8, kSjis, "*a", kUtf8},
    {"JisToSjis", "\x1B$B$\"\x1B(Ba\n", 0, kSjis, kSjisA + "a\n", kJis},
    {"JisToEuc", "\x1B$B0!\x1B(B", 0, kEuc, kEucAa, kJis},
    {"JisShiftedKanaToSjis", "\x0E" "1\x0F" "a", kJis, kSjis, "\xB1" "a", kJis},
    {"JisToUtf8", "\x1B$B$\"\x1B(B", 0, kUtf8, kUtf8A, kJis},
    {"JisToJisRewritesSequences", "\x1B$@$\"\x1B(J", 0, kJis, "\x1B$B$\"", kJis},
    {"EucToJisWithKana", kEucAa + "\x8E\xB1" "a", kEuc, kJis, "\x1B$B0!\x1B(B\x0E" "1\x0F" "a", kEuc},
    {"EucToJisLineEndReturnsToAscii", kEucAa + "\n", kEuc, kJis, "\x1B$B0!\x1B(B\n", kEuc},
    {"EucToJisAddsNothingAtTheEnd", kEucAa, kEuc, kJis, "\x1B$B0!", kEuc},
    {"SjisToUtf8Kana", "\xB1", kSjis, kUtf8, "\xEF\xBD\xB1", kSjis},
    {"SjisInvalidByte", kSjisA + "\x01x", kSjis, kEuc, kEucA + "*x", kSjis},
    {"SjisLeadBeforeLineEndKeepsIt", kSjisA + "\x82\n", kSjis, kEuc, kEucA + "*\n", kSjis},
    {"EucDropsStrayBytes", "\x85" + kEucAa, kEuc, kSjis, kSjisAa, kEuc},
    {"TextInTheOutputCodePassesThrough", kEucAa + kEucAa, 0, kEuc, kEucAa + kEucAa, kEuc},
    {"LineEndsToLf", "a\r\nb\rc\nd", 0, kSjis, "a\nb\nc\nd", kAscii, LineEnd::kLf},
    {"LineEndsToCrLf", "a\r\nb\rc\nd", 0, kSjis, "a\r\nb\r\nc\r\nd", kAscii, LineEnd::kCrLf},
    {"LineEndsToCr", "a\r\nb\rc\nd", 0, kSjis, "a\rb\rc\rd", kAscii, LineEnd::kCr},
    {"LineEndsInConversion", kEucAa + "\r\n" + kEucAa + "\n", kEuc, kSjis, kSjisAa + "\r\n" + kSjisAa + "\r\n", kEuc,
     LineEnd::kCrLf},
};

// One text in every code: 亜, あ, ｱ, a and a line end. JIS has a canonical
// form only, so its input is what JIS output writes.
struct CodedText {
  int code;
  std::string bytes;
};
// The UTF-16 rows pass their length, 12 and 10 bytes, because they contain NUL bytes. The
// big-endian row has no mark, so its code has to be found from the zero high bytes of "a" and the
// line end.
const CodedText kEveryCode[] = {
    {kJis, "\x1B$B0!$\"\x1B(B\x0E" "1\x0F" "a\n"},
    {kEuc, "\xB0\xA1\xA4\xA2\x8E\xB1" "a\n"},
    {kSjis, "\x88\x9F\x82\xA0\xB1" "a\n"},
    {kUtf8, "\xE4\xBA\x9C\xE3\x81\x82\xEF\xBD\xB1" "a\n"},
    {tozuri::kUtf16Le, std::string("\xFF\xFE\x9C\x4E\x42\x30\x71\xFF" "a\0\n\0", 12)},
    {tozuri::kUtf16Be, std::string("\x4E\x9C\x30\x42\xFF\x71\0a\0\n", 10)},
};

// Pairs without a conversion of their own go through Shift_JIS; text
// already in the output code passes as it is.
TEST(TozuriEngine, EveryInputCodeReachesEveryOutputCode) {
  testing_support::TempTree tree;
  for (const CodedText& in : kEveryCode) {
    const std::string path = tree.Write("in" + std::to_string(in.code) + ".txt", in.bytes);
    for (const CodedText& out : kEveryCode) {
      // UTF-16 is exercised as an input only, which leaves four output codes for each of the six
      // inputs.
      if (tozuri::IsUtf16(out.code)) continue;
      for (int block : {7, 64}) {
        auto result = ConvertFile(path, tozuri_test::OutputTo(out.code), block);
        EXPECT_EQ(result.text, out.bytes) << in.code << " to " << out.code << " in blocks of " << block;
        EXPECT_EQ(result.code, in.code) << in.code << " to " << out.code;
      }
    }
  }
}

// UTF-16 from its mark or, without one, from the NUL bytes of its ASCII
// characters; 8-bit text and binary data holding NUL bytes stay what they are.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  // The low byte comes first, so U+3042 gives 42 30. No mark is written; callers put FF FE in
  // front where a case wants one. A character beyond U+FFFF arrives as two units and gives four
  // bytes.
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}
std::string Utf16Be(std::u16string_view text) {
  std::string bytes;
  // The high byte comes first here, so U+3042 gives 30 42.
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

TEST(TozuriEngine, Utf16IsToldByItsMarkOrItsNulBytes) {
  // Paragraphs that open with an ideographic space (00 30 in little-endian
  // order) and hold 一 (00 4E) put NUL bytes in both halves of the units.
  const std::u16string novel = u"\u3000\u4E00\u65E5\u3042\u30A2\uFF71\r\n\u3000\u6700\u5F8C\u3002\n";
  const std::string novelSjis = "\x81\x40\x88\xEA\x93\xFA\x82\xA0\x83\x41\xB1\r\n\x81\x40\x8D\xC5\x8C\xE3\x81\x42\n";
  const std::string sjisWithNul = "abc" + kSjisA + std::string(1, '\0') + "d" + kSjisA + "\n";
  // Five name bytes and 507 NUL bytes fill one 512-byte tar block before the first character that
  // isn't ASCII. So many NUL bytes must not make the file UTF-16.
  const std::string tarHeader = "a.txt" + std::string(507, '\0') + kSjisA + "\n";
  const struct {
    const char* name;
    std::string input;
    int code;
    std::string sjis;
  } cases[] = {
      {"little-endian with a mark", "\xFF\xFE" + Utf16Le(novel), tozuri::kUtf16Le, novelSjis},
      {"big-endian with a mark", "\xFE\xFF" + Utf16Be(novel), tozuri::kUtf16Be, novelSjis},
      {"little-endian Japanese", Utf16Le(novel), tozuri::kUtf16Le, novelSjis},
      {"big-endian Japanese", Utf16Be(novel), tozuri::kUtf16Be, novelSjis},
      {"little-endian ASCII", Utf16Le(u"plain text\n"), tozuri::kUtf16Le, "plain text\n"},
      {"big-endian ASCII", Utf16Be(u"plain text\n"), tozuri::kUtf16Be, "plain text\n"},
      {"a pair of surrogates", Utf16Le(u"a\U0001F600b\n"), tozuri::kUtf16Le, "a**b\n"},
      {"a mark alone", "\xFF\xFE", tozuri::kUtf16Le, ""},
      {"Shift_JIS with a NUL byte", sjisWithNul, kSjis, sjisWithNul},
      {"a tar header before text", tarHeader, kSjis, tarHeader},
      {"a program", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x3E\0", 20), kAscii,
       std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x3E\0", 20)},
  };
  testing_support::TempTree tree;
  for (const auto& c : cases) {
    const std::string path = tree.Write("in.txt", c.input);
    tozuri::CTozuri converter;
    ASSERT_TRUE(converter.Open(path));
    EXPECT_EQ(converter.Detect(nullptr), c.code) << c.name;
    // Each size starts a new converter, so the code is decided again from small windows and has to
    // agree with what Detect said. The odd sizes cut through two-byte units and line ends.
    for (int block : {6, 7, 13, 65536}) {
      auto result = ConvertFile(path, tozuri_test::OutputTo(kSjis), block);
      EXPECT_EQ(result.code, c.code) << c.name;
      EXPECT_EQ(result.text, c.sjis) << c.name << " in blocks of " << block;
    }
  }
}

// A line end and a surrogate pair split by the window's edge, and line ends
// rewritten, come out the same whatever the block size.
TEST(TozuriEngine, Utf16ThroughEveryBlockSize) {
  testing_support::TempTree tree;
  std::u16string text;
  // Rounds 0, 5, 10 and so on end in a lone CR, 60 in all, and the other 240 end in CR LF. With
  // line ends set to LF each round leaves exactly one LF, which gives the 300 counted below.
  for (int i = 0; i < 300; ++i) text += i % 5 ? u"\u4E9C\U0001F600x\r\n" : u"ab\r";
  const std::string path = tree.Write("in.txt", "\xFE\xFF" + Utf16Be(text));
  for (int out : {kSjis, kJis, kEuc, kUtf8}) {
    Options options = tozuri_test::OutputTo(out);
    options.lineEnd = LineEnd::kLf;
    // The input is 3242 bytes long, so one block of 65536 takes all of it. This result has no
    // window edge in it and serves as the reference for the small blocks.
    const std::string whole = ConvertFile(path, options, 1 << 16).text;
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 300) << out;
    // A CR left over here would mean that a CR LF pair was not rewritten as a unit.
    EXPECT_EQ(whole.find('\r'), std::string::npos) << out;
    for (int block : {6, 7, 8, 13, 64, 1000}) EXPECT_EQ(ConvertFile(path, options, block).text, whole) << block;
  }
}

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, GivesExpectedBytesAndCode) {
  const ConversionCase& c = GetParam();
  testing_support::TempTree tree;
  // OutputTo takes the output code first, while a table row lists the input code first.
  Options options = tozuri_test::OutputTo(c.outputCode, c.inputCode);
  options.lineEnd = c.lineEnd;
  options.kanjiIn = c.kanjiIn;
  options.kanjiOut = c.kanjiOut;
  options.gaiji = c.gaiji;
  auto result = ConvertFile(tree.Write("in.txt", c.input), options);
  EXPECT_EQ(result.text, c.expected);
  EXPECT_EQ(result.code, c.expectedCode);
}

INSTANTIATE_TEST_SUITE_P(Tozuri, Conversion, testing::ValuesIn(kConversions),
                         [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

struct DetectionCase {
  const char* name;
  std::string input;
  int expectedCode;
};

// The rows come in pairs around a limit. A kEucAa scores 2 for EUC, so 130 of them bring 260
// points and settle the code before the Shift_JIS part, while 100 bring only 200 and the later
// text wins. Likewise 51 leading Shift_JIS characters hold against 200 EUC ones and 50 do not.
// Eleven invalid bytes make a file of 40 bytes binary, at 27.5 percent, but not one of 100. C2 BC
// alone would be valid UTF-8, but the B0 A1 after it is not.
const DetectionCase kDetections[] = {
    {"EqualScoresGoToSjis", "\xE0\xA1\n", kSjis},
    {"LargerScoreAtTheEnd", kEucAa + kEucAa, kEuc},
    {"ThresholdDecidesMidWindow", Repeat(kEucAa, 130) + Repeat(kSjisA, 1000), kEuc},
    {"ThresholdNotReachedFirst", Repeat(kEucAa, 100) + Repeat(kSjisA, 1000), kSjis},
    {"HundredTimesTheOthersDecides", Repeat(kSjisA, 51) + Repeat(kEucAa, 200), kSjis},
    {"HundredTimesNotExceeded", Repeat(kSjisA, 50) + Repeat(kEucAa, 200), kEuc},
    {"JisEscapeDecidesAtOnce", "a\x1B$B" + Repeat("$\"", 10) + "\x1B(B" + Repeat(kEucAa, 200), kJis},
    {"Utf8Text", Repeat(kUtf8A, 20), kUtf8},
    {"AsciiWithUnknownEscape", "a\x1B[1mb\n", kAscii},
    {"AsciiStartLongerThanABlock", std::string(70000, 'a') + Repeat(kEucAa, 4), kEuc},
    {"Utf8AfterALongAsciiStart", std::string(70000, '#') + "\n" + Repeat(kUtf8A, 4), kUtf8},
    {"ElevenInvalidIn40BytesIsBinary", "abc" + std::string(11, '\x01') + std::string(25, 'x') + "\n", kBinary},
    {"ElevenInvalidIn100BytesIsNot", "abc" + std::string(11, '\x01') + std::string(85, 'x') + "\n", kAscii},
    // Valid UTF-8 throughout with multi-byte sequences is UTF-8, though
    // Latin letters score for EUC-JP as much.
    {"Utf8WithLatinLettersOnly", "Copyright: 2007 Rapha\xC3\xABl Hertzog\n Torbj\xC3\xB6rn Andersson\n", kUtf8},
    {"Utf8LatinLetterAfterALongAsciiStart", std::string(70000, '#') + "\nRapha\xC3\xABl\n", kUtf8},
    {"Utf8ManyLatinLetters", Repeat("\xC3\xA9t\xC3\xA9 ", 400), kUtf8},
    {"Utf8BeyondTheBasicPlane", "smile \xF0\x9F\x98\x80\n", kUtf8},
    {"Utf8OverlongIsNotUtf8", "\xC0\xAF\xC0\xAF\n", kEuc},
    {"Latin1IsNotUtf8", "Rapha\xEBl \xE9t\xE9\n", kSjis},
    {"EucKanjiThatLookLikeUtf8", "\xC2\xBC\xC2\xBC" + Repeat(kEucAa, 3), kEuc},
};

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, CheckFindsTheCode) {
  const DetectionCase& c = GetParam();
  testing_support::TempTree tree;
  tozuri::CTozuri converter;
  ASSERT_TRUE(converter.Open(tree.Write("in.txt", c.input)));
  // Detect works on this converter only. The ConvertFile call below opens the same file anew, so
  // both ways of deciding start from the first byte.
  EXPECT_EQ(converter.Detect(nullptr), c.expectedCode);
  // A conversion read decides the same way.
  EXPECT_EQ(ConvertFile(tree.Path("in.txt"), tozuri_test::OutputTo(kSjis)).code, c.expectedCode);
}

INSTANTIATE_TEST_SUITE_P(Tozuri, Detection, testing::ValuesIn(kDetections),
                         [](const testing::TestParamInfo<DetectionCase>& info) { return info.param.name; });

TEST(TozuriEngine, EmptyFileFirstReadReturnsZero) {
  testing_support::TempTree tree;
  tozuri::CTozuri converter;
  ASSERT_TRUE(converter.Open(tree.Write("empty.txt", "")));
  // The end is known only once a read has met it, even for an empty file. A loop on IsEOF
  // therefore enters once and must also stop when Read returns 0, as ConvertFile does.
  EXPECT_FALSE(converter.IsEOF());
  uint8_t block[64];
  EXPECT_EQ(converter.Read(block, sizeof block, nullptr), 0);
  EXPECT_EQ(converter.InputCode(), kAscii);
  EXPECT_TRUE(converter.IsEOF());
}

// A long ASCII start fills whole blocks; detection goes on after them, and a
// pair without conversion passes the rest through without repeating the start.
TEST(TozuriEngine, NonAsciiAfterTheFirstBlockIsStillDetected) {
  testing_support::TempTree tree;
  // The kanji start at offset 70, beyond the first 64-byte block, so that block looks like plain
  // ASCII. In the second text they start at offset 50 and fall inside it.
  const std::string late = Repeat("a", 70) + kEucAa + "\n";
  auto result = ConvertFile(tree.Write("late.txt", late), tozuri_test::OutputTo(kSjis), 64);
  EXPECT_EQ(result.text, Repeat("a", 70) + kSjisAa + "\n");
  EXPECT_EQ(result.code, kEuc);
  ASSERT_FALSE(result.readSizes.empty());
  // Read holds back five bytes of the block here: 59 of the 70 letters are delivered although 64
  // would fit.
  EXPECT_EQ(result.readSizes[0], 64 - 5);

  const std::string early = Repeat("a", 50) + kEucAa + "\n";
  result = ConvertFile(tree.Write("early.txt", early), tozuri_test::OutputTo(kSjis), 64);
  EXPECT_EQ(result.text, Repeat("a", 50) + kSjisAa + "\n");
  EXPECT_EQ(result.code, kEuc);

  const std::string sjis = Repeat("a\n", 100) + Repeat(kSjisA, 3) + "\n";
  // Despite the variable's name the line ends asked for are CR LF. Input and output code are the
  // same in this case, yet the 101 line ends still have to be rewritten, so the text can't simply
  // be copied once the code is known.
  Options lf = tozuri_test::OutputTo(kSjis);
  lf.lineEnd = LineEnd::kCrLf;
  for (int block : {64, 65536}) {
    result = ConvertFile(tree.Write("sjis.txt", sjis), tozuri_test::OutputTo(kSjis), block);
    EXPECT_EQ(result.text, sjis) << block;
    EXPECT_EQ(result.code, kSjis) << block;
    result = ConvertFile(tree.Path("sjis.txt"), lf, block);
    EXPECT_EQ(result.text, Repeat("a\r\n", 100) + Repeat(kSjisA, 3) + "\r\n") << block;
  }
}

// The case met in practice: Shift_JIS after 64 KB of ASCII, to EUC.
TEST(TozuriEngine, ShiftJisAfterALongAsciiStartIsConverted) {
  testing_support::TempTree tree;
  // The '#' characters fill ConvertFile's default block of 65536 bytes exactly, which puts the
  // line end and the kanji into the next one.
  const std::string path = tree.Write("in.txt", std::string(65536, '#') + "\n" + kSjisAa + "\n");
  auto result = ConvertFile(path, tozuri_test::OutputTo(kEuc));
  EXPECT_EQ(result.code, kSjis);
  EXPECT_EQ(result.text, std::string(65536, '#') + "\n" + kEucAa + "\n");
  tozuri::CTozuri converter;
  ASSERT_TRUE(converter.Open(path));
  EXPECT_EQ(converter.Detect(nullptr), kSjis);
}

// With a statistics record, a missing conversion (text already in the
// output code) is reported only while nothing was delivered; after a
// delivered start the rest passes through.
TEST(TozuriEngine, StatisticsAfterADeliveredStartKeepTheStreamWhole) {
  testing_support::TempTree tree;
  const std::string text = Repeat("a", 70) + kEucAa + kEucAa;
  tozuri::CTozuri converter;
  converter.options().outputCode = kEuc;
  ASSERT_TRUE(converter.Open(tree.Write("in.txt", text)));
  uint8_t block[64];
  int32_t stats[4] = {};
  std::string delivered;
  // The loop takes 0 as the end. Were the missing conversion reported after part of the text had
  // been handed out, the loop would stop there and the remainder would be lost.
  for (int n; (n = converter.Read(block, sizeof block, stats)) > 0;)
    delivered.append(reinterpret_cast<char*>(block), static_cast<size_t>(n));
  EXPECT_EQ(delivered, text);
  EXPECT_EQ(converter.InputCode(), kEuc);
}

TEST(TozuriEngine, WindowGrowsWhileUndecided) {
  testing_support::TempTree tree;
  // 129 characters are needed to pass the threshold: many blocks of 32 bytes.
  const std::string text = "ab" + Repeat(kEucAa, 200) + "\n";
  // A 32-byte block holds at most 16 of these two-byte characters, so no single block can decide.
  // The expected text has "ab" once, which shows that the long wait neither loses nor repeats the
  // start.
  auto result = ConvertFile(tree.Write("in.txt", text), tozuri_test::OutputTo(kSjis), 32);
  EXPECT_EQ(result.code, kEuc);
  EXPECT_EQ(result.text, "ab" + Repeat(kSjisAa, 200) + "\n");
}

// Sparse non-ASCII bytes in a huge file: the undecided part held in memory is
// bounded; past the bound the best score decides and conversion restarts.
TEST(TozuriEngine, UndecidedInputIsBounded) {
  testing_support::TempTree tree;
  // The tail is 17 MiB of plain letters between two kanji. The first kanji alone has to settle the
  // code, and the last one must still be converted after the restart.
  const std::string tail(17 << 20, 'x');
  const std::string path = tree.Write("huge.txt", "a" + kEucAa + tail + kEucAa);
  auto result = ConvertFile(path, tozuri_test::OutputTo(kSjis));
  EXPECT_EQ(result.code, kEuc);
  // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would print both 17 MiB strings on
  // a failure.
  EXPECT_TRUE(result.text == "a" + kSjisAa + tail + kSjisAa);
}

TEST(TozuriEngine, BinaryFileIsDeliveredUnchanged) {
  testing_support::TempTree tree;
  const std::string binary = "abc" + std::string(11, '\x01') + std::string(25, 'x') + "\n";
  Options options = tozuri_test::OutputTo(kSjis);
  // Line ends are asked for as CR LF to show that the setting is ignored for binary data: the
  // closing LF must stay a single byte.
  options.lineEnd = LineEnd::kCrLf;
  auto result = ConvertFile(tree.Write("bin", binary), options);
  EXPECT_EQ(result.code, kBinary);
  EXPECT_EQ(result.text, binary);
}

TEST(TozuriEngine, StatisticsRecordReportsTheOutcome) {
  testing_support::TempTree tree;
  uint8_t block[256];
  // The record starts out filled with 7, so a first element that Read leaves unwritten can't pass
  // for a zero.
  int32_t stats[4] = {7, 7, 7, 7};
  // With a record, binary data and a missing conversion return 0 bytes and give the reason in
  // stats[0]. Without one the same binary bytes are delivered unchanged, as the test above shows.
  struct {
    std::string input;
    int outputCode;
    int expectedRead;
    int32_t expectedFirst;
  } cases[] = {
      {"abc" + std::string(11, '\x01') + std::string(25, 'x') + "\n", kSjis, 0, tozuri::kReadBinary},
      {kEucAa + kEucAa, kEuc, 0, tozuri::kReadNoConversion},
      {kEucAa + kEucAa, kSjis, 4, tozuri::kReadEndedNormally},
      {"plain", kSjis, 5, 0},
  };
  for (const auto& c : cases) {
    tozuri::CTozuri converter;
    converter.options().outputCode = c.outputCode;
    ASSERT_TRUE(converter.Open(tree.Write("in.txt", c.input)));
    EXPECT_EQ(converter.Read(block, sizeof block, stats), c.expectedRead) << c.input;
    EXPECT_EQ(stats[0], c.expectedFirst) << c.input;
  }
}

TEST(TozuriEngine, CheckModeReturnsScoresAndPercentages) {
  testing_support::TempTree tree;
  tozuri::CTozuri converter;
  converter.options().mode = tozuri::Mode::kCheck;
  ASSERT_TRUE(converter.Open(tree.Write("in.txt", kEucAa + kEucAa)));
  uint8_t block[256];
  int32_t stats[4] = {};
  converter.Read(block, sizeof block, stats);
  EXPECT_EQ(converter.InputCode(), kEuc);
  // The scores stand in the order JIS, EUC, Shift_JIS, UTF-8. Two kanji give EUC 4 points, and the
  // same four bytes earn Shift_JIS 2.
  EXPECT_EQ(std::vector<int32_t>(stats, stats + 4), (std::vector<int32_t>{0, 4, 2, 0}));
  int32_t percent[4] = {};
  tozuri::ScoresToPercent(stats, percent);
  // The percentages are no shares of a total and need not add up to 100: scores of 4 and 2 become
  // 100 and 50.
  EXPECT_EQ(std::vector<int32_t>(percent, percent + 4), (std::vector<int32_t>{0, 100, 50, 0}));
}

TEST(TozuriEngine, DetectBeforeReadingLeavesTheStreamWhole) {
  testing_support::TempTree tree;
  tozuri::CTozuri converter;
  converter.options().outputCode = kSjis;
  ASSERT_TRUE(converter.Open(tree.Write("in.txt", "x" + kEucAa + "\n")));
  int32_t percent[4] = {};
  EXPECT_EQ(converter.Detect(percent), kEuc);
  // Detect looks ahead in the file, but that doesn't count as reading. The Read that follows must
  // still begin with the "x" at the very start.
  EXPECT_FALSE(converter.HasRead());
  uint8_t block[256];
  int n = converter.Read(block, sizeof block, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), n), "x" + kSjisAa + "\n");
  EXPECT_TRUE(converter.IsEOF());
}

TEST(TozuriEngine, BlockSizeDoesNotChangeTheResult) {
  testing_support::TempTree tree;
  std::string text;
  // Each round goes from kanji to kana to ASCII, which makes JIS output grow the most: the five
  // bytes of a round ending in "x" become 12, with two escape sequences and two shift bytes. Small
  // blocks thus fill up at many different points of a round.
  for (int i = 0; i < 300; ++i) text += kEucAa + "\x8E\xB1" + (i % 7 ? "x" : "\r\n");
  const std::string path = tree.Write("in.txt", text);
  for (int out : {kSjis, kJis}) {
    Options options = tozuri_test::OutputTo(out, kEuc);
    options.lineEnd = LineEnd::kLf;
    const std::string whole = ConvertFile(path, options, 1 << 16).text;
    for (int block : {7, 8, 13, 64, 1000}) EXPECT_EQ(ConvertFile(path, options, block).text, whole) << block;
  }
}

// Hostile input: every pair over random bytes in small blocks must end, stay
// within the destination and never read out of bounds (the sanitizer build
// checks the latter).
TEST(TozuriEngine, RandomBytesThroughEveryPair) {
  testing_support::TempTree tree;
  // The fixed seed yields the same 5000 bytes in each run, so a failure can be repeated.
  std::mt19937 random(6);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string path = tree.Write("noise.bin", noise);
  // The loops count through the code constants, so these must stay consecutive numbers. kAscii as
  // the input code means that the converter detects the code itself.
  for (int in = kAscii; in <= tozuri::kUtf16Be; ++in) {
    for (int out = kAscii; out <= kUtf8; ++out) {
      for (int block : {6, 7, 11, 4096}) {
        Options options = tozuri_test::OutputTo(out, in);
        options.gaiji = true;
        options.lineEnd = LineEnd::kCrLf;
        auto result = ConvertFile(path, options, block);
        for (int n : result.readSizes) EXPECT_LE(n, block);
        // The limit of six output bytes for each input byte, 30000 here, catches a converter that
        // delivers the same part repeatedly.
        EXPECT_LE(result.text.size(), noise.size() * 6);
      }
    }
  }
}

}  // namespace
