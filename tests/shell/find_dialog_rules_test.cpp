/*
 * Checks how text typed into the search dialog's boxes is cut and read: limits count Shift_JIS
 * bytes although the text arrives as UTF-8, bracketed names are recognised, and a chosen folder is
 * worked into the area text. The functions are called directly, with no dialog or settings behind
 * them.
 */
#include "kelpra/shell/find_dialog_rules.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace {

TEST(KeywordFromBox, CutsAt255BytesWithoutSplittingACharacter) {
  EXPECT_EQ(KeywordFromBox(std::string(300, 'a')).keyword.view().size(), 255u);
  // 128 two-byte characters are 256 bytes: the 128th does not fit.
  std::string kanji;
  // Each of these characters takes three bytes in UTF-8 but two in Shift_JIS. With the letter in
  // front, 1 + 127 * 2 fills all 255 bytes; without it the cut falls at 254, because the one free
  // byte cannot take half a character.
  for (int i = 0; i < 128; ++i) kanji += "検";
  CBoxKeyword box = KeywordFromBox("a" + kanji);
  EXPECT_EQ(box.keyword.view().size(), 255u);
  box = KeywordFromBox(kanji);
  EXPECT_EQ(box.keyword.view().size(), 254u);
  EXPECT_FALSE(box.unheld);
  EXPECT_TRUE(KeywordFromBox("\xF0\x9F\x90\xAC").unheld);  // a dolphin has no Shift_JIS form
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(LimitShiftJisBytes, CountsShiftJisBytesAndDropsWhatTheEditAddedBeforeTheCaret) {
  struct Case {
    const char* what;
    std::string text;
    // A byte offset into the UTF-8 text, while limit counts Shift_JIS bytes: "ab" and three kanji
    // put the caret at 2 + 9 = 11 but use 2 + 6 = 8 bytes of the limit.
    size_t caret;
    size_t limit;
    std::string kept;
    size_t keptCaret;
  };
  const std::string kanji127 = Repeat("検", 127);  // 254 bytes
  const Case cases[] = {
      {"fits as it is", "ab検", 5, 4, "ab検", 5},
      {"half-width katakana take one byte", Repeat("ｱ", 255), 765, 255, Repeat("ｱ", 255), 765},
      {"a typed kanji that would pass the limit goes", "a" + kanji127 + "字", 385, 255, "a" + kanji127, 382},
      {"a typed letter still fits the last byte", kanji127 + "a", 382, 255, kanji127 + "a", 382},
      {"a kanji is never cut in half", kanji127 + "字", 384, 255, kanji127, 381},
      {"a paste in the middle keeps the text after the caret", "ab" + Repeat("検", 3) + "cd", 11, 7,
       "ab検cd", 5},
      {"with the caret at the start the end goes", "abcdef", 0, 4, "abcd", 0},
      {"300 bytes are cut to 255", std::string(300, 'x'), 300, 255, std::string(255, 'x'), 255},
  };
  for (const Case& c : cases) {
    CBoxText box = LimitShiftJisBytes(c.text, c.caret, c.limit);
    EXPECT_EQ(box.text, c.kept) << c.what;
    EXPECT_EQ(box.caret, c.keptCaret) << c.what;
  }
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
  // A folder already in the list is not added twice.
  EXPECT_EQ(AreaWithFolder("/a;/b", "/a", true), "/a;/b");
  EXPECT_EQ(AreaWithFolder("", "/", true), "/");
}

}  // namespace
