/*
 * Runs CGrepEngin_SIMPLE over in-memory files and checks the byte offsets it reports, nearly
 * always in plain mode. A request is built from a keyword and an attribute string; Prepare must
 * accept it before SearchFile reads blocks from the MemoryReader, which records entries, hits and
 * settles for the tests to inspect. The table tests cover the matching rules in texts that fit one
 * block. The block tests shrink the buffer to 512 or 600 bytes so that matches meet block edges,
 * and the failure tests make the reader fail, cancel or refuse.
 */
#include "kelpra/keywords/grep_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/keywords/memory_reader.h"
#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::CharacterStarts;
using keywords_test::Hit;
using keywords_test::MemoryReader;
using keywords_test::Sjis;

// Attribute strings: kind, ignore case, width, -, whole word, spaces, -,
// line breaks, -.
constexpr const char* kJapaneseExact = "100000000";
// The first digit chooses the method, 1 for Japanese and 0 for English. Characters after the ninth
// digit, as in "100000000・-" below, are further characters to ignore.
constexpr const char* kJapaneseIgnoreCase = "110000000";
constexpr const char* kJapaneseWidth = "111000000";
constexpr const char* kJapaneseWidthExactCase = "101000000";
constexpr const char* kJapaneseWholeWord = "100010000";
constexpr const char* kJapaneseSpaces = "100001000";
constexpr const char* kJapaneseLineBreaks = "100000010";
// Ignores case, width, spaces and line breaks together, still without whole word.
constexpr const char* kFuzzy = "111001010";
constexpr const char* kEnglishExact = "000000000";
constexpr const char* kEnglishIgnoreCase = "010000000";
// The width digit is set, yet the English method folds no widths: a search for ａ with it does not
// find a.
constexpr const char* kEnglishWidth = "011000000";
constexpr const char* kEnglishWholeWord = "000010000";
constexpr const char* kEnglishSpaces = "000001000";

// Takes the keyword as bytes, so a caller with Japanese text converts it first. expressionMode
// keeps its default, which gives a plain dive.
CGrepRequest Request(const std::string& keyword, const std::string& attributes) {
  CGrepRequest request;
  request.keyword = keyword;
  request.method.Decode(CDString(attributes));
  return request;
}

// Runs one plain-mode search over text; keyword, text and attributes are
// UTF-8 and become Shift_JIS.
struct Search {
  Search(const std::string& keyword, const std::string& attributes, const std::string& text, int bufferSize = 4096)
      : reader(Sjis(text), bufferSize), engine(reader, Request(Sjis(keyword), Sjis(attributes))) {
    prepared = engine.Prepare();
    // A refused request leaves result at -1, which differs from both values the tests expect of
    // SearchFile: 1 for a finished search, 0 for a stopped one.
    if (prepared) result = engine.SearchFile();
  }
  // Must stay declared before engine: members are built in declaration order, and engine is
  // constructed over reader.
  MemoryReader reader;
  CGrepEngin_SIMPLE engine;
  int prepared = 0;
  int result = -1;
};

std::vector<int64_t> Offsets(const std::string& keyword, const std::string& attributes, const std::string& text) {
  Search search(keyword, attributes, text);
  // EXPECT and not ASSERT, since googletest's ASSERT macros cannot be used in a function that
  // returns a value.
  EXPECT_EQ(search.prepared, 1);
  EXPECT_EQ(search.result, 1);
  return search.reader.Offsets();
}

struct Case {
  const char* what;
  const char* keyword;
  const char* attributes;
  std::string text;
  // Offsets count Shift_JIS bytes, not characters or UTF-8 bytes: in 全文検索と検索 the keyword 検索 is at
  // 4 and, after four bytes of its own and two of と, at 10.
  std::vector<int64_t> offsets;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Offsets(c.keyword, c.attributes, c.text), c.offsets);
  }
}

