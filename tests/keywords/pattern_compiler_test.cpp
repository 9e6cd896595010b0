/*
 * Checks how CompilePattern turns a keyword into units, each with alternative forms in two or four
 * rows and a mark for wildcards and line breaks. Options builds the settings, Compiled runs the
 * compiler and expects success, and UnitForms copies the units out for comparison with a literal
 * table. The cases go from plain bytes through expression mode, with its escapes, wildcards and
 * stripping, to width folding, where one unit can hold a whole double-byte character.
 */
#include "kelpra/keywords/pattern_compiler.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::CodeOf;
using keywords_test::Sjis;

using Forms = std::array<uint16_t, 4>;

// A character code (first byte high) as a form (first byte low).
uint16_t F(uint16_t code) { return code < 0x100 ? code : static_cast<uint16_t>((code >> 8) | (code & 0xFF) << 8); }
// Ａ is the bytes 0x82 0x60, so its code 0x8260 becomes the form 0x6082. The full-width space, 0x81
// 0x40, is the 0x4081 in the folding table below.
uint16_t F(const char* utf8) { return F(CodeOf(utf8)); }

// The three symbols are set in every mode, so the plain tests also show that they mean nothing
// while expressionMode is off.
CCompileOptions Options(bool japanese, bool ignoreCase, bool widthFolding, bool expression) {
  CCompileOptions options;
  options.japanese = japanese;
  options.ignoreCase = ignoreCase;
  options.widthFolding = widthFolding;
  options.expressionMode = expression;
  options.anyOneChar = '?';
  options.anyString = '*';
  options.escape = '\\';
  return options;
}

// One flag drives both strip arguments, so the leading and trailing ends are stripped together or
// not at all. The check is an EXPECT because an ASSERT can't be used in a function that returns a
// value.
CGrepPattern Compiled(const std::string& text, const CCompileOptions& options, bool strip = false) {
  CGrepPattern pattern{CDString(text)};
  EXPECT_EQ(CompilePattern(pattern, options, strip, strip), 1);
  return pattern;
}

std::vector<Forms> UnitForms(const CGrepPattern& pattern) {
  std::vector<Forms> units;
  for (int u = 0; u < pattern.unitCount; ++u) {
    // Rows beyond rowCount stay 0, which lets a two-row pattern be compared with a four-element
    // literal.
    Forms forms{};
    for (int row = 0; row < pattern.rowCount; ++row) forms[row] = pattern.Form(row, u);
    units.push_back(forms);
  }
  return units;
}

TEST(CompileOrdinary, BytesWithAndWithoutCase) {
  CGrepPattern exact = Compiled("a1", Options(true, false, false, false));
  // There are two rows even when case counts; the second is then 0 throughout.
  EXPECT_EQ(exact.rowCount, 2);
  EXPECT_EQ(UnitForms(exact), (std::vector<Forms>{{'a', 0}, {'1', 0}}));
  EXPECT_EQ(exact.tailLength, 2);
  EXPECT_EQ(exact.lastWildcard, -1);
  // One mark more than there are units.
  EXPECT_EQ(exact.marks.size(), 3u);

  // Row 0 keeps the case as written and row 1 holds the other one. A byte without a partner, such
  // as 1, is repeated in row 1 instead of leaving it 0.
  CGrepPattern folded = Compiled("a1Z", Options(true, true, false, false));
  EXPECT_EQ(UnitForms(folded), (std::vector<Forms>{{'a', 'A'}, {'1', '1'}, {'Z', 'z'}}));
}

TEST(CompileOrdinary, DoubleByteCharactersInJapaneseMethods) {
  // Two units per character; ignore case swaps full-width letters only.
  std::string text = Sjis("Ａア");
  CGrepPattern pattern = Compiled(text, Options(true, true, false, false));
  // Ａ and ａ share the lead byte 0x82, so only the second unit differs between the rows. The second
  // byte of ア is 0x41, the code of the letter A, but it must not get a case partner.
  uint16_t lowerA = CodeOf("ａ");
  EXPECT_EQ(UnitForms(pattern), (std::vector<Forms>{{0x82, 0x82},
                                                    {0x60, static_cast<uint16_t>(lowerA & 0xFF)},
                                                    {0x83, 0x83},
                                                    {0x41, 0x41}}));
}

TEST(CompileOrdinary, EnglishMethodsTakeEveryByteAlone) {
  // 0x60 is the grave accent to an English method: no case partner.
  CGrepPattern pattern = Compiled(Sjis("Ａ"), Options(false, true, false, false));
  EXPECT_EQ(UnitForms(pattern), (std::vector<Forms>{{0x82, 0x82}, {0x60, 0x60}}));
}

TEST(CompilePlain, SymbolsAreBytes) {
  CGrepPattern pattern = Compiled("a?*\\n&&", Options(true, false, false, false), true);
  EXPECT_EQ(pattern.text, "a?*\\n&&");
  // The backslash and the n are two bytes of their own, which makes seven.
  EXPECT_EQ(pattern.unitCount, 7);
  EXPECT_EQ(pattern.lastWildcard, -1);
  for (int u = 0; u < pattern.unitCount; ++u) EXPECT_EQ(pattern.marks[u], 0);
}

