/*
 * Checks the way from a raw mail or web archive to Shift_JIS text. The codec tests cover Base64,
 * quoted-printable and encoded header words by themselves; the decoder tests run whole messages
 * through CMimeDecoder. Decode comes in two forms, one that gives a single string and one that
 * gives pieces flagged as markup or plain text, and both report whether the input was MIME at all.
 * IsMail is the stricter question of whether the text starts with a real header block.
 */
#include "voranaocx/text/mime_decoder.h"

#include <gtest/gtest.h>

#include "tests/voranaocx/encodings.h"
#include "voranaocx/text/code_conversion.h"
#include "voranaocx/text/mime_codecs.h"

namespace voranaocx {
namespace {
using voranaocx_test::Encode;
using voranaocx_test::Sjis;

std::string Decoded(std::string_view text) {
  std::string out;
  // The check does not stop the test, so after a failure the comparison still shows what was
  // produced.
  EXPECT_TRUE(CMimeDecoder::Decode(text, out));
  return out;
}

TEST(MimeCodecsTest, Base64IgnoresLineEnds) {
  std::string out;
  DecodeBase64("SGVs\r\nbG8=", out);
  EXPECT_EQ(out, "Hello");
}

TEST(MimeCodecsTest, QuotedPrintable) {
  std::string out;
  // The encoded CR is dropped and the encoded LF stays a bare "\n", while a real line end in the
  // input becomes CR LF. The "=" at a line's end joins it to the next, and "=zz" is no valid
  // escape, so it stays.
  DecodeQuotedPrintable("a=3Db=0D=0A=\r\nc\nd=zz", out);
  EXPECT_EQ(out, "a=b\nc\r\nd=zz");
}

// The blank between two neighbouring encoded words is dropped, which joins 日本 and 語, but a blank
// next to ordinary text stays. plainCode is the code of the text outside the words, and an unknown
// charset is detected from the bytes. Broken words are kept as written.
TEST(MimeCodecsTest, HeaderEncodedWordsComeOutInShiftJis) {
  struct Case {
    std::string in, expected;
    TextCode plainCode = TextCode::kSjis;
  } cases[] = {
      {"Subject: =?US-ASCII?Q?a_b=3F?=", "Subject: a b?"},
      {"Subject: =?utf-8?B?5pel5pys?= =?utf-8?B?6Kqe?= end", Sjis("Subject: 日本語 end")},
      {"Subject: =?ISO-2022-JP?B?GyRCRnxLXBsoQg==?=", Sjis("Subject: 日本")},
      {"Subject: =?EUC-JP?Q?=C6=FC?=", Sjis("Subject: 日")},
      {"Subject: =?x-unknown?B?5pel5pys?=", Sjis("Subject: 日本")},  // detected
      {"Subject: " + Encode("ISO-2022-JP", "生の") + " =?utf-8?B?6Kqe?=", Sjis("Subject: 生の 語"), TextCode::kJis},
      {"Subject: x =?broken", "Subject: x =?broken"},
      {"To: =?iso-8859-1?X?abc?=", "To: =?iso-8859-1?X?abc?="},
  };
  for (const Case& c : cases) {
    std::string out;
    DecodeHeaderLine(c.in, c.plainCode, out);
    EXPECT_EQ(out, c.expected) << c.in;
  }
}

TEST(MimeDecoderTest, NotMimeProducesNothing) {
  std::string out;
  EXPECT_FALSE(CMimeDecoder::Decode("From: a\r\n\r\nbody\r\n", out));
  // A version line behind 4000 other bytes does not count, and a refused text leaves the output
  // empty.
  EXPECT_FALSE(CMimeDecoder::Decode(std::string(4000, 'x') + "MIME-Version: 1.0", out));
  EXPECT_TRUE(out.empty());
}

// Each piece comes out in Shift_JIS from its own charset, so a UTF-8 subject
// over an ISO-2022-JP body (or the other way round) reads right throughout.
TEST(MimeDecoderTest, SubjectAndBodyInDifferentCharsets) {
  const std::string mail = "MIME-Version: 1.0\r\nSubject: =?utf-8?B?5Lu25ZCN?=\r\n"
                           "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n" +
                           Encode("ISO-2022-JP", "本文です") + "\r\n";
  // The Content-Type line still names the old charset although the body is now Shift_JIS, so the
  // decoded text must not be converted again by that line.
  EXPECT_EQ(Decoded(mail), Sjis("MIME-Version: 1.0\r\nSubject: 件名\r\n"
                                "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n本文です\r\n"));
  const std::string reversed = "MIME-Version: 1.0\r\nSubject: =?ISO-2022-JP?B?GyRCN29MPhsoQg==?=\r\n"
                               "Content-Type: text/plain; charset=utf-8\r\n\r\n本文です\r\n";
  EXPECT_EQ(Decoded(reversed), Sjis("MIME-Version: 1.0\r\nSubject: 件名\r\n"
                                    "Content-Type: text/plain; charset=utf-8\r\n\r\n本文です\r\n"));
}

// A web archive: the HTML part is markup of its own; headers, preamble and
// delimiters are plain text, whatever angle brackets they hold.
TEST(MimeDecoderTest, HtmlPartsAreMarkupTheRestIsText) {
  // The delimiter and the headers of the HTML part end the first text piece, and the next
  // delimiter opens the third. The meta tag keeps its utf-8 although the markup is now Shift_JIS,
  // so whoever reads the piece must not go by it. The closing "--B--" comes out as "--B".
  const std::string archive =
      "From: <Saved by a web browser>\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/related; boundary=\"B\"\r\n\r\npreamble\r\n"
      "--B\r\nContent-Type: text/html\r\n\r\n<meta charset=\"utf-8\"><p>頁</p>\r\n"
      "--B\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n<b>note</b>\r\n--B--\r\n";
  std::vector<MimeText> parts;
  ASSERT_TRUE(CMimeDecoder::Decode(archive, parts));
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_FALSE(parts[0].markup);
  EXPECT_EQ(parts[0].text,
            "From: <Saved by a web browser>\r\nMIME-Version: 1.0\r\n"
            "Content-Type: multipart/related; boundary=\"B\"\r\n\r\npreamble\r\n"
            "--B\r\nContent-Type: text/html\r\n\r\n");
  EXPECT_TRUE(parts[1].markup);
  EXPECT_EQ(parts[1].text, "<meta charset=\"utf-8\"><p>" + Sjis("頁") + "</p>\r\n");
  EXPECT_FALSE(parts[2].markup);
  EXPECT_EQ(parts[2].text, "--B\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n<b>note</b>\r\n--B\r\n");
}

TEST(MimeDecoderTest, IsMailOnlyForAHeaderBlockWithMimeVersion) {
  // An empty first line and folded header lines are allowed. A line that is no header, such as "#
  // licence", ends the header block, and the version line must stand inside it, not in the body.
  const struct {
    std::string text;
    bool mail;
  } cases[] = {
      {"From: a@example.com\r\nMIME-Version: 1.0\r\n\r\nbody\r\n", true},
      {"\r\nReceived: from x\r\n\tby y\r\nMIME-Version: 1.0\nSubject: s\n\nbody\n", true},
      {"From: a@example.com\r\nSubject: s\r\n\r\nMIME-Version: 1.0 in the body\r\n", false},
      {"Notes on MIME-Version: 1.0 headers\r\n", false},
      {"# licence\r\nMIME-Version: 1.0\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CMimeDecoder::IsMail(c.text), c.mail) << c.text;
}

TEST(MimeDecoderTest, MultipartTextPartsDecodedAttachmentGivesHeaders) {
  // The first two parts differ in charset and transfer encoding, yet come out in one code. An
  // attachment gives just its headers, even when its type is text/plain, so "secret" must not
  // appear. The soft line break after "</p>" joins it to the "!".
  std::string mail =
      "\r\nMIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed;\r\n"
      "\tboundary=\"XYZ\"\r\n"
      "\r\n"
      "--XYZ\r\n"
      "Content-Type: text/plain; charset=iso-2022-jp\r\n"
      "\r\n" +
      Encode("ISO-2022-JP", "本文") +
      "\r\n"
      "--XYZ\r\n"
      "Content-Type: text/html; charset=euc-jp\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n"
      "\r\n"
      "<p>=C6=FC</p>=\r\n!\r\n"
      "--XYZ\r\n"
      "Content-Type: application/octet-stream\r\n"
      "Content-Disposition: attachment; filename=\"a.bin\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "AAECAwQ=\r\n"
      "--XYZ\r\n"
      "Content-Type: text/plain\r\n"
      "Content-Disposition: attachment; filename=notes.txt\r\n"
      "\r\n"
      "secret\r\n"
      "--XYZ--\r\n";
  std::string expected =
      "MIME-Version: 1.0\r\n"
      "Content-Type: multipart/mixed;\r\n"
      "\tboundary=\"XYZ\"\r\n"
      "\r\n"
      "--XYZ\r\n"
      "Content-Type: text/plain; charset=iso-2022-jp\r\n"
      "\r\n" +
      Sjis("本文") +
      "\r\n"
      "--XYZ\r\n"
      "Content-Type: text/html; charset=euc-jp\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n"
      "\r\n"
      "<p>" + Sjis("日") + "</p>!\r\n"
      "--XYZ\r\n"
      "Content-Type: application/octet-stream\r\n"
      "Content-Disposition: attachment; filename=\"a.bin\"\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n"
      "--XYZ\r\n"
      "Content-Type: text/plain\r\n"
      "Content-Disposition: attachment; filename=notes.txt\r\n"
      "\r\n"
      "--XYZ\r\n";
  EXPECT_EQ(Decoded(mail), expected);
}

TEST(MimeDecoderTest, Base64TextBodyGetsCrLf) {
  std::string mail =
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=utf-8\n"
      "Content-Transfer-Encoding: base64\n"
      "\n"
      "5pel5pysCuiqng==\n";  // "日本\n語"
  std::string out = Decoded(mail);
  // The decoded body holds a bare LF, which has to become CR LF like the line ends of the headers.
  // Searching from the empty line before the body leaves the headers out of the comparison.
  EXPECT_NE(out.find(Sjis("\r\n\r\n日本\r\n語")), std::string::npos);
}

TEST(MimeDecoderTest, DeepNestingEnds) {
  std::string mail = "MIME-Version: 1.0\n";
  // Each level names the same boundary, so 50 multiparts nest inside each other. The decoder must
  // come to an end without losing the text at the bottom.
  for (int i = 0; i < 50; ++i) mail += "Content-Type: multipart/mixed; boundary=b\n\n--b\n";
  mail += "Content-Type: text/plain\n\nend\n";
  std::string out = Decoded(mail);
  EXPECT_NE(out.find("end"), std::string::npos);
}

}  // namespace
}  // namespace voranaocx
