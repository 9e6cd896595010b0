/*
 * Checks the set of search symbols: its two presets, the validation that returns 0 or the number
 * of the first bad slot, and the trip through the FindOption section of an ini file. The store
 * tests save one object and load into another, so a set passes between them through the file
 * alone. Whole sets are compared through Symbols, which flattens one to a string.
 */
#include "kelpra/keywords/metachars.h"

#include <gtest/gtest.h>

#include <string>

#include "kelpra/common/messages.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "tests/keywords/sjis_text.h"
#include "tests/support/temp_tree.h"

namespace {
using keywords_test::Sjis;

// Levels are left out of the string, so a test that depends on them has to compare them with
// kLevels itself.
std::string Symbols(const CMetaChars& meta) {
  std::string joined;
  for (int slot = 0; slot < CMetaChars::kSlotCount; ++slot) joined += meta[slot].text.str() + " ";
  return joined;
}

TEST(MetaChars, Presets) {
  CMetaChars meta;
  EXPECT_EQ(Symbols(meta), "? * && || % ! ( ) \\ [ ] | ^ ");
  meta.SetWordStyle();
  EXPECT_EQ(Symbols(meta), "? * AND OR XOR NOT ( ) \\ [ ] | ^ ");
  for (int slot = 0; slot < CMetaChars::kSlotCount; ++slot) EXPECT_EQ(meta[slot].level, CMetaChars::kLevels[slot]);
  meta.SetStandard();
  EXPECT_EQ(Symbols(meta), "? * && || % ! ( ) \\ [ ] | ^ ");
}

// A failure is reported as the slot plus one, which keeps slot 0 apart from success: a bad slot 8
// gives 9.
TEST(MetaChars, Validation) {
  struct Case {
    int slot;
    std::string symbol;  // UTF-8
    int result;
  } cases[] = {
      {0, "??", 1},        // two characters in a one-character slot
      {0, "", 1},          // empty
      {1, "a", 2},         // a letter
      {1, "5", 2},         // a digit
      {6, " ", 7},         // a space
      {8, "x", 9},         // a letter as the escape
      {9, "＜", 10},       // a double-byte character in a one-character slot
      {2, "ＡＮ", 0},      // two double-byte characters
      {2, "ANDS", 3},      // four characters
      {5, "否", 0},        // any one to three characters
      {12, "~", 0},        // the symbol ranges
      {12, "@", 0},        {12, "`", 0}, {12, "/", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    CMetaChars meta;
    meta[c.slot].text = Sjis(c.symbol);
    // A level set by hand shows that a passing Validate writes the slot's level back from kLevels.
    meta[c.slot].level = 7;
    EXPECT_EQ(meta.Validate(), c.result);
    if (c.result == 0) {
      EXPECT_EQ(meta[c.slot].level, CMetaChars::kLevels[c.slot]);
    }
  }
  // Slots are checked in order: the first invalid one counts.
  CMetaChars meta;
  // Slot 3 is emptied before slot 1, so the answer 2 comes from the slot order and not from the
  // order of the changes.
  meta[3].text = "";
  meta[1].text = "";
  EXPECT_EQ(meta.Validate(), 2);
}

TEST(MetaChars, SameSymbolInTwoSlotsIsAllowed) {
  CMetaChars meta;
  meta[CMetaChars::kExclusiveOr].text = "&&";
  EXPECT_EQ(meta.Validate(), 0);
}

class MetaCharsStore : public ::testing::Test {
 protected:
  platform::Profile Profile() const { return platform::Profile(tree_.Path("kelpra.ini")); }
  testing_support::TempTree tree_;
};

TEST_F(MetaCharsStore, MissingKeysGiveTheStandardSet) {
  CMetaChars meta;
  // Starting from the other preset proves that Load overwrites every slot; one that skipped
  // missing keys would leave AND and OR behind.
  meta.SetWordStyle();
  meta.Load(Profile());
  EXPECT_EQ(Symbols(meta), Symbols(CMetaChars()));
}

TEST_F(MetaCharsStore, SaveAndLoadRoundTrip) {
  CMetaChars saved;
  saved.SetWordStyle();
  saved[CMetaChars::kNot].text = Sjis("否");
  ASSERT_TRUE(saved.Save(Profile()));
  EXPECT_EQ(Profile().GetString("FindOption", "MetaChar5"), "否");  // UTF-8 in the file
  EXPECT_EQ(Profile().GetString("FindOption", "MetaChar12"), "^");
  CMetaChars loaded;
  loaded.Load(Profile());
  EXPECT_EQ(Symbols(loaded), Symbols(saved));
}

TEST_F(MetaCharsStore, InvalidStoredSetIsReplacedByTheStandardOne) {
  CMetaChars words;
  words.SetWordStyle();
  ASSERT_TRUE(words.Save(Profile()));
  // Only slot 0 becomes invalid here. The other stored symbols are still good, yet the whole set
  // is dropped, so slot 2 goes back from AND to && as well.
  ASSERT_TRUE(Profile().WriteString("FindOption", "MetaChar0", "??"));
  CMetaChars loaded;
  loaded.SetWordStyle();
  loaded.Load(Profile());
  EXPECT_EQ(Symbols(loaded), Symbols(CMetaChars()));
  // The next save writes the standard symbols.
  ASSERT_TRUE(loaded.Save(Profile()));
  EXPECT_EQ(Profile().GetString("FindOption", "MetaChar0"), "?");
  EXPECT_EQ(Profile().GetString("FindOption", "MetaChar2"), "&&");
}

TEST(MetaChars, HelpTextsUseTheStandardSymbols) {
  for (int slot = 0; slot < CMetaChars::kSlotCount; ++slot) {
    EXPECT_FALSE(MessageUtf8(CMetaChars::kFirstHelpMessage + slot).empty()) << slot;
  }
  EXPECT_NE(MessageUtf8(602).find("&&"), std::string_view::npos);
  EXPECT_NE(MessageUtf8(603).find("||"), std::string_view::npos);
  EXPECT_EQ(MessageUtf8(606), MessageUtf8(607));
  EXPECT_EQ(MessageUtf8(609), MessageUtf8(610));
  EXPECT_EQ(MessageUtf8(611).find("\\|"), std::string_view::npos);
  // Thirteen bytes of UTF-8: the quotes, the ? and the line feed take one each, the three
  // full-width letters three each.
  EXPECT_EQ(MessageUtf8(600).substr(0, 13), "\"ＡＢ?Ｄ\"\n");
}

}  // namespace