TEST(PlainSearch, LiteralBytes) {
  RunCases({
      {"overlapping occurrences", "aa", kEnglishExact, "aaaa", {0, 1, 2}},
      {"case kept", "Cat", kEnglishExact, "cat Cat CAT", {4}},
      {"case ignored", "Cat", kEnglishIgnoreCase, "cat Cat CAT", {0, 4, 8}},
      {"any-one symbol is a byte", "a?b", kJapaneseExact, "axb a?b", {4}},
      {"any-string symbol is a byte", "a*b", kJapaneseExact, "axxb a*b", {5}},
      {"escape symbol is a byte", "\\n", kJapaneseExact, "a\nb \\n", {4}},
      {"AND symbol is bytes", "&&", kJapaneseExact, "x && y", {2}},
      {"leading space kept", " cat", kEnglishExact, "cat  cat", {4}},
      {"trailing space kept", "cat ", kEnglishExact, "cat  cat", {0}},
      {"nothing found", "dog", kEnglishExact, "cat", {}},
      {"keyword longer than text", "catalog", kEnglishExact, "cat", {}},
      {"at the last byte", "t", kEnglishExact, "cat", {2}},
      {"double-byte keyword", "検索", kJapaneseExact, "全文検索と検索", {4, 10}},
  });
}

// ア is 0x83 0x41, ャ 0x83 0x83, 表 0x95 0x5C, ソ 0x83 0x5C, 海 0x8A 0x43,
// ヂ 0x83 0x61: a second byte may equal a keyword's bytes.
TEST(PlainSearch, MatchesBeginOnCharacters) {
  // Whether a byte begins a character depends on what precedes it. In xャャA the four 0x83 bytes
  // pair up and A stands alone at 5; in xャア the third 0x83 takes the 0x41 as its second byte. The
  // ignored-space row adds a trap: ヂ ends in 0x61, the byte of 'a', and a blank and 'b' follow it,
  // but only the real 'a' at 5 may start the match.
  RunCases({
      {"second byte", "A", kJapaneseExact, "ア", {}},
      {"second byte, English method", "A", kEnglishExact, "ア", {}},
      {"double-byte keyword at a second byte", "ア", kJapaneseExact, "ャA", {}},
      {"after a whole character", "ア", kJapaneseExact, "ャア", {2}},
      {"even run of lead-range bytes", "A", kJapaneseExact, "xャャA", {5}},
      {"odd run of lead-range bytes", "A", kJapaneseExact, "xャア", {}},
      {"case ignored", "a", kJapaneseIgnoreCase, "アa", {2}},
      {"width folded", "a", kJapaneseWidth, "アａ", {2}},
      {"backslash in 表示", "\\", kJapaneseExact, "表示", {}},
      {"backslash in ソフト", "\\", kJapaneseExact, "ソフト\\", {6}},
      {"fuzzy method", "C", kFuzzy, "海C", {2}},
      {"whole word", "A", kEnglishWholeWord, "ア A", {3}},
      {"ignored space inside the match", "ab", kJapaneseSpaces, "ヂ b a b", {5}},
      {"ignored line break inside the match", "ab", kJapaneseLineBreaks, "ヂ\nb", {}},
  });
}

// A match counts only if the bytes on both sides bound it, and the start and end of the file do so
// too. The two methods class bytes differently: あ ends in 0xA0, which bounds cat under the
// Japanese method but is a word byte under the English one.
TEST(PlainSearch, WholeWord) {
  RunCases({
      {"bounded by blank and stop", "cat", kJapaneseWholeWord, "a cat.", {2}},
      {"letter follows", "cat", kJapaneseWholeWord, "cats", {}},
      {"low line follows", "cat", kJapaneseWholeWord, "cat_", {}},
      {"low line then full stop", "cat_", kJapaneseWholeWord, "cat_.", {}},
      // '_' joins the symbol bytes around it to its word.
      {"low line then blank", "cat_", kJapaneseWholeWord, "cat_ ", {}},
      {"low line before", "cat", kJapaneseWholeWord, "_cat", {}},
      {"letter before", "cat", kJapaneseWholeWord, "xcat", {}},
      {"start of file", "cat", kJapaneseWholeWord, "cat dog", {0}},
      {"end of file", "cat", kJapaneseWholeWord, "the cat", {4}},
      {"Japanese text around a Latin word", "cat", kJapaneseWholeWord, "あcatあ", {2}},
      {"English method: bytes from 0x80 are word bytes", "cat", kEnglishWholeWord, "あcatあ", {}},
      // Classes are byte based: the second byte of 猫 is 'L'.
      {"second byte that is a letter", "cat", kJapaneseWholeWord, "猫cat", {}},
      {"English method: blanks bound", "cat", kEnglishWholeWord, "a cat b", {2}},
      // A keyword that begins or ends with Japanese text switches it off.
      {"switched off by Japanese keyword", "猫c", kJapaneseWholeWord, "x猫cat", {1}},
  });
}

