// Expression dives over one in-memory file: which files are listed and with
// which hit lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelpra/keywords/grep_engine.h"
#include "tests/keywords/memory_reader.h"
#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::Hit;
using keywords_test::MemoryReader;
using keywords_test::Sjis;

constexpr const char* kEnglishExact = "000000000";
constexpr const char* kJapaneseIgnoreCase = "110000000";
constexpr const char* kEnglishWholeWord = "000010000";

CGrepRequest ExpressionRequest(const std::string& expression, const std::string& attributes,
                               const CMetaChars& meta = CMetaChars()) {
  CGrepRequest request;
  request.keyword = Sjis(expression);
  request.expressionMode = true;
  request.method.Decode(CDString(attributes));
  request.metaChars = meta;
  return request;
}

struct Dive {
  Dive(const std::string& expression, const std::string& text, const std::string& attributes = kEnglishExact,
       int bufferSize = 4096)
      : reader(Sjis(text), bufferSize), engine(reader, ExpressionRequest(expression, attributes)) {
    prepared = engine.Prepare();
    if (prepared) result = engine.SearchFile();
  }
  // The hit texts that stay listed, UTF-8.
  std::vector<std::string> Kept() const {
    std::vector<std::string> kept;
    if (!reader.Listed()) return kept;
    for (const Hit& hit : reader.hits) kept.push_back(platform::Cp932ToUtf8(hit.text));
    return kept;
  }
  MemoryReader reader;
  CGrepEngin_SIMPLE engine;
  int prepared = 0;
  int result = -1;
};

struct Case {
  const char* expression;
  const char* text;
  bool listed;
  std::vector<std::string> hits;  // kept hit texts, in order
};

void RunCases(const std::vector<Case>& cases, const char* attributes = kEnglishExact) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + " in \"" + c.text + "\"");
    Dive dive(c.expression, c.text, attributes);
    ASSERT_EQ(dive.prepared, 1);
    EXPECT_EQ(dive.result, 1);
    EXPECT_EQ(dive.reader.Listed(), c.listed);
    EXPECT_EQ(dive.Kept(), c.hits);
  }
}

TEST(ExpressionSearch, VerdictTable) {
  RunCases({
      {"cat && dog", "a cat and a dog", true, {"cat", "dog"}},
      {"cat && dog", "a cat, a cat and a dog", true, {"cat", "cat", "dog"}},
      {"cat && dog", "a cat", false, {}},
      {"cat && dog", "a dog", false, {}},
      {"cat || dog", "a dog", true, {"dog"}},
      {"cat || dog", "a cat and a dog", true, {"cat", "dog"}},
      {"cat || dog", "a bird", false, {}},
      {"cat % dog", "a cat", true, {"cat"}},
      {"cat % dog", "a dog", true, {"dog"}},
      {"cat % dog", "a cat and a dog", false, {}},
      {"cat % dog", "a bird", false, {}},
      {"! cat", "a dog", true, {}},
      {"! cat", "a cat", false, {}},
      {"cat && (dog || fox)", "cat fox", true, {"cat", "fox"}},
      {"cat && (dog || fox)", "dog cat", true, {"dog", "cat"}},
      {"cat && (dog || fox)", "cat", false, {}},
      {"cat && (dog || fox)", "dog fox", false, {}},
      {"cat && ! dog", "cat cat", true, {"cat", "cat"}},
      {"cat && ! dog", "cat dog cat", false, {}},
      {"ab[cd]ef", "xabefx", true, {"abef"}},
      {"ab[cd]ef", "xabcdefx", true, {"abcdef"}},
      {"ab[cd]ef", "xabxxefx", false, {}},
      {"ab[cd|ef]", "abcd", true, {"abcd"}},
      {"ab[cd|ef]", "abef", true, {"abef"}},
      {"ab[cd|ef]", "ab", false, {}},
      {"ab[cd|ef]", "abxy", false, {}},
      {"ab[^cd]", "abcd", false, {}},
      {"ab[^cd]", "abcd abx", true, {"ab"}},
      {"ab[^cd]", "abx abcd", true, {"ab"}},
      {"ab[^cd]", "xab", true, {"ab"}},
      {"ab[^cd]", "abab", true, {"ab", "ab"}},
      {"ab[^cd]", "ababcd", true, {"ab"}},
      // Stops inside the excluded part keep the hit to withdraw.
      {"cb[^aaa]", "cbaaa", false, {}},
      {"cb[^aaa]", "cbaaa cbx", true, {"cb"}},
      // The excluded part after a later occurrence keeps an earlier free one.
      {"abc[^d]", "abcX abcd", true, {"abc"}},
      {"abc[^d]", "abcd abcX", true, {"abc"}},
      {"abc[^d]", "abcX abcd abcd", true, {"abc"}},
      {"abc[^d]", "abcd abcd", false, {}},
      {"abc[^d]", "abcXabcd", true, {"abc"}},
      {"abc[^de]", "abcX abcde", true, {"abc"}},
  });
}

