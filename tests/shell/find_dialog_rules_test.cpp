#include "kelpra/shell/find_dialog_rules.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

TEST(KeywordFromBox, CutsAt255BytesWithoutSplittingACharacter) {
  EXPECT_EQ(KeywordFromBox(std::string(300, 'a')).keyword.view().size(), 255u);
  // 128 two-byte characters are 256 bytes: the 128th does not fit.
  std::string kanji;
  for (int i = 0; i < 128; ++i) kanji += "検";
  CBoxKeyword box = KeywordFromBox("a" + kanji);
  EXPECT_EQ(box.keyword.view().size(), 255u);
  box = KeywordFromBox(kanji);
  EXPECT_EQ(box.keyword.view().size(), 254u);
  EXPECT_FALSE(box.unheld);
  EXPECT_TRUE(KeywordFromBox("\xF0\x9F\x90\xAC").unheld);  // a dolphin has no Shift_JIS form
}

TEST(IsLoneRegisteredKeyword, OnlyABracketedNameAlone) {
  CMetaChars symbols;
  auto lone = [&](std::string_view text) { return IsLoneRegisteredKeyword(CDString(text), symbols); };
  EXPECT_TRUE(lone("[[date]]"));
  EXPECT_TRUE(lone("[[]]"));
  EXPECT_FALSE(lone("[[date]] and"));
  EXPECT_FALSE(lone("date"));
  EXPECT_FALSE(lone("[[date]"));
  EXPECT_FALSE(lone("[]"));
}

TEST(AreaWithFolder, ReplacesOrAppendsAndTidies) {
  EXPECT_EQ(AreaWithFolder("/a;/b", "/c", false), "/c");
  EXPECT_EQ(AreaWithFolder("/a;/b", "/c/", true), "/a;/b;/c");
  EXPECT_EQ(AreaWithFolder("/a;/b", "/a", true), "/a;/b");
  EXPECT_EQ(AreaWithFolder("", "/", true), "/");
}

}  // namespace
