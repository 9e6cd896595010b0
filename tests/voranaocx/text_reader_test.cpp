/*
 * Checks that text in several encodings comes out as Shift_JIS with CR LF line ends. CTextReader
 * takes bytes through Convert or an open file through Read, finds the encoding unless one is
 * forced, and decodes mail headers and parts. NormaliseLineEnds changes a string in place and is
 * tested separately, because whether it changes anything depends on the first 2000 bytes.
 */
#include "voranaocx/text/text_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_tree.h"
#include "tests/voranaocx/encodings.h"
#include "voranaocx/text/line_ends.h"

namespace voranaocx {
namespace {
using voranaocx_test::Encode;
using voranaocx_test::Sjis;

const char* const kText = "一行目の文章\n二行目カタカナ\n";

// Empty options leave the encoding to detection. The UTF-16 cases carry a byte order mark, and the
// mark must not show up in the result.
TEST(TextReaderTest, EveryCodeComesOutAsSjisWithCrLf) {
  const std::string expected = Sjis("一行目の文章\r\n二行目カタカナ\r\n");
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"shift_jis", Sjis(kText)},
      {"iso-2022-jp", Encode("ISO-2022-JP", kText)},
      {"euc-jp", Encode("EUC-JP", kText)},
      {"utf-8", kText},
      {"utf-16le with mark", "\xFF\xFE" + Encode("UTF-16LE", kText)},
      {"utf-16be with mark", "\xFE\xFF" + Encode("UTF-16BE", kText)},
  };
  for (const Case& c : cases) EXPECT_EQ(CTextReader::Convert(c.bytes, {}), expected) << c.name;
}

TEST(TextReaderTest, ReadsAnOpenFileWhole) {
  testing_support::TempTree tree;
  platform::File file;
  ASSERT_TRUE(file.Open(tree.Write("a.txt", Encode("EUC-JP", kText))));
  char skip[3];
  // Moves the file position off zero; a reader that went on from here would lose the first three
  // bytes.
  file.Read(skip, 3);  // the reader starts from the beginning wherever the file stands
  EXPECT_EQ(CTextReader::Read(file, {}), Sjis("一行目の文章\r\n二行目カタカナ\r\n"));
}

TEST(TextReaderTest, ForcedCodeSkipsDetection) {
  CTextReader::Options options;
  // Read as Shift_JIS, the text needs no conversion, so its UTF-8 bytes come back unchanged.
  options.forcedCode = TextCode::kSjis;
  std::string utf8 = "日本";
  EXPECT_EQ(CTextReader::Convert(utf8, options), utf8);
}

TEST(TextReaderTest, MimeDecodingWhenAskedOrForASavedMail) {
  // The field stands on the first line, which is enough for decoding without the option. In the
  // notes below it comes second, so the encoded word stays as it is.
  const std::string mail = "MIME-Version: 1.0\nSubject: =?utf-8?B?5pel5pys?=\n\nbody\n";
  CTextReader::Options mime;
  mime.decodeMime = true;
  const std::string decoded = Sjis("MIME-Version: 1.0\r\nSubject: 日本\r\n\r\nbody\r\n");
  EXPECT_EQ(CTextReader::Convert(mail, mime), decoded);
  EXPECT_EQ(CTextReader::Convert(mail, {}), decoded);
  // A text that only mentions the field is no mail.
  const std::string notes = "notes\nMIME-Version: 1.0\nSubject: =?utf-8?B?5pel5pys?=\n";
  EXPECT_EQ(CTextReader::Convert(notes, {}), "notes\r\nMIME-Version: 1.0\r\nSubject: =?utf-8?B?5pel5pys?=\r\n");
}

// Each text part is read in its own charset: a UTF-8 part in Base64 and an
// ISO-2022-JP part in quoted-printable both come out whole.
TEST(TextReaderTest, MailPartsInDifferentCharsetsAreEachReadInTheirOwn) {
  platform::File file;
  // KELPRA_SOURCE must be set to the root of the source tree, since the path is built from it.
  ASSERT_TRUE(file.Open(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/mail/two_charsets.eml"));
  const std::string text = CTextReader::Read(file, {});
  for (const char* line : {"Subject: 二つの文字コード\r\n", "\r\n最初の部分は東京支店からの報告です。\r\n",
                           "\r\n二番目の部分は大阪支店からの連絡です。\r\n"})
    EXPECT_NE(text.find(Sjis(line)), std::string::npos) << line;
}

// A CR LF found early means the text is left alone, even its lone LFs: "a\r\nb\nc" stays as it is.
// If there is none, each lone CR or LF becomes CR LF and existing pairs stay single. A pair at
// 1997 counts, one after 2000 bytes does not, nor does one that ends a short text. A NUL ends the
// text.
TEST(LineEndsTest, TwoThousandByteRule) {
  struct Case {
    const char* name;
    std::string in, expected;
  } cases[] = {
      {"lf only", "a\nb\n", "a\r\nb\r\n"},
      {"lone cr", "a\rb", "a\r\nb"},
      {"mixed, crlf early", "a\r\nb\nc", "a\r\nb\nc"},
      {"crlf after 2000 bytes", std::string(2000, 'x') + "\nb\r\n", std::string(2000, 'x') + "\r\nb\r\n"},
      {"crlf at 1997", std::string(1997, 'x') + "\r\nb\n", std::string(1997, 'x') + "\r\nb\n"},
      {"crlf only at the end of a short text", "a\nb\r\n", "a\r\nb\r\n"},
      {"cut at nul", std::string("a\nb\0c\n", 6), "a\r\nb"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    NormaliseLineEnds(text);
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

// The widening is done in place when the text has room for it and into a new
// buffer otherwise; both give the same text, with and without CR bytes.
TEST(LineEndsTest, SameTextWithAndWithoutRoom) {
  // Fills the first 2000 bytes so that the CR LF in the case below comes too late to stop the
  // change. There "\r\r\n\n\r" is read as CR, CR LF, LF, CR and gives four line ends.
  const std::string past = std::string(2000, 'x');
  std::string bigLines;
  for (int i = 0; i < 100000; ++i) bigLines += "line of a text of several megabytes\n";
  struct Case {
    const char* name;
    std::string in, expected;
  } cases[] = {
      {"lf at the start and in a row", "\n\nab\n", "\r\n\r\nab\r\n"},
      {"no line end", "abc", "abc"},
      {"cr at the end", "ab\r", "ab\r\n"},
      {"crs and lfs past the probe", past + "\r\r\n\n\ra", past + "\r\n\r\n\r\n\r\na"},
      {"megabytes of lines", bigLines, [&] {
         std::string widened;
         for (int i = 0; i < 100000; ++i) widened += "line of a text of several megabytes\r\n";
         return widened;
       }()},
  };
  for (const Case& c : cases) {
    std::string tight(c.in.data(), c.in.size());
    // This is only a request, and a short string may keep spare room inside the object, so the
    // case of 3.6 million bytes is the one that really lacks room.
    tight.shrink_to_fit();
    NormaliseLineEnds(tight);
    EXPECT_EQ(tight, c.expected) << c.name << " without room";
    std::string roomy;
    // At worst every byte is a line end and doubles, so twice the size is enough. The room is
    // reserved before the text is assigned into it.
    roomy.reserve(c.in.size() * 2 + 16);
    roomy = c.in;
    NormaliseLineEnds(roomy);
    EXPECT_EQ(roomy, c.expected) << c.name << " with room";
  }
}

}  // namespace
}  // namespace voranaocx
