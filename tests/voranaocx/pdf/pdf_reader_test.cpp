#include <gtest/gtest.h>

#include "tests/voranaocx/pdf/pdf_fixture.h"

namespace {

using pdf_test::ConvertToUtf8;
using pdf_test::FixtureBytes;
using pdf_test::FixtureText;

// What LibreOffice wrote into japanese.pdf (from japanese.fodt), as pdftotext reads it.
const char* const kJapaneseLines[] = {"全文検索は日本語の文書を探します。", "Kelpra finds words in PDF files.",
                                      "カタカナとひらがな、漢字の混じった文。", "二頁目の本文です。東京都千代田区。",
                                      "Second page, 2026 edition."};

void ExpectJapaneseDocument(const std::string& text) {
  for (const char* line : kJapaneseLines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  const size_t first = text.find("\n--1/2--\n");
  const size_t second = text.find("\n--2/2--\n");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(text.find(kJapaneseLines[2]), first);
  EXPECT_GT(text.find(kJapaneseLines[3]), first);
  EXPECT_EQ(second + 9, text.size()) << "the text ends with the marker of page 2 of 2";
}

class ProducerFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProducerFixtureTest, GivesTheJapaneseTextOfBothPages) { ExpectJapaneseDocument(FixtureText(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Files, ProducerFixtureTest,
                         ::testing::Values("japanese.pdf", "object_streams.pdf", "linearized.pdf", "rc4_40.pdf",
                                           "rc4_128.pdf", "aes_128.pdf", "aes_object_streams.pdf", "aes_256.pdf"));

TEST(PdfReaderTest, LinesEndInCrLfAndMarkersInLf) {
  const std::string text = FixtureText("japanese.pdf");
  EXPECT_NE(text.find("全文検索は日本語の文書を探します。\r\nKelpra"), std::string::npos) << text;
}

TEST(PdfReaderTest, RefusesDocumentsItMayNotOrCannotOpen) {
  EXPECT_EQ(FixtureText("no_extract.pdf"), "encrypted.");
  EXPECT_EQ(FixtureText("user_password.pdf"), "encrypted.");
}

TEST(PdfReaderTest, WithoutTheRc4LibraryEncryptedDocumentsAreRefused) {
  voranaocx::pdf::CPdfReader::Options options;
  options.rc4Library = "/nonexistent/libcryptlib.so";
  for (const char* name : {"rc4_40.pdf", "rc4_128.pdf", "aes_128.pdf"})
    EXPECT_EQ(ConvertToUtf8(FixtureBytes(name), options), "encrypted.") << name;
  // Revision 6 needs no RC4.
  EXPECT_NE(ConvertToUtf8(FixtureBytes("aes_256.pdf"), options).find(kJapaneseLines[0]), std::string::npos);
}

TEST(PdfReaderTest, NewestSectionOfAnIncrementalUpdateWins) {
  const std::string text = FixtureText("incremental.pdf");
  EXPECT_NE(text.find("新しい本文"), std::string::npos) << text;
  EXPECT_EQ(text.find("古い本文"), std::string::npos) << text;
}

TEST(PdfReaderTest, SharedContentStreamIsExtractedOnce) {
  // Page 2 lists page 1's stream again, then its own.
  EXPECT_EQ(FixtureText("flate_two_pages.pdf"), "\r\nshared\n--1/2--\n\r\n二頁\n--2/2--\n");
}

TEST(PdfReaderTest, AFilterArrayOfOneNameIsDecoded) {
  EXPECT_EQ(FixtureText("filter_array.pdf"), "\r\n配列のフィルター\n--1/1--\n");
}

TEST(PdfReaderTest, TextInFormsIsFoundWhereThePageDrawsIt) {
  // The header form has a font and a nested form of its own and is drawn
  // twice; the second form has no resources and draws itself; an image is
  // drawn as well. pdftotext reads the same lines in the same order.
  EXPECT_EQ(FixtureText("forms.pdf"),
            "\r\n本文\r\n見出し\r\n内側\r\n見出し\r\n内側\r\n自己参照\r\n終わり\n--1/1--\n");
}

TEST(PdfReaderTest, MacBinaryHeaderIsSkipped) {
  const std::string text = ConvertToUtf8(std::string(128, '\0') + FixtureBytes("sjis_90ms.pdf"));
  EXPECT_NE(text.find("全文検索ABC"), std::string::npos) << text;
}

TEST(PdfReaderTest, NoPdfGivesNoText) {
  EXPECT_EQ(ConvertToUtf8("%PDF"), "");
  EXPECT_EQ(ConvertToUtf8("plain text, not a PDF at all"), "");
  EXPECT_EQ(ConvertToUtf8(std::string(128, 'x') + "%PDF-1.4 nothing else"), "");
}

struct EncodingCase {
  const char* file;
  const char* text;
};

class EncodingKindTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingKindTest, DecodesThroughTheFont) {
  const std::string text = FixtureText(GetParam().file);
  EXPECT_NE(text.find(GetParam().text), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, EncodingKindTest,
    ::testing::Values(EncodingCase{"identity_no_tounicode.pdf", "日本語テキスト"},
                      // CID 1 is a space, CIDs up to 95 are ASCII.
                      EncodingCase{"identity_no_tounicode.pdf", " AA "},
                      // A proportional quotation mark, the missing glyph (no text), a CID past the collection.
                      EncodingCase{"identity_no_tounicode.pdf", "\r\n’□\n"},
                      EncodingCase{"identity_tounicode.pdf", "全文検"},
                      EncodingCase{"identity_tounicode.pdf", "fi"},
                      EncodingCase{"sjis_90ms.pdf", "全文検索ABC"}, EncodingCase{"eucjp.pdf", "東京都"},
                      EncodingCase{"jis_h.pdf", "大阪府"}, EncodingCase{"add_rksj.pdf", "追加の文字"}, EncodingCase{"ucs2.pdf", "名古屋"},
                      EncodingCase{"type1_differences.pdf", "KelA Plain"},
                      // WinAnsi: an accented letter gives its base letter, the euro sign nothing.
                      EncodingCase{"winansi.pdf", "Cafe  \" fin"},
                      // Korean through Adobe-Korea1: the hanja come out, the hangul have no Shift_JIS form.
                      EncodingCase{"korean.pdf", "韓國"},
                      // TeX's fonts: a CFF and a Type 1 font with encodings of their own, a
                      // partial ToUnicode map, words a quarter em apart.
                      EncodingCase{"latin_fonts.pdf", "\\do{document} and class"},
                      // Embedded CMaps: codes of one and two bytes to CIDs, and one built on 90ms-RKSJ-H.
                      EncodingCase{"embedded_cmap.pdf", "AB日本語"}, EncodingCase{"embedded_usecmap.pdf", "外字なし"},
                      // One mapping a code itself and leaving the others to 90ms-RKSJ-H.
                      EncodingCase{"embedded_partial_cmap.pdf", "\r\n外字髙ありA\n"},
                      // One building on another embedded one, which builds on 90ms-RKSJ-H.
                      EncodingCase{"embedded_cmap_chain.pdf", "\r\n外字髙﨑あり\n"},
                      EncodingCase{"embedded_cmap_loop.pdf", "\r\n外字髙あり\n"},
                      // The 7-bit ISO-2022 CMaps of GB 2312, KS X 1001, CNS 11643 and JIS X 0212.
                      EncodingCase{"gb_h.pdf", "中文"}, EncodingCase{"ksc_h.pdf", "韓國"},
                      EncodingCase{"cns1_v.pdf", "臺灣"}, EncodingCase{"hojo_h.pdf", "鄧"},
                      // UTF-8 (a stray continuation byte and a cut sequence give the geta mark) and UTF-32.
                      EncodingCase{"utf8.pdf", "\r\n札幌〓A市〓\n"}, EncodingCase{"utf32.pdf", "仙台B市"},
                      // GBK, Big5 and UHC codes of the Chinese and Korean CMaps.
                      EncodingCase{"gbk.pdf", "中文A"}, EncodingCase{"big5.pdf", "臺灣"}, EncodingCase{"uhc.pdf", "韓國"}));

TEST(PdfReaderTest, ReadsCidsOfOtherCollectionsThroughTheirOwnTables) {
  EXPECT_EQ(FixtureText("korean.pdf").find("祢唄"), std::string::npos) << "Korean CIDs read as Japanese ones";
}

// pxrubrica's samples of Debian's texlive-lang-japanese, as pLaTeX and dvipdfmx write them.
TEST(PdfReaderTest, RubyReadingsFollowTheirBaseText) {
  const std::string toc = FixtureText("texlive/test-toc.pdf");
  for (const char* line : {"\r\n1 日本国憲法前文（にほんこくけんぽうぜんぶん）\r\n",
                           "\r\n日本国民（にほんこくみん）は、正当（せいたう）に選挙（せんきよ）された"})
    EXPECT_NE(toc.find(line), std::string::npos) << line << "\n" << toc;
  voranaocx::pdf::CPdfReader::Options dropped;
  dropped.ruby = 0;
  const std::string bare = ConvertToUtf8(FixtureBytes("texlive/test-toc.pdf"), dropped);
  EXPECT_NE(bare.find("\r\n日本国民は、正当に選挙された"), std::string::npos) << bare;
  // Vertical writing: the columns are lines, their readings beside them.
  const std::string vertical = FixtureText("texlive/test-sf.pdf");
  EXPECT_NE(vertical.find("、仲由（ちゆうゆう）、"), std::string::npos) << vertical;
  EXPECT_NE(vertical.find("\r\n仲由（ちゆうゆう） 仲由（ちゆうゆう）\r\n"), std::string::npos) << vertical;
}

// kanbun's example: each glyph a show of its own, rotated upright, stacked
// down the page with its okurigana, readings and kaeriten beside it.
TEST(PdfReaderTest, StackedGlyphsAreColumnLines) {
  const std::string kanbun = FixtureText("texlive/kanbun-example.pdf");
  for (const char* line : {"\r\n初メテ，帝ノ母劉貴人ハ賜（たま）ハリ死ヲ，太祖ハ告ゲ帝ニ曰ハク「昔漢\r\n",
                           "\r\n與（あづか）ラ國政ニ，", "\r\n如カ且（しばら）ク出ヅルニ，"})
    EXPECT_NE(kanbun.find(line), std::string::npos) << line << "\n" << kanbun;
  voranaocx::pdf::CPdfReader::Options dropped;
  dropped.ruby = 0;
  const std::string bare = ConvertToUtf8(FixtureBytes("texlive/kanbun-example.pdf"), dropped);
  EXPECT_NE(bare.find("\r\n與ラ國政ニ，使メ外家ヲ爲サ亂ヲ。"), std::string::npos) << bare;
}

// Emphasis dots as pxrubrica (sesame and bullet marks, larger or as large as
// their characters, before or after each) and plext (a horizontal font's
// mark in a vertical line) set them, written by upLaTeX and dvipdfmx.
TEST(PdfReaderTest, EmphasisDotsAreDroppedInBothWritingModes) {
  for (const char* file : {"tex/bouten-tate.pdf", "tex/bouten-yoko.pdf"})
    EXPECT_EQ(FixtureText(file),
              "\r\nこれは強調された文です。\r\nゴマ点の傍点付きの行。\r\n文字の圏点付きの行。"
              "\r\nプレクストの傍点と後ろの文。\n--1/1--\n")
        << file;
}

TEST(PdfReaderTest, CidsBeyondTheShiftJisCMapAreRead) {
  // The JIS2004 forms of pxchfon's sample.
  EXPECT_NE(FixtureText("texlive/sample-2004jis.pdf").find("葛餅で蓬餅で、かつ煎餅！"), std::string::npos);
}

TEST(PdfReaderTest, NestedSavesRestoreTheirOwnMatrices) {
  EXPECT_EQ(FixtureText("nested_saves.pdf"), "\r\nHow to do日本語\n--1/1--\n");
}

TEST(PdfReaderTest, VerticalTextRunsDownItsColumns) {
  // One line per column, vertical forms as ordinary ones, the reading beside a column after it.
  EXPECT_EQ(FixtureText("vertical.pdf"), "\r\n「縦書き」、（たて）\r\n文字\n--1/1--\n");
}

}  // namespace