TEST(CompileExpression, WildcardMarksAndTail) {
  CGrepPattern pattern = Compiled("a?b*cd", Options(true, false, false, true));
  EXPECT_EQ(pattern.unitCount, 6);
  // The low byte of each mark is the symbol itself: 0x3F is ? and 0x2A is *.
  EXPECT_EQ(pattern.marks[1], 0x503F);
  EXPECT_EQ(pattern.marks[3], 0x402A);
  EXPECT_TRUE(pattern.IsAnyOneChar(1));
  EXPECT_TRUE(pattern.IsAnyString(3));
  // A wildcard has no byte to compare, so its form is 0 and only the mark tells what it is.
  EXPECT_EQ(pattern.Form(0, 1), 0);
  EXPECT_EQ(pattern.lastWildcard, 3);
  // The tail is what follows the last wildcard, here c and d.
  EXPECT_EQ(pattern.tailLength, 2);
}

struct EscapeCase {
  const char* text;
  std::vector<uint16_t> rowZero;
};

// Digits right after the escape are decimal, three at most: 101 is 'e', 1234 is 123 and then '4',
// and 256, too large for a byte, gives 0. After o they are octal and after x hexadecimal, two at
// most for x. A prefix without a valid digit is dropped, so \xZ is Z, but an escape or prefix that
// ends the text stays as written.
TEST(CompileExpression, EscapeTable) {
  const EscapeCase cases[] = {
      {"\\x41", {'A'}},          {"E\\x4E", {'E', 'N'}},     {"\\X4", {4}},
      {"\\101", {'e'}},          {"\\o101", {'A'}},          {"\\O17", {15}},
      {"\\256", {0}},            {"\\1234", {123, '4'}},     {"\\t", {'\t'}},
      {"\\?", {'?'}},            {"\\*", {'*'}},             {"\\\\", {'\\'}},
      {"\\q", {'q'}},            {"\\xZ", {'Z'}},            {"\\o9", {'9'}},
      {"\\x", {'\\', 'x'}},      {"a\\", {'a', '\\'}},       {"\\x1FF", {0x1F, 'F'}},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.text);
    CGrepPattern pattern = Compiled(c.text, Options(true, false, false, true));
    std::vector<uint16_t> rowZero;
    for (int u = 0; u < pattern.unitCount; ++u) {
      // An escaped ? or * must carry no mark, or it would still count as a wildcard.
      EXPECT_EQ(pattern.marks[u], 0);
      rowZero.push_back(pattern.Form(0, u));
    }
    EXPECT_EQ(rowZero, c.rowZero);
  }
}

TEST(CompileExpression, EscapedDoubleByteCharacterAsWritten) {
  // The escape covers the whole character: it disappears itself and both bytes of ア stay.
  CGrepPattern pattern = Compiled("\\" + Sjis("ア"), Options(true, false, false, true));
  EXPECT_EQ(pattern.unitCount, 2);
  EXPECT_EQ(pattern.Form(0, 0), 0x83);
  EXPECT_EQ(pattern.Form(0, 1), 0x41);
}

TEST(CompileExpression, LineBreakUnit) {
  CGrepPattern ordinary = Compiled("\\n", Options(true, false, false, true));
  EXPECT_EQ(ordinary.marks[0], CGrepPattern::kMarkLineBreak);
  EXPECT_EQ(UnitForms(ordinary), (std::vector<Forms>{{'\n', '\r'}}));
  // With width folding the break is the carriage return alone in row 0, where the two-row pattern
  // lists both bytes.
  CGrepPattern folding = Compiled("\\n", Options(true, false, true, true));
  EXPECT_EQ(UnitForms(folding), (std::vector<Forms>{{'\r', 0, 0, 0}}));
  EXPECT_EQ(folding.tailLength, 1);
}

struct StripCase {
  const char* text;
  const char* kept;
};

// An escaped symbol is text, so a\** loses only its last star. A keyword made of nothing but
// wildcards is kept whole, since stripping would leave it empty.
TEST(CompileExpression, StripsLeadingAndTrailingWildcards) {
  const StripCase cases[] = {
      {"*abc?", "abc"}, {"?*a", "a"}, {"a\\*", "a\\*"}, {"a\\**", "a\\*"}, {"??", "??"}, {"a*b", "a*b"},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Compiled(c.text, Options(true, false, false, true), true).text, c.kept);
  }
  // Plain mode keeps everything.
  EXPECT_EQ(Compiled("*abc?", Options(true, false, false, false), true).text, "*abc?");
}

TEST(CompileExpression, StrippingStopsAtDoubleByteCharacter) {
  // ァ ends in 0x40, which is the any-one-character symbol here.
  CCompileOptions options = Options(true, false, false, true);
  options.anyOneChar = '@';
  std::string text = "a" + Sjis("ァ");
  // Cutting the final 0x40 as if it were the symbol would leave a lone lead byte 0x83 behind.
  EXPECT_EQ(Compiled(text, options, true).text.str(), text);
}

