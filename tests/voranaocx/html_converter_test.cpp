/*
 * Feeds small pages and fragments to CHtmlConverter and compares the text it gives byte for byte.
 * The Html() helper turns a UTF-8 literal into Shift_JIS, runs a fresh converter with the wanted
 * ruby mode and returns the result, so nothing carries over from one case to the next. Line ends,
 * tabs and list indents are part of what is compared, so a change in how a block element breaks
 * lines shows up here even when the words stay the same.
 */
#include "voranaocx/formats/html_converter.h"

#include <gtest/gtest.h>

#include "tests/voranaocx/encodings.h"

namespace voranaocx {
namespace {
using voranaocx_test::Sjis;

// markup and expected output written in UTF-8, compared in Shift_JIS.
std::string Html(std::string_view markup, int32_t ruby = 1) { return CHtmlConverter(ruby).Convert(Sjis(markup)); }

TEST(HtmlConverterTest, PageWithTitleAndParagraph) {
  EXPECT_EQ(Html("<html><head><title>題名</title></head>\r\n<body>\r\n<p>本文です。</p>\r\n</body></html>"),
            Sjis("題名\r\n本文です。\r\n"));
}

// White space shows as one blank, as a browser shows it, except that a line
// end between two double-byte characters joins them.
TEST(HtmlConverterTest, WhiteSpaceBecomesOneBlank) {
  // The joining rule looks through tags: 文</b>, a line end and 書 still join. Between table cells a
  // line end gives nothing, because the cell's own tab already parts them.
  struct Case {
    const char* markup;
    const char* expected;
  } cases[] = {
      {"<html><body><p><code>\\new</code> <code>Staff</code>\r\n&lt;&lt;\t \\time</p></body></html>",
       "\\new Staff << \\time\r\n"},
      {"<html><body><p>see\r\n<b>you</b> </p>\r\n<p> later</p></body></html>", "see you\r\nlater\r\n"},
      {"<html><body><p>日本\r\n語の<b>文</b>\r\n書 です</p></body></html>", "日本語の文書 です\r\n"},
      {"<html><body>a\r\n日本</body></html>", "a 日本"},
      {"<html><body><table><tr>\r\n<td>一</td>\r\n<td>二</td></tr></table></body></html>", "一\t二\t\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.markup), Sjis(c.expected)) << c.markup;
}

// A fragment without <html> is read by the rules of a page.
TEST(HtmlConverterTest, FragmentReadsAsAPage) {
  EXPECT_EQ(Html("日本<b>語</b>の <i>頁</i>"), Sjis("日本語の 頁"));
  // In a fragment the title starts on a new line, whereas the title of a full page comes first
  // without one.
  EXPECT_EQ(Html("<title>題</title>\r\n<p>本文</p>"), Sjis("\r\n題\r\n本文\r\n"));
}

TEST(HtmlConverterTest, EveryHtml5EntityIsRead) {
  // Characters without a Shift_JIS form give 〓, and a name that is no entity stays as it was
  // written.
  EXPECT_EQ(Html("<p>&rsquo;&ndash;&mdash;&hellip;&ldquo;&mu;&dagger;&eacute;&zwnj;&CounterClockwiseContourIntegral;"
                 "&euro;&copy;&unknown;</p>"),
            Sjis("’－―…“μ†e〓〓(c)&unknown;\r\n"));
}

TEST(HtmlConverterTest, TableRowWithTwoCells) {
  EXPECT_EQ(Html("<html><body><table><tr><td>一</td><td>二</td></tr></table></body></html>"),
            Sjis("一\t二\t\r\n\r\n"));
}

TEST(HtmlConverterTest, NestedLists) {
  // The marker changes with depth: "1." becomes "5)" and "・" becomes "-" one level down, with two
  // more blanks of indent. The items have no end tags, so a new <li> or the end of the list has to
  // close them.
  EXPECT_EQ(Html("<html><body><ol><li>a<li>b<ol start=\"5\"><li>c</ol></ol>"
                 "<ul><li>d<ul><li>e</ul></ul></body></html>"),
            Sjis("\r\n  1. a\r\n  2. b\r\n    5) c\r\n\r\n  ・d\r\n    - e\r\n"));
}

TEST(HtmlConverterTest, ListItemOutsideAListAndUnbalancedEnds) {
  // End tags with nothing open are ignored, and an item outside a list gets its line break but no
  // marker.
  EXPECT_EQ(Html("<html><body></ul></ol></pre><li>x</li></body></html>"), Sjis("\r\nx"));
}

TEST(HtmlConverterTest, RubyInEachMode) {
  const char* page = "<html><body>私の<ruby><rb>名前</rb><rp>(</rp><rt>なまえ</rt><rp>)</rp></ruby>と"
                     "日本<ruby><rb>漢字</rb><rt>かんじ</rt></ruby></body></html>";
  // Mode 2 puts ｜ before 漢字 because the kanji of 日本 stand right before it and the start of the
  // base would be lost; after の no mark is needed. The <rp> brackets are dropped in each mode, and
  // 7 acts like 0.
  struct Case {
    int32_t ruby;
    const char* expected;
  } cases[] = {
      {1, "私の名前（なまえ）と日本漢字（かんじ）"},
      {2, "私の名前《なまえ》と日本｜漢字《かんじ》"},
      {0, "私の名前と日本漢字"},
      {7, "私の名前と日本漢字"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(page, c.ruby), Sjis(c.expected)) << c.ruby;
}

TEST(HtmlConverterTest, XmlWithoutHtmlGivesEachRunOnItsOwnLine) {
  EXPECT_EQ(Html("<?xml version=\"1.0\"?>\r\n<doc>\r\n  <a>一つ目</a>\r\n  <b>二つ目 &amp; 三</b>\r\n</doc>"),
            Sjis("一つ目\r\n二つ目 & 三\r\n"));
}

TEST(HtmlConverterTest, CharacterReferencesCanBeSearched) {
  EXPECT_EQ(Html("<html><body><p>&#26085;&#26412;&#35486;&#x306E;&#x30DA;&#x30FC;&#x30B8;</p></body></html>"),
            Sjis("日本語のページ\r\n"));
}

TEST(HtmlConverterTest, PreKeepsLineBreaks) {
  EXPECT_EQ(Html("<html><body><p>a\r\nb</p><pre>c\r\nd\r\n</pre>e\r\nf</body></html>"),
            Sjis("a b\r\nc\r\nd\r\ne f"));
}

TEST(HtmlConverterTest, ScriptsAndHeadAreDropped) {
  // The script holds "<b" and a quoted "</p>", which would open and close elements if its content
  // were read as markup.
  EXPECT_EQ(Html("<html><head><style>p{}</style></head><body><script>if (a<b) x=\"</p>\";</script>"
                 "<h1>見出し</h1><div>x<br>y</div></body></html>"),
            Sjis("\r\n見出し\r\nx\r\ny\r\n"));
}

TEST(HtmlConverterTest, StyleSheetsAreDropped) {
  EXPECT_EQ(Html("<html><body><style type=\"text/css\">p{color:red}</style><p>本文</p></body></html>"),
            Sjis("本文\r\n"));
  EXPECT_EQ(Html("<style>p{}</style><p>断片</p>"), Sjis("断片\r\n"));
}

TEST(HtmlConverterTest, OutputIsBounded) {
  std::string markup = "<html><body>";
  for (int i = 0; i < 2000; ++i) markup += "<li>";
  std::string out = CHtmlConverter(1).Convert(markup);
  // The markup has 12 + 2000 * 4 = 8012 bytes, so at most 9036 may come out, however deep the
  // unclosed items might nest.
  EXPECT_LE(out.size(), markup.size() + 1024);
}

}  // namespace
}  // namespace voranaocx
