// The comparison rules that expression mode adds to plain mode (wildcards,
// escapes, the line-break unit), checked on pieces compiled in expression
// mode by trying every alignment end of a text.
#include "kelpra/keywords/unit_comparer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kelpra/keywords/pattern_compiler.h"
#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::Sjis;

// Methods below are filled by position, so the order of these fields matters: {true, false, true}
// turns on width folding and leaves case sensitive. A field inserted before the last one would
// silently change what the named methods in the test mean.
struct Method {
  bool japanese = true;
  bool ignoreCase = false;
  bool widthFolding = false;
  bool ignoreLineBreaks = false;
};

using Matches = std::vector<std::pair<int, int>>;  // first byte, length

// Every alignment end of the text, compared as the scanner would after a
// skip stop; returns the complete matches.
Matches AllMatches(const std::string& piece, const std::string& text, const Method& method) {
  CCompileOptions compile;
  compile.japanese = method.japanese;
  compile.ignoreCase = method.ignoreCase;
  compile.widthFolding = method.widthFolding;
  // Without expression mode the three symbols set below would have no part in the piece: the
  // wildcards and the backslash escapes are what these tests are about.
  compile.expressionMode = true;
  compile.anyOneChar = '?';
  compile.anyString = '*';
  compile.escape = '\\';
  CGrepPattern pattern{CDString(piece)};
  EXPECT_EQ(CompilePattern(pattern, compile, false, false), 1);
  // Line breaks are the only thing a case can ask to be ignored here; the second option stays
  // false and the list of ignored characters stays empty.
  CIgnorables ignorables(CIgnoreOptions{method.japanese, false, method.ignoreLineBreaks, CDString()});
  CUnitComparer comparer(pattern, {method.japanese, method.ignoreCase, method.ignoreLineBreaks}, ignorables);

  // The added LF is only there to be looked at. The loop below stops at text.size(), so no
  // alignment ends on it.
  std::string block = text + "\n";  // the reader's LF behind the data
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  Matches matches;
  for (ptrdiff_t end = 0; end < static_cast<ptrdiff_t>(text.size()); ++end) {
    // Compare moves this copy back through the text, which leaves the loop's own end untouched. On
    // a full match it holds the first byte of the match: for "a?c" on "abc" it goes from 2 to 0.
    ptrdiff_t at = end;
    // The state counts matched bytes, so each end needs a fresh one; a reused state would carry
    // over the count of an earlier failed try.
    CUnitComparer::CState state = comparer.Start();
    if (comparer.Compare(bytes, at, state) == CUnitComparer::Result::kMatched) {
      matches.emplace_back(static_cast<int>(at), state.matched);
    }
  }
  // Matches come in rising order of their last byte, which is the order a case has to list them
  // in.
  return matches;
}

struct Case {
  const char* what;
  const char* piece;
  Method method;
  std::string text;
  Matches matches;
};

TEST(UnitComparer, ExpressionPieces) {
  const Method japanese;
  const Method english{false};
  const Method ignoreCase{true, true};
  const Method folding{true, false, true};
  const Method lineBreaks{true, false, false, true};
  // Lengths count bytes of the text, not units of the piece. "a?c" on a漢c gives 1 + 2 + 1 = 4, and
  // the single line-break unit in "a\nb" covers CR and LF, which also makes 4. An empty list
  // demands that no alignment end matches.
  const Case cases[] = {
      {"hex escape", "\\x41", japanese, "zAz", {{1, 1}}},
      {"decimal escape", "\\101", japanese, "Ae", {{1, 1}}},
      {"octal escape", "\\o101", japanese, "eA", {{1, 1}}},
      {"TAB escape", "a\\tb", japanese, "a\tb a b", {{0, 3}}},
      {"escaped any-one symbol", "\\?", japanese, "a?b", {{1, 1}}},
      {"line break: LF", "a\\nb", japanese, "a\nb", {{0, 3}}},
      {"line break: CR LF", "a\\nb", japanese, "a\r\nb", {{0, 4}}},
      {"line break: lone CR, case kept", "a\\nb", japanese, "a\rb", {}},
      {"line break: lone CR, case ignored", "a\\nb", ignoreCase, "a\rb", {{0, 3}}},
      {"line break: lone CR, width folding", "a\\nb", folding, "a\rb", {{0, 3}}},
      {"line break: CR LF, width folding", "a\\nb", folding, "a\r\nb", {{0, 4}}},
      {"any one: a double-byte character", "a?c", japanese, Sjis("a漢c"), {{0, 4}}},
      {"any one: a single byte", "a?c", japanese, "abc", {{0, 3}}},
      {"any one: English takes one byte", "a?c", english, Sjis("a漢c"), {}},
      {"any one: never nothing", "a?c", japanese, "ac", {}},
      {"any string: several bytes", "a*c", japanese, "abbc", {{0, 4}}},
      {"any string: nothing", "a*c", japanese, "ac", {{0, 2}}},
      {"any string: not across LF", "a*c", japanese, "ab\nbc", {}},
      {"any string: across LF when ignored", "a*c", lineBreaks, "ab\nbc", {{0, 5}}},
      {"any string first: matches nothing", "*c", japanese, "abc", {{2, 1}}},
      {"any string last: matches nothing", "a*", japanese, "ab", {{0, 1}}},
      // ヂ is 0x83 0x61 and ツ 0x83 0x63: their second bytes are 'a' and 'c'.
      {"first unit never on a second byte", "ac", japanese, Sjis("ヂc"), {}},
      {"any string takes a second byte the first unit refuses", "a*c", japanese, Sjis("aヂc"), {{0, 4}}},
      {"any string first: never after half a character", "*c", japanese, Sjis("ツ"), {}},
      {"any one first, English: never on a second byte", "?x", english, Sjis("ヂx"), {}},
      {"any one first, English: on a whole byte", "?x", english, "ax", {{0, 2}}},
  };
  for (const Case& c : cases) {
    // All cases share one assertion, so the trace is what names the failing one.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AllMatches(c.piece, c.text, c.method), c.matches);
  }
}

TEST(UnitComparer, AlignmentReachingTheBlockStart) {
  CCompileOptions compile;
  CGrepPattern pattern{CDString("abc")};
  ASSERT_EQ(CompilePattern(pattern, compile, false, false), 1);
  CIgnorables ignorables;
  CUnitComparer comparer(pattern, {}, ignorables);
  const auto* text = reinterpret_cast<const unsigned char*>("bc\n");
  // The comparison starts at the 'c' and runs backwards: 'c' at 1 and 'b' at 0 match, then 'a'
  // would have to stand at -1. That is reported as its own result rather than a mismatch, with the
  // position and the two matched bytes kept in at and state.
  ptrdiff_t at = 1;
  CUnitComparer::CState state = comparer.Start();
  EXPECT_EQ(comparer.Compare(text, at, state), CUnitComparer::Result::kRanIntoStart);
  EXPECT_EQ(at, -1);
  EXPECT_EQ(state.matched, 2);
}

}  // namespace