TEST(ExpressionSearch, ExcludedPartsUnderTheDefaultMethod) {
  RunCases(
      {
          {"abc[^d]", "abcX abcd", true, {"abc"}},
          {"abc[^d]", "abcX abcd\n", true, {"abc"}},
          {"abc[^d]", "abcd abcX", true, {"abc"}},
      },
      kJapaneseIgnoreCase);
}

TEST(ExpressionSearch, ConjunctionAndNegationStopAtTheFirstExcludedKeyword) {
  Dive dive("cat && ! dog", "cat dog cat dog");
  EXPECT_FALSE(dive.reader.Listed());
  // The scan ends at the first dog: the second cat is never reported.
  EXPECT_EQ(dive.reader.Offsets(), (std::vector<int64_t>{0}));
  EXPECT_EQ(dive.reader.settles, (std::vector<int>{0, 0}));
}

TEST(ExpressionSearch, HitsAreProvisionalAndSettledByTheVerdict) {
  Dive dive("cat || dog", "dog cat");
  EXPECT_EQ(dive.reader.entryKinds, (std::vector<int>{2}));
  EXPECT_EQ(dive.reader.hitKinds, (std::vector<int>{2, 2}));
  EXPECT_EQ(dive.reader.settles, (std::vector<int>{0, 1}));
  EXPECT_EQ(dive.reader.hits, (std::vector<Hit>{{0, 3, "dog"}, {4, 3, "cat"}}));
}

TEST(ExpressionSearch, GroupingIsLeftToRight) {
  // (cat || dog) && fox, not cat || (dog && fox).
  RunCases({
      {"cat || dog && fox", "cat", false, {}},
      {"cat || dog && fox", "cat fox", true, {"cat", "fox"}},
      {"cat && dog || fox", "fox", true, {"fox"}},
  });
}

TEST(ExpressionSearch, BlocksAtTheEdgesOfAKeyword) {
  RunCases({
      // A block at the start of a keyword is required.
      {"[ab]cd", "cd", false, {}},
      {"[ab]cd", "abcd", true, {"abcd"}},
      // At its end it is optional.
      {"ab[cd]", "abx", true, {"ab"}},
      // Both the optional form and the full one hold, each a hit.
      {"ab[cd]", "abcd", true, {"ab", "abcd"}},
  });
}

TEST(ExpressionSearch, NestedAlternativesOfTheSampleEntry) {
  const char* expression = "[Windows|ウィンドウズ][95|NT|XP|2008|Vista|7]";
  RunCases(
      {
          {expression, "Windows95", true, {"Windows95"}},
          {expression, "ウィンドウズXP", true, {"ウィンドウズXP"}},
          {expression, "Windows Vista", false, {}},
          {expression, "WindowsME", false, {}},
      },
      kJapaneseIgnoreCase);
}

