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
  DecodeQuotedPrintable("a=3Db=0D=0A=\r\nc\nd=zz", out);
  EXPECT_EQ(out, "a=b\nc\r\nd=zz");
}

TEST(MimeCodecsTest, HeaderEncodedWords) {
  struct Case {
    std::string in, expected;
  } cases[] = {
      {"Subject: =?US-ASCII?Q?a_b=3F?=", "Subject: a b?"},
      {"Subject: =?utf-8?B?5pel5pys?= =?utf-8?B?6Kqe?= end", "Subject: 日本語 end"},
      {"Subject: x =?broken", "Subject: x =?broken"},
      {"To: =?iso-8859-1?X?abc?=", "To: =?iso-8859-1?X?abc?="},
  };
  for (const Case& c : cases) {
    std::string out;
    DecodeHeaderLine(c.in, out);
    EXPECT_EQ(out, c.expected) << c.in;
  }
}

TEST(MimeDecoderTest, NotMimeProducesNothing) {
  std::string out;
  EXPECT_FALSE(CMimeDecoder::Decode("From: a\r\n\r\nbody\r\n", out));
  EXPECT_FALSE(CMimeDecoder::Decode(std::string(4000, 'x') + "MIME-Version: 1.0", out));
  EXPECT_TRUE(out.empty());
}

TEST(MimeDecoderTest, Base64Iso2022JpSubjectThenJisDetection) {
  std::string subject = Encode("ISO-2022-JP", "件名です");
  std::string encodedSubject;
  {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    unsigned acc = 0;
    int bits = 0;
    for (unsigned char c : subject) {
      acc = (acc << 8) | c;
      bits += 8;
      while (bits >= 6) encodedSubject += kAlphabet[(acc >> (bits -= 6)) & 63];
    }
    if (bits) encodedSubject += kAlphabet[(acc << (6 - bits)) & 63];
    while (encodedSubject.size() % 4) encodedSubject += '=';
  }
  std::string mail = "MIME-Version: 1.0\nSubject: =?ISO-2022-JP?B?" + encodedSubject +
                     "?=\nContent-Type: text/plain; charset=us-ascii\n\nhello\n";
  std::string out = Decoded(mail);
  EXPECT_EQ(out, "MIME-Version: 1.0\r\nSubject: " + subject +
                     "\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nhello\r\n");
  std::string sjis;
  JisToSjis(out, sjis);
  EXPECT_NE(sjis.find(Sjis("件名です")), std::string::npos);
}

TEST(MimeDecoderTest, MultipartTextPartsDecodedAttachmentGivesHeaders) {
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
  EXPECT_NE(out.find("\r\n\r\n日本\r\n語"), std::string::npos);
}

TEST(MimeDecoderTest, DeepNestingEnds) {
  std::string mail = "MIME-Version: 1.0\n";
  for (int i = 0; i < 50; ++i) mail += "Content-Type: multipart/mixed; boundary=b\n\n--b\n";
  mail += "Content-Type: text/plain\n\nend\n";
  std::string out = Decoded(mail);
  EXPECT_NE(out.find("end"), std::string::npos);
}

}  // namespace
}  // namespace voranaocx