TEST(PlainSearch, JapaneseCaseAndWidth) {
  // Folded forms differ in byte length, so offsets grow unevenly: in the four-form text abc is at
  // 0, ABC at 4, ａｂｃ at 8 and, after six bytes and a blank, ＡＢＣ at 15. The Cyrillic gap row
  // matters because Shift_JIS skips 0x847F: н is 0x30 above Н (0x847E, 0x844E), but о is 0x31
  // above О (0x8480, 0x844F), so one fixed distance would fail.
  RunCases({
      {"full-width case ignored", "ＡＢＣ", kJapaneseIgnoreCase, "ａｂｃ", {0}},
      {"full-width case kept", "ＡＢＣ", kJapaneseExact, "ａｂｃ", {}},
      {"no width folding without the flag", "ＡＢＣ", kJapaneseIgnoreCase, "abc ABC", {}},
      {"every width and case", "ＡＢＣ", kJapaneseWidth, "abc ABC ａｂｃ ＡＢＣ", {0, 4, 8, 15}},
      {"width without case", "ＡＢＣ", kJapaneseWidthExactCase, "abc ABC ａｂｃ ＡＢＣ", {4, 15}},
      {"full-width voiced kana finds the half-width pair", "ガ", kJapaneseWidth, "ｶﾞガ", {0, 2}},
      {"half-width pair finds the full-width kana", "ｶﾞ", kJapaneseWidth, "ガｶﾞ", {0, 2}},
      {"semi-voiced", "パン", kJapaneseWidth, "ﾊﾟﾝ", {0}},
      {"hiragana is never katakana", "が", kJapaneseWidth, "ガｶﾞ", {}},
      {"katakana is never hiragana", "ガ", kJapaneseWidth, "が", {}},
      {"digits", "１２", kJapaneseWidth, "12１２", {0, 2}},
      {"ヴ finds ｳﾞ", "ヴ", kJapaneseWidth, "ｳﾞ", {0}},
      {"mixed widths in one match", "カタカナ", kJapaneseWidth, "ｶﾀカﾅ", {0}},
      {"space finds the full-width space", "a b", kJapaneseWidth, "a　b", {0}},
      {"English method: no width folding", "ａ", kEnglishWidth, "a", {}},
      {"English method: no double-byte case", "Ａ", kEnglishIgnoreCase, "ａ", {}},
      // Shift_JIS has both cases of the Greek and Cyrillic letters.
      {"Greek case ignored", "αβγ", kJapaneseIgnoreCase, "ΑΒΓ αβγ", {0, 7}},
      {"Greek upper finds lower", "ΑΩ", kJapaneseIgnoreCase, "αω", {0}},
      {"Greek case kept", "αβγ", kJapaneseExact, "ΑΒΓ", {}},
      {"Cyrillic case ignored", "абв", kJapaneseIgnoreCase, "АБВ", {0}},
      {"Cyrillic around the gap in the code table", "нояЁ", kJapaneseIgnoreCase, "НОЯё", {0}},
      {"Greek case with width folding", "ΣΩ", kFuzzy, "σω", {0}},
      {"Cyrillic case with width folding", "жэ", kJapaneseWidth, "ЖЭ", {0}},
      {"Greek is no Latin", "α", kJapaneseWidth, "a", {}},
  });
}

