/*
 * Checks search methods at three levels: the record that decodes and encodes an attribute string,
 * the list of named methods kept in the StrSpec section of an ini file, and what a selected method
 * finds in a text. The list holds one decoded record that DecodeSelected updates, so a result can
 * depend on which entry was decoded before. Dive hands that record to an engine and returns the
 * offsets of the hits. Most list tests write their settings into a temporary tree and load them
 * from there.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelpra/keywords/grep_engine.h"
#include "kelpra/keywords/search_method_list.h"
#include "tests/keywords/memory_reader.h"
#include "tests/keywords/sjis_text.h"
#include "tests/support/temp_tree.h"

namespace {
using keywords_test::MemoryReader;
using keywords_test::Sjis;
using Position = CSearchMethodRecord::Position;

TEST(SearchMethodRecord, FreshRecord) {
  CSearchMethodRecord record;
  EXPECT_TRUE(record.IsJapanese());
  for (int flag : record.flags) EXPECT_EQ(flag, 0);
  EXPECT_TRUE(record.otherIgnored.empty());
}

TEST(SearchMethodRecord, DecodeAndEncode) {
  CSearchMethodRecord record;
  // Character 0 is the kind, 1 for Japanese. The next eight are the flags, and everything from
  // character 9 on is the set of other ignored characters, here the hyphen.
  record.Decode(CDString("01001000x-"));
  EXPECT_FALSE(record.IsJapanese());
  EXPECT_TRUE(record.Flag(Position::kIgnoreCase));
  EXPECT_FALSE(record.Flag(Position::kIgnoreWidth));
  EXPECT_TRUE(record.Flag(Position::kWholeWord));
  EXPECT_FALSE(record.Flag(Position::kNonBreaking));  // 'x' is not '1'
  EXPECT_EQ(record.otherIgnored, "-");
  // The x was read as off, so it comes back as 0: encoding gives a clean string, not the one that
  // was decoded.
  EXPECT_EQ(record.Encode(), "010010000-");
}

TEST(SearchMethodRecord, ShortStringLeavesTheRecord) {
  CSearchMethodRecord record;
  record.Decode(CDString("111111111ab"));
  // Eight characters are one short of the kind and eight flags, so the string is ignored as a
  // whole and not applied in part.
  record.Decode(CDString("00000000"));
  EXPECT_TRUE(record.IsJapanese());
  EXPECT_TRUE(record.Flag(Position::kIgnoreLineBreaks));
  EXPECT_EQ(record.otherIgnored, "ab");
  // Nine characters are enough. With nothing after them, the other ignored characters are cleared
  // and not kept from before.
  record.Decode(CDString("000000000"));
  EXPECT_TRUE(record.otherIgnored.empty());
}

TEST(SearchMethodList, FreshSettingsGiveTheTwoDefaults) {
  testing_support::TempTree tree;
  platform::Profile profile(tree.Path("kelpra.ini"));
  CSearchMethodList list;
  list.Load(profile);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Name(0).str(), Sjis("デフォルト"));
  EXPECT_EQ(list.Name(1).str(), Sjis("あいまい検索"));
  EXPECT_EQ(list.Attributes(0), "110000000");
  EXPECT_EQ(list.Attributes(1), "111001010");
  EXPECT_EQ(list.Selection(), 0);
  const CSearchMethodRecord& method = list.DecodeSelected();
  EXPECT_TRUE(method.IsJapanese());
  EXPECT_TRUE(method.Flag(Position::kIgnoreCase));
  EXPECT_FALSE(method.Flag(Position::kIgnoreWidth));
}

TEST(SearchMethodList, SaveAndLoadKeepNamesAsUtf8) {
  testing_support::TempTree tree;
  platform::Profile profile(tree.Path("kelpra.ini"));
  CSearchMethodList list;
  // Entry 1 is chosen because a fresh list selects 0, which could not be told from a selection
  // that was never stored.
  list.Select(1);
  ASSERT_TRUE(list.Save(profile));
  EXPECT_EQ(profile.GetString("StrSpec", "FindStrEnt1"), "あいまい検索");
  // The fallback -1 is no valid selection, so a missing key would show up here.
  EXPECT_EQ(profile.GetInt("StrSpec", "FindStrSel", -1), 1);

  CSearchMethodList loaded;
  loaded.Load(profile);
  EXPECT_EQ(loaded.Selection(), 1);
  EXPECT_EQ(loaded.Name(1).str(), Sjis("あいまい検索"));
  EXPECT_TRUE(loaded.DecodeSelected().Flag(Position::kIgnoreLineBreaks));
}

TEST(SearchMethodList, SavingAShorterListEndsTheLongerOne) {
  testing_support::TempTree tree;
  platform::Profile profile(tree.Path("kelpra.ini"));
  profile.WriteInt("StrSpec", "FindStrSel", 2);
  profile.WriteList("StrSpec", "FindStrEnt", {"one", "two", "three"});
  profile.WriteList("StrSpec", "FindStrAttr", {"100000000", "000000000", "110000000"});
  CSearchMethodList list;
  list.Load(profile);
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.Selection(), 2);

  CSearchMethodList defaults;
  // Two entries are saved over three. If the old third one were not ended, the next load would
  // read it back.
  ASSERT_TRUE(defaults.Save(profile));
  // This list still holds the three entries, so the count of 2 also shows that Load replaces its
  // contents and does not append to them.
  list.Load(profile);
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(profile.GetList("StrSpec", "FindStrAttr").size(), 2u);
}

TEST(SearchMethodList, EditedSettingsStayUsable) {
  testing_support::TempTree tree;
  platform::Profile profile(tree.Path("kelpra.ini"));
  // Selection 7 is beyond the two entries and ends up at the last one, index 1.
  profile.WriteInt("StrSpec", "FindStrSel", 7);
  profile.WriteList("StrSpec", "FindStrEnt", {"one", "two"});
  profile.WriteList("StrSpec", "FindStrAttr", {"000000000"});
  CSearchMethodList list;
  list.Load(profile);
  EXPECT_EQ(list.Selection(), 1);  // clamped
  // The entry without an attribute string leaves the decoded record alone.
  EXPECT_TRUE(list.DecodeSelected().IsJapanese());
  list.Select(0);
  EXPECT_FALSE(list.DecodeSelected().IsJapanese());
  // The same entry now gives the other answer. It has no attribute string, so the record keeps
  // what entry 0 put there, where the first call found the fresh Japanese one.
  list.Select(1);
  EXPECT_FALSE(list.DecodeSelected().IsJapanese());

  // A stored selection without any entry: the defaults come back.
  profile.DeleteSection("StrSpec");
  profile.WriteInt("StrSpec", "FindStrSel", 0);
  list.Load(profile);
  EXPECT_EQ(list.Count(), 2u);
}

TEST(SearchMethodList, CopyTakesEverything) {
  testing_support::TempTree tree;
  platform::Profile profile(tree.Path("kelpra.ini"));
  profile.WriteInt("StrSpec", "FindStrSel", 0);
  profile.WriteList("StrSpec", "FindStrEnt", {"only"});
  profile.WriteList("StrSpec", "FindStrAttr", {"010000000"});
  CSearchMethodList source;
  source.Load(profile);
  // Decoding first makes the source's record differ from a fresh one. The copy reads its own
  // through Decoded, which decodes nothing, so the English kind can only have come from the
  // source.
  source.DecodeSelected();
  CSearchMethodList copy;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Count(), 1u);
  EXPECT_EQ(copy.Name(0), "only");
  EXPECT_FALSE(copy.Decoded().IsJapanese());
}

// A dive with the list's selected method over one text.
std::vector<int64_t> Dive(CSearchMethodList& list, const char* keyword, const char* text) {
  // The list is not const because DecodeSelected changes the record it holds. The text is
  // converted first, so the offsets returned count Shift_JIS bytes.
  MemoryReader reader(Sjis(text));
  CGrepRequest request;
  request.keyword = Sjis(keyword);
  request.method = list.DecodeSelected();
  CGrepEngin_SIMPLE engine(reader, request);
  EXPECT_EQ(engine.Prepare(), 1);
  EXPECT_EQ(engine.SearchFile(), 1);
  return reader.Offsets();
}

TEST(SearchMethodList, DefaultMethodIgnoresCaseNotWidth) {
  CSearchMethodList list;
  // The full-width word at offset 8 is not found, since this method leaves width alone.
  EXPECT_EQ(Dive(list, "Key", "key KEY ｋｅｙ"), (std::vector<int64_t>{0, 4}));
}

TEST(SearchMethodList, FuzzyMethodFindsAcrossSpaceAndLineBreak) {
  CSearchMethodList list;
  list.Select(1);
  const char* texts[] = {"キー ワード", "キー\r\nワード", "キー\nワード", "ｷｰﾜｰﾄﾞ", "キーワード", "キー　ワード"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The keyword is half-width throughout, so most of these texts need width folding besides the
    // skipped space or line break. The one hit is reported where its first character begins.
    EXPECT_EQ(Dive(list, "ｷｰﾜｰﾄﾞ", text), (std::vector<int64_t>{0}));
  }
}

TEST(SearchMethodList, EnglishMethodTakesBytes) {
  testing_support::TempTree tree;
  platform::Profile profile(tree.Path("kelpra.ini"));
  profile.WriteInt("StrSpec", "FindStrSel", 0);
  profile.WriteList("StrSpec", "FindStrEnt", {"English"});
  // Case, width, spaces and line breaks are all to be ignored, but the kind is English, which
  // limits what the first two can do.
  profile.WriteList("StrSpec", "FindStrAttr", {"011001010"});
  CSearchMethodList list;
  list.Load(profile);
  // Ａ takes bytes 0 and 1 and the plain a is byte 3, so the full-width ａ begins at 5.
  EXPECT_EQ(Dive(list, "ａ", "Ａ a ａ"), (std::vector<int64_t>{5}));  // no double-byte case, no width
  // The first a and b stand at 0 and 3 with the two-byte space between them. The pair at 5 and 7
  // has only a plain space, which is ignored.
  EXPECT_EQ(Dive(list, "ab", "a　b a b"), (std::vector<int64_t>{5}));   // the full-width space counts
  EXPECT_EQ(Dive(list, "AB", "a\r\nb"), (std::vector<int64_t>{0}));
}

TEST(SearchMethodList, OtherIgnoredCharactersEndWithTheirMethod) {
  testing_support::TempTree tree;
  platform::Profile profile(tree.Path("kelpra.ini"));
  profile.WriteInt("StrSpec", "FindStrSel", 0);
  profile.WriteList("StrSpec", "FindStrEnt", {"with", "without"});
  profile.WriteList("StrSpec", "FindStrAttr", {"100000000・", "100000000"});
  CSearchMethodList list;
  list.Load(profile);
  // The ・ behind the nine attribute characters makes the search pass over that character in the
  // text.
  EXPECT_EQ(Dive(list, "ab", "a・b"), (std::vector<int64_t>{0}));
  list.Select(1);
  // The second string has exactly nine characters, so decoding it empties the ignored set; a
  // leftover ・ would still give a hit at 0.
  EXPECT_EQ(Dive(list, "ab", "a・b"), (std::vector<int64_t>{}));
}

}  // namespace
