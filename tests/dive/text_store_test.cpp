/*
 * Checks how the texts of list entries are stored and given back. CTextStore hands out views that
 * must stay in place while more is kept, and it releases like a stack: from one text on, with
 * everything kept after it. CEntryText either owns its text or refers to one kept elsewhere, so
 * whoever lends a text must outlive the reference. The array tests combine appending, shortening
 * and removing, and check that no text still in use is overwritten.
 */
#include "kelpra/dive/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelpra/dive/list_entry.h"

namespace {

// Texts of 1 to 200 bytes that tell their number, enough to fill blocks.
std::string TextNumber(int i) {
  std::string text = std::to_string(i) + ":";
  // Number 27 gives "27:" and 27 times the letter b. The leading number makes each text different,
  // so a view that points to the wrong place is noticed.
  text.append(static_cast<size_t>(i % 200), static_cast<char>('a' + i % 26));
  return text;
}

TEST(TextStore, KeptTextsStayInPlaceWhileMoreAreKept) {
  CTextStore store;
  std::vector<std::string_view> kept;
  for (int i = 0; i < 20000; ++i) kept.push_back(store.Keep(TextNumber(i)));
  kept.push_back(store.Keep(std::string(1 << 20, 'L')));  // larger than a block
  kept.push_back(store.Keep("after the large one"));
  // Compared only after everything has been kept, so a block that moved or was overwritten in
  // between would show here.
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(kept[static_cast<size_t>(i)], TextNumber(i)) << i;
  EXPECT_EQ(kept[20000], std::string(1 << 20, 'L'));
  EXPECT_EQ(kept[20001], "after the large one");
  EXPECT_TRUE(store.Keep("").empty());
}

TEST(TextStore, ReleasingFreesFromThatTextOnAndKeepsTheOnesBefore) {
  // Release points in the first block, in a later block and at a block's start.
  for (int releaseAt : {5, 3000, 0, 19999}) {
    // A new store for each round, as a release changes where later texts go.
    CTextStore store;
    std::vector<std::string_view> kept;
    for (int i = 0; i < 20000; ++i) kept.push_back(store.Keep(TextNumber(i)));
    store.ReleaseFrom(kept[static_cast<size_t>(releaseAt)].data());
    // The next text takes the released place; the following ones the
    // place after it, in the blocks already there.
    std::string_view again = store.Keep(TextNumber(releaseAt));
    EXPECT_EQ(again.data(), kept[static_cast<size_t>(releaseAt)].data()) << releaseAt;
    for (int i = releaseAt + 1; i < 20000; ++i) {
      // The extra "x" shifts the texts against the old ones, so bytes left from before the release
      // cannot pass for the new text.
      std::string_view text = store.Keep("x" + TextNumber(i));
      ASSERT_EQ(text, "x" + TextNumber(i));
    }
    for (int i = 0; i < releaseAt; ++i) ASSERT_EQ(kept[static_cast<size_t>(i)], TextNumber(i)) << releaseAt;
  }
}

TEST(TextStore, TextTooLargeForTheNextBlockGetsABlockBeforeIt) {
  CTextStore store;
  std::string_view first = store.Keep("first");
  for (int i = 0; i < 5000; ++i) store.Keep(TextNumber(i));  // a second block
  // Releasing the first text empties the store but keeps its blocks, which the large texts below
  // then have to fit into or go round.
  store.ReleaseFrom(first.data());
  std::string_view filler = store.Keep(std::string(200 * 1024, 'f'));
  std::string_view large = store.Keep(std::string(600 * 1024, 'L'));
  std::string_view small = store.Keep("small");
  EXPECT_EQ(filler, std::string(200 * 1024, 'f'));
  EXPECT_EQ(large, std::string(600 * 1024, 'L'));
  EXPECT_EQ(small, "small");
}

TEST(EntryText, OwnsWhatIsAssignedAndRefersToWhatIsKeptElsewhere) {
  CEntryText text;
  EXPECT_TRUE(text.empty());
  std::string source = "a line of text";
  text = source;
  source[0] = 'X';
  EXPECT_EQ(text.view(), "a line of text");
  EXPECT_FALSE(text.Refers());
  CEntryText copy = text;
  // The new text lies inside the old one, so it must be copied before the old storage is changed
  // or freed.
  text = text.view().substr(2);  // from a part of itself
  EXPECT_EQ(text.str(), "line of text");
  EXPECT_EQ(copy.view(), "a line of text");
  // Nothing is copied here: the view has the address of source itself, which therefore has to stay
  // alive and unchanged.
  copy.Refer(source);
  EXPECT_TRUE(copy.Refers());
  EXPECT_EQ(copy.view().data(), source.data());
  CEntryText ownCopy = copy;  // a copy owns its text
  EXPECT_FALSE(ownCopy.Refers());
  EXPECT_EQ(ownCopy, copy);
  copy.clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_FALSE(copy.Refers());
}

TEST(ListEntryArray, RemovedEntriesGiveTheirTextsBackAndKeptOnesStay) {
  CListEntryArray entries;
  CListEntry values;
  for (int i = 0; i < 6000; ++i) {
    values.numberA = i;
    ASSERT_NE(entries.Append(values, TextNumber(i)), nullptr);
  }
  // This entry now owns its text, while the others keep the ones given to Append; both kinds must
  // survive the shortening.
  entries[10].text = "owned by the entry";
  entries.SetCount(4000);
  // Slot 4500 lies beyond the new count but can still be reached, and it must not show a text
  // whose place will be used again.
  EXPECT_TRUE(entries[4500].text.empty());  // a free slot keeps no text
  for (int i = 4000; i < 9000; ++i) {
    values.numberA = i;
    ASSERT_NE(entries.Append(values, "again " + TextNumber(i)), nullptr);
  }
  for (int i = 0; i < 9000; ++i) {
    std::string expected = i == 10 ? "owned by the entry" : i < 4000 ? TextNumber(i) : "again " + TextNumber(i);
    ASSERT_EQ(entries[i].text.view(), expected) << i;
    ASSERT_EQ(entries[i].numberA, i);
  }
  entries.SetCount(0);
  ASSERT_NE(entries.Append(values, "first again"), nullptr);
  EXPECT_EQ(entries[0].text.view(), "first again");
}

TEST(ListEntryArray, EntriesRemovedFromTheMiddleLeaveTheOthersInOrderWithTheirTexts) {
  CListEntryArray entries;
  CListEntry values;
  std::vector<bool> dropped;
  for (int i = 0; i < 5000; ++i) {
    values.numberA = i;
    ASSERT_NE(entries.Append(values, TextNumber(i)), nullptr);
    // Drops 1, 4, 7 and so on up to 4999, which is 1667 entries, and leaves 3333.
    dropped.push_back(i % 3 == 1);
  }
  entries[2].text = "owned by the entry";
  entries.Remove(dropped);
  ASSERT_EQ(entries.Count(), 3333);
  // Shortening and appending again must not reuse a kept entry's text.
  entries.SetCount(3000);
  for (int i = 0; i < 500; ++i) ASSERT_NE(entries.Append(values, "again " + TextNumber(i)), nullptr);
  for (int kept = 0; kept < 3000; ++kept) {
    // Of every three entries the first and the third stay: kept 5 gives 5 / 2 * 3 + 1 * 2 = 8.
    int i = kept / 2 * 3 + kept % 2 * 2;  // 0, 2, 3, 5, 6, ...
    ASSERT_EQ(entries[kept].numberA, i);
    ASSERT_EQ(entries[kept].text.view(), i == 2 ? "owned by the entry" : TextNumber(i)) << kept;
  }
  EXPECT_EQ(entries[3499].text.view(), "again " + TextNumber(499));
}

}  // namespace