TEST(PlainSearch, IgnorableBytes) {
  // Ignored characters are skipped between the matched ones, and the reported offset is that of
  // the first matched byte. In a・b a-b a=b the first match takes four bytes and a blank follows,
  // so a-b is at 5, while = is not in the list and a=b stays out. A keyword made of spaces alone
  // keeps them, as skipping them would leave nothing to search for.
  RunCases({
      {"space", "ab", kJapaneseSpaces, "a b", {0}},
      {"TAB", "ab", kJapaneseSpaces, "a\tb", {0}},
      {"full-width space", "ab", kJapaneseSpaces, "a　b", {0}},
      {"several blanks", "abc", kJapaneseSpaces, "a \t b　c", {0}},
      {"English method keeps the full-width space", "ab", kEnglishSpaces, "a　b", {}},
      {"spaces kept without the flag", "ab", kJapaneseExact, "a b", {}},
      {"CR LF", "ab", kJapaneseLineBreaks, "a\r\nb", {0}},
      {"LF", "ab", kJapaneseLineBreaks, "a\nb", {0}},
      {"keyword ending in LF after an ignored CR", "ab\n", kJapaneseLineBreaks, "xxab\r\n", {2}},
      {"line breaks kept without the flag", "ab", kJapaneseSpaces, "a\nb", {}},
      {"fuzzy across a space", "ｷｰﾜｰﾄﾞ", kFuzzy, "キー ワード", {0}},
      {"fuzzy across a line break", "ｷｰﾜｰﾄﾞ", kFuzzy, "キー\r\nワード", {0}},
      {"fuzzy half-width text", "ｷｰﾜｰﾄﾞ", kFuzzy, "ｷｰ ﾜｰﾄﾞ", {0}},
      {"other ignored characters", "ab", "100000000・-", "a・b a-b a=b", {0, 5}},
      {"other ignored: English takes bytes", "ab", "000000000-", "a-b", {0}},
      // What the method skips in the text it skips in the keyword too.
      {"space in the keyword", "A B", kJapaneseSpaces, "ABC", {0}},
      {"space in the keyword, fuzzy", "A B", kFuzzy, "abc", {0}},
      {"full-width space in the keyword", "ｺｰﾄﾞ　ﾈｰﾑ", kFuzzy, "コードネーム", {0}},
      {"half-width kana with a space", "ｺｰﾄﾞ ﾈｰﾑ", kFuzzy, "ｺｰﾄﾞﾈｰﾑ コードネーム", {0, 8}},
      {"TAB in the keyword", "a\tb", kJapaneseSpaces, "ab", {0}},
      {"other ignored character in the keyword", "a・b", "100000000・", "ab a・b", {0, 3}},
      {"keyword of spaces only is searched as written", " ", kJapaneseSpaces, "a b", {1}},
      {"spaces count without the flag", "A B", kJapaneseExact, "ABC A B", {4}},
  });
}

// The order matters: if the ・ ignored by the first search stayed in force, the second would match
// as well.
TEST(PlainSearch, OtherIgnoredCharactersBelongToTheirMethod) {
  EXPECT_EQ(Offsets("ab", "100000000・", "a・b"), (std::vector<int64_t>{0}));
  EXPECT_EQ(Offsets("ab", kJapaneseExact, "a・b"), (std::vector<int64_t>{}));
}

TEST(PlainSearch, HitsCarryLengthAndPosition) {
  Search search("ab", kFuzzy, "x a\r\n b y");
  ASSERT_EQ(search.reader.hits.size(), 1u);
  // The length covers the skipped bytes too: a, CR, LF, blank and b make 5, though the keyword has
  // 2.
  EXPECT_EQ(search.reader.hits[0], (Hit{2, 5, "a\r\n b"}));
  EXPECT_EQ(search.reader.hitKinds, (std::vector<int>{1}));
}

// Three hits share a single entry, and a file without a hit gets none.
TEST(PlainSearch, FileListedOnceBeforeItsFirstHit) {
  Search found("a", kEnglishExact, "a a a");
  EXPECT_EQ(found.reader.entryKinds, (std::vector<int>{1}));
  EXPECT_EQ(found.reader.hits.size(), 3u);
  EXPECT_EQ(found.reader.settles, (std::vector<int>{0}));  // leftovers of an earlier file

  Search notFound("b", kEnglishExact, "a a a");
  EXPECT_TRUE(notFound.reader.entryKinds.empty());
}

TEST(PlainSearch, EmptyKeywordRunsNoDive) {
  MemoryReader reader("abc");
  CGrepEngin_SIMPLE engine(reader, Request("", kEnglishExact));
  EXPECT_EQ(engine.Prepare(), 0);
}

// A 1200-byte file of 'x' with the keyword at one offset.
std::string WithKeywordAt(int offset, const std::string& keyword, size_t size = 1200, char filler = 'x') {
  std::string text(size, filler);
  // Overwrites filler instead of inserting, so the text keeps its size as long as offset plus the
  // keyword's length stays within it.
  text.replace(offset, keyword.size(), keyword);
  return text;
}