TEST(ExpressionSearch, JapaneseKeywords) {
  RunCases(
      {
          {"全文 && 検索", "全文を検索する", true, {"全文", "検索"}},
          {"全文 && 検索", "全体を検索する", false, {}},
          {"全文||検索", "検索", true, {"検索"}},
      },
      kJapaneseIgnoreCase);
}

TEST(ExpressionSearch, WildcardsAndEscapes) {
  RunCases({
      {"a?c && x", "abc x", true, {"abc", "x"}},
      {"a*c && x", "abbbc x", true, {"abbbc", "x"}},
      {"A\\&&B", "A&&B", true, {"A&&B"}},
      {"E\\x4E || zz", "EN", true, {"EN"}},
      {"\\(x\\) && y", "(x) y", true, {"(x)", "y"}},
  });
}

// ア is 0x83 0x41, ャ 0x83 0x83, ヂ 0x83 0x61, ッ 0x83 0x62: a second byte
// may equal a keyword's bytes, but no keyword begins there.
TEST(ExpressionSearch, MatchesBeginOnCharacters) {
  RunCases(
      {
          {"ア || zz", "ャA", false, {}},
          {"ア || zz", "ャA ャア", true, {"ア"}},
          {"A && x", "ア x", false, {}},
          {"a*c || zz", "aヂc", true, {"aヂc"}},
          {"zz || *b", "ッ", false, {}},
          {"zz || *b", "ッb", true, {"b"}},
          {"ア[イ|ウ] || zz", "ャAイ", false, {}},
          {"ア[イ|ウ] || zz", "ャAイ アウ", true, {"アウ"}},
          {"ab[^cd]", "ヂbx", false, {}},
          {"ab[^cd]", "ヂbx abcd ab", true, {"ab"}},
          {"ab[cd]", "ヂbcd", false, {}},
          {"[ヂ|ッ]b || zz", "ャbb", false, {}},
          {"[ヂ|ッ]b || zz", "ャbb ッb", true, {"ッb"}},
      },
      kJapaneseIgnoreCase);
}

// A keyword other than the last whose last piece ends in a wildcard still
// gets a byte that stops the scan.
TEST(ExpressionSearch, KeywordEndingInAWildcardIsFound) {
  RunCases({
      {"abc* && def", "xxabcyy def", true, {"abc", "def"}},
      {"abc* || def", "xxabcyy", true, {"abc"}},
      {"ab[cd*] && zz", "abcd zz", true, {"ab", "abcd", "zz"}},
  });
}

// Every keyword is tried with its right end at each stop, so two keywords
// that end on the same byte are both found there.
TEST(ExpressionSearch, KeywordsEndingOnTheSameByte) {
  RunCases({
      {"abc && bc", "xabc", true, {"bc", "abc"}},
      {"bc && abc", "xabc", true, {"abc", "bc"}},
      {"c && bc && abc", "abc", true, {"abc", "bc", "c"}},
  });
}

TEST(ExpressionSearch, OneKeywordRunsInPlainMode) {
  Dive plain("(needle)", "a needle");
  EXPECT_EQ(plain.reader.entryKinds, (std::vector<int>{1}));
  EXPECT_EQ(plain.reader.hits, (std::vector<Hit>{{2, 6, "needle"}}));
  // A wildcard, an escape or the NOT symbol keeps the evaluator.
  for (const char* expression : {"need?e", "need\\le", "! needle"}) {
    SCOPED_TRACE(expression);
    Dive dive(expression, "a needle");
    EXPECT_EQ(dive.reader.entryKinds, (std::vector<int>{2}));
  }
}

TEST(ExpressionSearch, RefusedExpressionRunsNoDive) {
  MemoryReader reader("abc");
  CGrepEngin_SIMPLE engine(reader, ExpressionRequest("a b", kEnglishExact));
  EXPECT_EQ(engine.Prepare(), 0);
}

TEST(ExpressionSearch, WordStyleOperators) {
  CMetaChars words;
  words.SetWordStyle();
  MemoryReader reader("a cat and a dog");
  CGrepEngin_SIMPLE engine(reader, ExpressionRequest("cat and dog", kEnglishExact, words));
  ASSERT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 1);
  EXPECT_TRUE(reader.Listed());
  EXPECT_EQ(reader.Offsets(), (std::vector<int64_t>{2, 12}));
}