TEST(CompileExpression, OnlyWildcardsAreBytes) {
  CGrepPattern pattern = Compiled("?*", Options(true, false, false, true), true);
  // With nothing else to search for, the symbols turn into ordinary bytes: no wildcard is recorded
  // and the forms hold their codes instead of 0.
  EXPECT_EQ(pattern.lastWildcard, -1);
  EXPECT_EQ(UnitForms(pattern), (std::vector<Forms>{{'?', 0}, {'*', 0}}));
}

struct FoldCase {
  const char* text;
  bool ignoreCase;
  std::vector<Forms> units;
};

// One case for every row class of width folding.
TEST(CompileWidthFolding, EveryRowClass) {
  // Row 0 holds the half-width form if there is one and row 1 the full-width form; rows 2 and 3
  // repeat this for the other case when case is ignored. A character without a half-width form,
  // such as 漢 or が, stands alone in row 0. A half-width kana and its sound mark share a unit only
  // if a combined character exists: ｶﾞ pairs with ガ, while ｱﾞ stays two units.
  const FoldCase cases[] = {
      {"漢", true, {{F("漢"), 0, 0, 0}}},
      {"1", true, {{'1', F("１"), 0, 0}}},
      {"１", true, {{'1', F("１"), 0, 0}}},
      {"a", true, {{'a', F("ａ"), 'A', F("Ａ")}}},
      {"Ａ", true, {{'A', F("Ａ"), 'a', F("ａ")}}},
      {"Ａ", false, {{'A', F("Ａ"), 0, 0}}},
      {"ｶﾞ", true, {{F("ｶﾞ"), F("ガ"), 0, 0}}},
      {"ﾄﾞ", true, {{F("ﾄﾞ"), F("ド"), 0, 0}}},
      {"ﾎﾟ", true, {{F("ﾎﾟ"), F("ポ"), 0, 0}}},
      {"ｱﾞ", true, {{0xB1, F("ア"), 0, 0}, {0xDE, F("゛"), 0, 0}}},
      {"ﾅﾞ", true, {{0xC5, F("ナ"), 0, 0}, {0xDE, F("゛"), 0, 0}}},
      {"ｶﾟ", true, {{0xB6, F("カ"), 0, 0}, {0xDF, F("゜"), 0, 0}}},
      {"ﾞ", true, {{0xDE, F("゛"), 0, 0}}},
      {"ガ", true, {{F("ｶﾞ"), F("ガ"), 0, 0}}},
      {"パ", true, {{F("ﾊﾟ"), F("パ"), 0, 0}}},
      {"ヴ", true, {{F("ｳﾞ"), F("ヴ"), 0, 0}}},
      {"ア", true, {{0xB1, F("ア"), 0, 0}}},
      {"ｱ", true, {{0xB1, F("ア"), 0, 0}}},
      {"が", true, {{F("が"), 0, 0, 0}}},
      {"「", true, {{0xA2, F("「"), 0, 0}}},
      {"―", true, {{0xB0, F("―"), 0, 0}}},
      {"♯", true, {{'#', F("♯"), 0, 0}}},
      {"!", true, {{'!', F("！"), 0, 0}}},
      {" ", true, {{' ', 0x4081, 0, 0}}},
      {"○", true, {{F("○"), 0, 0, 0}}},
      {"\x01", true, {{0x01, 0, 0, 0}}},
  };
  for (const FoldCase& c : cases) {
    SCOPED_TRACE(c.text);
    CGrepPattern pattern = Compiled(Sjis(c.text), Options(true, c.ignoreCase, true, false));
    EXPECT_EQ(pattern.rowCount, 4);
    EXPECT_EQ(UnitForms(pattern), c.units);
  }
}

TEST(CompileWidthFolding, TailCountsRowZeroBytes) {
  // 漢 takes two bytes in row 0 and so does ガ, held there as ｶﾞ, which with the a makes 3. ア is the
  // single byte ｱ in row 0, which makes 2.
  EXPECT_EQ(Compiled(Sjis("漢a"), Options(true, true, true, false)).tailLength, 3);
  EXPECT_EQ(Compiled(Sjis("ガa"), Options(true, true, true, false)).tailLength, 3);
  EXPECT_EQ(Compiled(Sjis("アa"), Options(true, true, true, false)).tailLength, 2);
  // ｶﾞ folds into one unit, so there are three units with the star at index 1. The tail counts
  // bytes and not units, hence 2 for that last unit.
  CGrepPattern wild = Compiled(Sjis("漢*ｶﾞ"), Options(true, true, true, true));
  EXPECT_EQ(wild.unitCount, 3);
  EXPECT_EQ(wild.lastWildcard, 1);
  EXPECT_EQ(wild.tailLength, 2);
  EXPECT_EQ(wild.Form(0, 1), 0);
}

}  // namespace