// The offsets cover every position around the starts at 255, 510 and 765. At 253 the keyword is
// whole only in the first block, at 508 it runs past that block's last byte (510) and is whole
// only in the second, and at 300 it is whole in both, yet must be reported once.
TEST(PlainSearchBlocks, KeywordFoundOnceAroundBlockBoundaries) {
  // Blocks of 511 bytes; the second starts at file offset 255, the third at 510.
  for (int offset = 240; offset <= 780; ++offset) {
    SCOPED_TRACE(offset);
    Search search("needle", kEnglishExact, WithKeywordAt(offset, "needle"), 512);
    // ASSERT, because the next line reads hits[0], which must exist.
    ASSERT_EQ(search.reader.hits.size(), 1u);
    EXPECT_EQ(search.reader.hits[0], (Hit{offset, 6, "needle"}));
  }
}

TEST(PlainSearchBlocks, WidthFoldedPairStraddlesBlocks) {
  std::string text = std::string(509, 'x') + "ｶﾞ" + std::string(300, 'x');
  Search search("ガ", kJapaneseWidth, text, 512);
  // ｶ is at 509 and ﾞ at 510, where the third block starts. The blocks from 0 and 255 hold the
  // whole pair and the third only its mark, and a single hit must result.
  EXPECT_EQ(search.reader.Offsets(), (std::vector<int64_t>{509}));
}

TEST(PlainSearchBlocks, WholeWordAtTheEndOfAFullBlock) {
  // " cat" ends at the first block's last valid byte (index 510).
  std::string head = std::string(506, 'x') + " cat";
  // Only the byte after the keyword differs between this search and the next: s extends the word
  // to cats, while a blank bounds it. The hit is at 507, after 506 fillers and one blank.
  EXPECT_EQ(Search("cat", kEnglishWholeWord, head + "s" + std::string(100, 'x'), 512).reader.Offsets(),
            (std::vector<int64_t>{}));
  EXPECT_EQ(Search("cat", kEnglishWholeWord, head + " " + std::string(100, 'x'), 512).reader.Offsets(),
            (std::vector<int64_t>{507}));
  // The file ends with the full block: the driver's last block repeats its
  // end and holds nothing new.
  EXPECT_EQ(Search("cat", kEnglishWholeWord, head, 512).reader.Offsets(), (std::vector<int64_t>{507}));
}

TEST(PlainSearchBlocks, WholeWordAtTheStartOfALaterBlock) {
  // "a", 255 spaces, "b": a 257-byte match with spaces ignored.
  std::string spaced = "a" + std::string(255, ' ') + "b";
  const char* method = "000011000";  // English, whole word, ignore spaces
  EXPECT_EQ(Search("ab", method, spaced + " tail", 600).reader.Offsets(), (std::vector<int64_t>{0}));
  // The same match beginning at the second block's first byte (file offset
  // 343): the byte before is not in the block, so it is no boundary.
  std::string later = std::string(342, 'x') + " " + spaced + " tail";
  // The first block cannot report it either: it ends at offset 598, and the match runs from 343 to
  // 599. So only the second block holds the match whole, and there the blank at 342 is out of
  // sight.
  EXPECT_EQ(Search("ab", method, later, 600).reader.Offsets(), (std::vector<int64_t>{}));
}

// Counting the run from the block's start would go wrong. With 250 x and 300 times 0x83, 'A' is at
// 550 and is a character of its own, but the second block starts at 255 and sees only 295 of those
// bytes, an odd number that would make 'A' a second byte.
TEST(PlainSearchBlocks, RunsOfLeadRangeBytesAcrossBlockStarts) {
  // Blocks of 511 bytes start at file offsets 0, 255, 510, 765...: a run of
  // 0x83 bytes that crosses them decides whether the 'A' behind it is a
  // character or the second byte of ア.
  for (int before = 250; before < 262; ++before) {
    for (int run : {300, 301, 600, 601}) {
      SCOPED_TRACE(testing::Message() << before << " x, " << run << " times 0x83");
      std::string text = std::string(static_cast<size_t>(before), 'x') + std::string(static_cast<size_t>(run), '\x83') +
                         "A" + std::string(40, 'x');
      std::vector<int64_t> expected;
      // The reference is worked out over the whole text at once, so block starts cannot influence
      // it.
      if (CharacterStarts(text)[static_cast<size_t>(before + run)]) expected.push_back(before + run);
      // Plain mode, and expression mode with a second keyword.
      for (const char* keyword : {"A", "A || zz"}) {
        // Built by hand and not through Search, which would convert the text from UTF-8; these raw
        // 0x83 bytes are already Shift_JIS.
        MemoryReader reader(text, 512);
        CGrepRequest request = Request(keyword, kJapaneseExact);
        // True for the longer keyword only: index 1 of "A" is the terminating zero, that of "A ||
        // zz" a blank.
        request.expressionMode = keyword[1] != 0;
        CGrepEngin_SIMPLE engine(reader, request);
        ASSERT_EQ(engine.Prepare(), 1);
        EXPECT_EQ(engine.SearchFile(), 1);
        EXPECT_EQ(reader.Offsets(), expected) << keyword;
      }
    }
  }
}

