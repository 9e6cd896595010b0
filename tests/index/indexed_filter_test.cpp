// The filter a dive asks about found files, over an index that a refresh
// goes on writing while the dive runs.
#include <gtest/gtest.h>

#include <string>

#include "kelpra/dive/text_converter.h"
#include "kelpra/index/candidate_query.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/indexed_filter.h"
#include "tests/support/temp_tree.h"

namespace {

// A text of its own for each round, so that each commit rewrites it.
std::string Text(int round) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "word" + std::to_string(i * 7 + round) + " 検索\n";
  return text;
}

TEST(IndexedFilter, ReadsTheFileWhenARefreshTookTheStoredTextAway) {
  testing_support::TempTree tree;
  std::string folder = tree.Path("index");
  kindex::CIndexWriter writer(folder);
  auto write = [&](int round) {
    writer.BeginFoundFile("/t/a.txt", {1, round, 1});
    writer.AddText("", Text(round), {CTextConverter::kKanjiCodes, ""});
    writer.Commit();
  };
  write(0);
  kindex::CIndexDatabase index(folder);
  kindex::CCandidateQuery everything;
  kindex::CIndexedFilter filter(index.KnownFiles(), index.Candidates(everything), {}, true, index.database());
  ASSERT_NE(filter.StoredText("/t/a.txt"), nullptr);
  // Commits after the dive opened the index reuse the blocks it read from:
  // the text is then either still the one it opened or none, never an error.
  for (int round = 1; round <= 6; ++round) write(round);
  std::shared_ptr<const CStoredText> stored;
  EXPECT_NO_THROW(stored = filter.StoredText("/t/a.txt"));
  std::string text;
  if (stored) {
    bool expanded = false;
    EXPECT_NO_THROW(expanded = stored->Text(text));
    if (expanded) {
      EXPECT_EQ(text, Text(0));
    }
  }
}

}  // namespace