TEST(ExpressionSearch, WholeWord) {
  RunCases(
      {
          {"cat && dog", "cats dog", false, {}},
          {"cat && dog", "cat dog", true, {"cat", "dog"}},
          {"ab[cd]ef", "x abcdef y", true, {"abcdef"}},
          {"ab[cd]ef", "x abcdefg y", false, {}},
          {"ab[cd]ef", "x zabef y", false, {}},
      },
      kEnglishWholeWord);
}

std::string Filler(size_t size) { return std::string(size, 'x'); }

TEST(ExpressionSearchBlocks, KeywordsInDifferentBlocks) {
  // Blocks of 511 bytes; later blocks start 256 bytes before the previous end.
  std::string text = "cat" + Filler(1500) + "dog" + Filler(100);
  Dive dive("cat && dog", text, kEnglishExact, 512);
  EXPECT_TRUE(dive.reader.Listed());
  EXPECT_EQ(dive.reader.Offsets(), (std::vector<int64_t>{0, 1503}));
}

TEST(ExpressionSearchBlocks, KeywordStraddlingABoundaryIsFoundOnce) {
  for (int offset = 500; offset <= 520; ++offset) {
    SCOPED_TRACE(offset);
    std::string text = Filler(offset) + "needle" + Filler(600);
    Dive dive("needle || zz", text, kEnglishExact, 512);
    EXPECT_EQ(dive.reader.Offsets(), (std::vector<int64_t>{offset}));
  }
}

TEST(ExpressionSearchFailures, ReadErrorCancelAndRefusals) {
  std::string text = "cat" + Filler(1500) + "dog";
  {
    MemoryReader reader(text, 512);
    reader.failReadAt = 2;
    CGrepEngin_SIMPLE engine(reader, ExpressionRequest("cat && dog", kEnglishExact));
    ASSERT_EQ(engine.Prepare(), 1);
    EXPECT_EQ(engine.SearchFile(), 0);
    EXPECT_EQ(reader.settles, (std::vector<int>{0, 0}));
  }
  {
    MemoryReader reader(text, 512);
    reader.cancelAtCheck = 2;  // the first block, then the match of cat
    CGrepEngin_SIMPLE engine(reader, ExpressionRequest("cat && dog", kEnglishExact));
    ASSERT_EQ(engine.Prepare(), 1);
    EXPECT_EQ(engine.SearchFile(), 0);
    EXPECT_TRUE(reader.hits.empty());
    EXPECT_EQ(reader.settles, (std::vector<int>{0, 0}));
  }
  {
    MemoryReader reader(text);
    reader.refuseEntry = true;
    CGrepEngin_SIMPLE engine(reader, ExpressionRequest("cat && dog", kEnglishExact));
    ASSERT_EQ(engine.Prepare(), 1);
    EXPECT_EQ(engine.SearchFile(), 0);
    EXPECT_TRUE(reader.hits.empty());
  }
  {
    MemoryReader reader(text);
    reader.refuseHitAt = 1;
    CGrepEngin_SIMPLE engine(reader, ExpressionRequest("cat && dog", kEnglishExact));
    ASSERT_EQ(engine.Prepare(), 1);
    EXPECT_EQ(engine.SearchFile(), 0);
  }
}

TEST(ExpressionSearch, EngineServesManyFiles) {
  MemoryReader first("cat dog");
  CGrepEngin_SIMPLE engine(first, ExpressionRequest("cat && dog", kEnglishExact));
  ASSERT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 1);
  EXPECT_TRUE(first.Listed());
  // The same engine, the reader's next file: state starts clean.
  EXPECT_EQ(engine.SearchFile(), 1);  // the reader is at its end: an empty file
  EXPECT_EQ(first.settles.back(), 0);
}

}  // namespace