TEST(PlainSearchBlocks, MatchLongerThanTheOverlapIsGivenUp) {
  // 'a' at file offset 200 in the first block only, 'b' at 520 in the
  // second, which starts at 255.
  std::string text = std::string(200, 'x') + "a" + std::string(319, ' ') + "b" + std::string(50, 'x');
  // The match spans 321 bytes, from 200 to 520, but neighbouring blocks share only 256. The first
  // block ends at 510, before the 'b', and the second starts after the 'a', so neither holds it
  // whole. With the larger buffer one block holds the entire file and the match is found.
  EXPECT_EQ(Search("ab", kJapaneseSpaces, text, 512).reader.Offsets(), (std::vector<int64_t>{}));
  EXPECT_EQ(Search("ab", kJapaneseSpaces, text, 4096).reader.Offsets(), (std::vector<int64_t>{200}));
}

TEST(PlainSearchFailures, ReadErrorStopsTheDive) {
  MemoryReader reader(WithKeywordAt(10, "needle"), 512);
  // The first block is read and searched as usual, so the hit at 10 is already reported when the
  // second read fails.
  reader.failReadAt = 2;
  CGrepEngin_SIMPLE engine(reader, Request("needle", kEnglishExact));
  ASSERT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 0);
  EXPECT_EQ(reader.Offsets(), (std::vector<int64_t>{10}));
  // A search that runs to its end leaves a single 0 here; a stopped one adds a second.
  EXPECT_EQ(reader.settles, (std::vector<int>{0, 0}));
}

TEST(PlainSearchFailures, CancelAtABlock) {
  MemoryReader reader("needle");
  // Cancelled at the check for the block itself, before any match in it is reported.
  reader.cancelAtCheck = 1;
  CGrepEngin_SIMPLE engine(reader, Request("needle", kEnglishExact));
  ASSERT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 0);
  EXPECT_TRUE(reader.hits.empty());
  EXPECT_EQ(reader.settles, (std::vector<int>{0, 0}));
}

TEST(PlainSearchFailures, CancelAtAMatch) {
  MemoryReader reader("needle needle");
  reader.cancelAtCheck = 3;  // the block, the first match, the second match
  CGrepEngin_SIMPLE engine(reader, Request("needle", kEnglishExact));
  ASSERT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 0);
  // The first match passed its check and stays recorded; the one at 7 was cancelled before it was
  // reported.
  EXPECT_EQ(reader.Offsets(), (std::vector<int64_t>{0}));
  EXPECT_EQ(reader.settles, (std::vector<int>{0, 0}));
}

// The entry comes before the first hit, so refusing it leaves no hits at all. Refusing the second
// hit keeps the one at 0 and ends the search, so the third 'a' at 4 is not reported either.
TEST(PlainSearchFailures, RefusalsStopTheDive) {
  MemoryReader refusesEntry("a a");
  refusesEntry.refuseEntry = true;
  CGrepEngin_SIMPLE first(refusesEntry, Request("a", kEnglishExact));
  ASSERT_EQ(first.Prepare(), 1);
  EXPECT_EQ(first.SearchFile(), 0);
  EXPECT_TRUE(refusesEntry.hits.empty());

  MemoryReader refusesHit("a a a");
  refusesHit.refuseHitAt = 2;
  CGrepEngin_SIMPLE second(refusesHit, Request("a", kEnglishExact));
  ASSERT_EQ(second.Prepare(), 1);
  EXPECT_EQ(second.SearchFile(), 0);
  EXPECT_EQ(refusesHit.Offsets(), (std::vector<int64_t>{0}));
}

}  // namespace
