// The index's candidates: every text a dive can find the keyword in is one,
// whatever the method folds; a text without it is not.
#include <gtest/gtest.h>

#include "kelpra/index/candidate_query.h"
#include "kelpra/index/index_database.h"
#include "platform/codepage.h"
#include "tests/support/temp_tree.h"

namespace {

using Position = CSearchMethodRecord::Position;

// Puts one text into a fresh index and asks whether the query built from a keyword names that
// text's file. A candidate is a file worth reading, not yet a hit: a yes may be wrong, but a no
// would lose a hit. The tables therefore list texts that must stay in and texts that can be ruled
// out.
struct CCase {
  const char* text;     // UTF-8
  const char* keyword;  // UTF-8
  bool expression;
  bool candidate;
};

bool IsCandidate(const CCase& c, const CSearchMethodRecord& method = {}) {
  // Declared before the writer, so the folder outlives the index that is open in it.
  testing_support::TempTree tree;
  kindex::CIndexWriter writer(tree.Path("index"));
  writer.BeginFoundFile("/t/a.txt", {});
  writer.AddText("", platform::Utf8ToCp932(c.text), {});
  writer.Commit();
  CMetaChars metaChars;
  metaChars.SetStandard();
  CGrepRequest request{CDString(platform::Utf8ToCp932(c.keyword)), c.expression, method, metaChars};
  return writer.Candidates(kindex::CandidateQuery(request)).count("/t/a.txt") == 1;
}

TEST(CandidateQuery, KeepsEveryTextAFoldingMethodFindsTheKeywordIn) {
  // Some keywords offer no pair of neighbouring characters to look up: 検 is a single one, and
  // a?b?c has no two fixed ones side by side. Such a keyword must not rule the text out.
  const CCase cases[] = {
      {"全角のＡＢＣ", "abc", false, true},
      {"abの後にbc", "abc", false, true},  // pairs apart: the matcher decides
      {"half abc", "ＡＢＣ", false, true},
      {"ｶﾞｷﾞｸﾞ", "ガギグ", false, true},
      {"ガギグ", "ｶﾞｷﾞｸﾞ", false, true},
      {"ΑΒΓ", "αβγ", false, true},
      {"ПРИВЕТ мир", "привет МИР", false, true},
      {"開発\r\n者", "開発者", false, true},
      {"A B\tC", "ABC", false, true},
      {"ABC", "A B", false, true},
      {"検索", "検", false, true},
      {"検索", "索", false, true},
      {"abcX abcd", "abc[^d]", true, true},
      {"abc xyz", "abc && xyz", true, true},
      {"abc", "abc || xyz", true, true},
      {"abc", "!xyz", true, true},
      {"abc", "xyz % abc", true, true},
      {"a-b-c", "a?b?c", true, true},
      {"開発者の一覧", "開*一覧", true, true},
      {"abc", "ab[x]c", true, true},
  };
  for (const CCase& c : cases) EXPECT_TRUE(IsCandidate(c)) << c.text << " / " << c.keyword;
}

TEST(CandidateQuery, LeavesOutTextsWithoutTheKeyword) {
  // With the space ignored, "ab c" holds the pairs ab and bc, while abd needs bd. In 開*一覧 the part
  // after the star is missing from the text.
  const CCase cases[] = {
      {"検索", "開発", false, false},
      {"ab c", "abd", false, false},
      {"abc", "abc && xyz", true, false},
      {"abc", "(xyz || uvw) && abc", true, false},
      {"開発者", "開*一覧", true, false},
      {"検", "索", false, false},
  };
  for (const CCase& c : cases) EXPECT_FALSE(IsCandidate(c)) << c.text << " / " << c.keyword;
}

TEST(CandidateQuery, PrunesNothingForMethodsTheCharacterPairsCannotServe) {
  CSearchMethodRecord bytes;
  bytes.kind = CSearchMethodRecord::kEnglish;
  // The text plainly lacks xyz and still has to be a candidate: for this kind the index rules
  // nothing out.
  EXPECT_TRUE(IsCandidate({"abc", "xyz", false, false}, bytes));
  CSearchMethodRecord skipping;
  skipping.otherIgnored = CDString("-");
  // The dive skips the hyphens and finds abc, but a and b are not neighbours in the text, so
  // asking for the pair ab would lose the hit.
  EXPECT_TRUE(IsCandidate({"a-b-c", "abc", false, false}, skipping));
}

}  // namespace
