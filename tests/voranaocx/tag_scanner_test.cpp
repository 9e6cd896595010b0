/*
 * Checks the two halves of markup reading: CTagScanner splits markup into tags and text, and
 * AppendTextRun turns a run of text into Shift_JIS. The scanner tests call Next repeatedly with
 * one token, which each call refills, until it returns false. The text tests append to an empty
 * string and compare bytes, with line ends either dropped or written as CR LF.
 */
#include "voranaocx/markup/tag_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "voranaocx/markup/entity_table.h"
#include "voranaocx/markup/text_run.h"

namespace voranaocx {
namespace {

// Tokens as "<name>", "</name>", "<name/>" and "[text]".
std::vector<std::string> Tokens(std::string_view markup) {
  // The names and texts are copied into strings here because the next call to Next overwrites the
  // token.
  std::vector<std::string> out;
  CTagScanner scanner(markup);
  MarkupToken token;
  while (scanner.Next(token)) {
    switch (token.kind) {
      case MarkupToken::Kind::kStartTag: out.push_back("<" + std::string(token.name) + ">"); break;
      case MarkupToken::Kind::kEndTag: out.push_back("</" + std::string(token.name) + ">"); break;
      case MarkupToken::Kind::kEmptyElement: out.push_back("<" + std::string(token.name) + "/>"); break;
      case MarkupToken::Kind::kText: out.push_back("[" + std::string(token.text) + "]"); break;
    }
  }
  return out;
}

// White space after a tag shrinks: CR LF and two spaces leave one space, CR LF and a tab leave
// nothing, and a run of white space alone gives no token. A "<" before a space or at the end is
// text. An unclosed comment swallows the rest, but a tag with an unclosed quote is still reported.
TEST(TagScannerTest, TokensInOrder) {
  struct Case {
    const char* markup;
    std::vector<std::string> tokens;
  } cases[] = {
      {"<p>a</p>", {"<p>", "[a]", "</p>"}},
      {"<br/><br />x", {"<br/>", "<br/>", "[x]"}},
      {"<a>\r\n  b <c>  d</c>", {"<a>", "[ b ]", "<c>", "[ d]", "</c>"}},
      {"<a>\r\n\tb", {"<a>", "[b]"}},
      {"<a>\r\n  </a>", {"<a>", "</a>"}},
      {"1 < 2 <b>x", {"[1 < 2 ]", "<b>", "[x]"}},
      {"<!-- <p>hidden</p> -->shown", {"[shown]"}},
      {"<!-- never closed <p>", {}},
      {"<?xml version=\"1.0\"?><r/>", {"<?xml>", "<r/>"}},
      {"<p class=\"a>b\">t", {"<p>", "[t]"}},
      {"<p title=\"never closed", {"<p>"}},
      {"text<", {"[text<]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.markup), c.tokens) << c.markup;
}

TEST(TagScannerTest, AttributesQuotedAndUnquoted) {
  // The comma ends the unquoted value f and g starts a new attribute, which makes six. The d has
  // no value but counts, and the final slash still marks an empty element after an unquoted value.
  CTagScanner scanner("<ol a=\"1 2\" start=3 c='x' d e=f,g=h/>");
  MarkupToken token;
  ASSERT_TRUE(scanner.Next(token));
  EXPECT_EQ(token.kind, MarkupToken::Kind::kEmptyElement);
  ASSERT_EQ(token.attributeCount, 6u);
  EXPECT_EQ(token.attributes[0].value, "1 2");
  EXPECT_EQ(token.attributes[1].name, "start");
  EXPECT_EQ(token.attributes[1].value, "3");
  EXPECT_EQ(token.attributes[2].value, "x");
  EXPECT_EQ(token.attributes[3].name, "d");
  EXPECT_EQ(token.attributes[4].value, "f");
  EXPECT_EQ(token.attributes[5].name, "g");
}

TEST(TagScannerTest, AtMostTenAttributes) {
  std::string tag = "<x";
  // The five attributes beyond the limit must be read past and not stored; the next token would
  // otherwise begin inside the tag instead of at "after".
  for (int i = 0; i < 15; ++i) tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  tag += ">after";
  CTagScanner scanner(tag);
  MarkupToken token;
  ASSERT_TRUE(scanner.Next(token));
  EXPECT_EQ(token.attributeCount, MarkupToken::kMaxAttributes);
  ASSERT_TRUE(scanner.Next(token));
  EXPECT_EQ(token.text, "after");
}

TEST(TagScannerTest, RawTextIsSkippedToItsEndTag) {
  CTagScanner scanner("<script>if (a<b) { x = \"</div>\"; }</SCRIPT>t");
  MarkupToken token;
  ASSERT_TRUE(scanner.Next(token));
  // This call belongs between the start tag and the next Next. It passes over both "a<b" and the
  // quoted "</div>", matches the name without regard to case, and leaves the end tag to be
  // returned in its own spelling.
  scanner.SkipRawTextUntil("script");
  ASSERT_TRUE(scanner.Next(token));
  EXPECT_EQ(token.kind, MarkupToken::Kind::kEndTag);
  EXPECT_EQ(token.name, "SCRIPT");
}

// Unknown or unfinished entities stay as written. With line ends kept, a lone LF grows to CR LF
// but an existing CR LF is not doubled. The last case has 0x5C as the second byte of a character,
// which must not be taken for a backslash.
TEST(TextRunTest, EntitiesDoubleByteAndLineEnds) {
  struct Case {
    std::string run;
    bool keepLineEnds;
    std::string expected;
  } cases[] = {
      {"a&lt;b&gt;&amp;&quot;&apos;&nbsp;&copy;", false, "a<b>&\"' (c)"},
      {"&eacute;&AElig;&yen;&emsp;", false, "eAE\\ "},
      {"&unknown;&LT;&;&", false, "&unknown;<&;&"},  // &LT; is in HTML5's list
      {"&rsquo;&hellip;&zwnj;&mu;", false, "\x81\x66\x81\x63\x83\xCA"},  // ’…μ, the joiner dropped
      {"&averyveryverylongname;", false, "&averyveryverylongname;"},
      {"a\r\nb\nc", false, "abc"},
      {"a\r\nb\nc", true, "a\r\nb\r\nc"},
      {"\x83\x5C\x83\x41", false, "\x83\x5C\x83\x41"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendTextRun(c.run, out, c.keepLineEnds);
    EXPECT_EQ(out, c.expected) << c.run;
  }
  // Pins the size of the entity table, so adding or removing an entity means changing this number
  // too.
  EXPECT_EQ(EntityCount(), 75u);
}

// Six references without a Shift_JIS character, zero and a surrogate among them, each give 81 AC.
// References to CR and LF follow the same line-end rule as the raw bytes. The expected literals
// are split before "AA" and "e" because a hex escape would take those letters as further digits.
TEST(TextRunTest, CharacterReferencesBecomeShiftJis) {
  struct Case {
    std::string run;
    bool keepLineEnds;
    std::string expected;
  } cases[] = {
      {"&#12354;&#x3042;&#X3042;&#x41;&#65;", false, "\x82\xA0\x82\xA0\x82\xA0" "AA"},
      {"&#29031;&#x5408;", false, "\x8F\xC6\x8D\x87"},  // 照合
      {"&#xFF71;", false, "\xB1"},                          // half-width katakana
      {"&#128512;&#x10FFFF;&#x110000;&#99999999999999;&#0;&#xD800;&#x00E9;", false,
       "\x81\xAC\x81\xAC\x81\xAC\x81\xAC\x81\xAC\x81\xAC" "e"},  // geta marks; e folded
      {"a&#10;b&#13;&#10;c&#9;d", false, "abc\td"},
      {"a&#10;b&#13;&#10;c", true, "a\r\nb\r\nc"},
      {"&#;&#x;&#12a;&#x12g;&#12354", false, "&#;&#x;&#12a;&#x12g;&#12354"},
      {"&#0000000000000065;", false, "&#0000000000000065;"},  // longer than an entity name
  };
  for (const Case& c : cases) {
    std::string out;
    AppendTextRun(c.run, out, c.keepLineEnds);
    EXPECT_EQ(out, c.expected) << c.run;
  }
  std::string out;
  // The result is the code of the last character appended, lead byte high: 82 A0 gives 0x82A0, not
  // the code of x.
  EXPECT_EQ(AppendTextRun("x&#12354;", out, false), 0x82A0);
}

}  // namespace
}  // namespace voranaocx
