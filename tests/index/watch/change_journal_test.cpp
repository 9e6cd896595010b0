// The change journal vouches for an area only once a whole refresh begun
// after the watch started has settled, and no longer once events were
// lost; what it names for an area is what touches it.
#include <gtest/gtest.h>

#include <thread>

#include "kelpra/index/watch/change_journal.h"

namespace {

using kindex::CChangeJournal;
using Paths = std::vector<std::string>;


// A whole refresh with nothing noted between its start and its end. Afterwards the journal vouches
// for its areas again, unless Lose(true) said that a part of them cannot be watched.
void SettleWhole(CChangeJournal& journal) { journal.Settled(journal.Take(true)); }

TEST(ChangeJournal, VouchesOnlyAfterAWholeRefreshAndNamesWhatTouchesTheArea) {
  // A trailing slash marks a folder with all below it; without one the path is a single file.
  CChangeJournal journal({"/t/", "/u/one.txt"});
  EXPECT_FALSE(journal.Suspects({"/t/"})) << "nothing is vouched for before a whole refresh";
  journal.Note("/t/a/x.txt");
  journal.Settled(journal.Take(false));
  EXPECT_FALSE(journal.Suspects({"/t/"})) << "a refresh of some paths vouches for nothing else";
  SettleWhole(journal);
  ASSERT_TRUE(journal.Suspects({"/t/"}));
  // An empty list and no list differ: empty means that nothing changed in the area, while nullopt
  // means that the journal cannot tell and the area has to be looked at as a whole.
  EXPECT_EQ(*journal.Suspects({"/t/"}), Paths{});

  journal.Note("/t/a/x.txt");
  journal.Note("/t/b/");
  // Noted last but expected first below: the suspects come sorted, not in the order of the notes.
  // A note of a folder says that names in it changed, which is why it also touches the areas
  // beneath it.
  journal.Note("/t/");
  struct Case {
    Paths area;
    std::optional<Paths> suspects;
  };
  // For /t/b/c/ the notes of /t/b/ and /t/ both lie above the area, so the area itself is named,
  // once. /tt/ merely begins with the same letters as /t/ and must not pass as a part of it.
  const Case cases[] = {
      {{"/t/"}, Paths{"/t/", "/t/a/x.txt", "/t/b/"}},
      {{"/t/a/"}, Paths{"/t/a/", "/t/a/x.txt"}},     // the names of /t/ changed: all of /t/a/ is looked at
      {{"/t/b/c/"}, Paths{"/t/b/c/"}},
      {{"/t/a/x.txt"}, Paths{"/t/a/x.txt"}},
      {{"/u/one.txt"}, Paths{}},
      {{"/u/"}, std::nullopt},                        // not all of it watched
      {{"/t/", "/elsewhere/"}, std::nullopt},
      {{"/tt/"}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(journal.Suspects(c.area), c.suspects) << c.area.front();
}

TEST(ChangeJournal, KeepsWhatWasNotedWhileARefreshRan) {
  CChangeJournal journal({"/t/"});
  SettleWhole(journal);
  journal.Note("/t/early.txt");
  CChangeJournal::CTaken taken = journal.Take(false);
  EXPECT_EQ(taken.paths, Paths{"/t/early.txt"});
  journal.Note("/t/late.txt");
  journal.Note("/t/early.txt");  // changed again after the refresh looked
  // Settling clears what was taken, except for paths noted again since the take. Here early.txt
  // was taken and then noted anew, so it stays suspect beside late.txt, which was never taken.
  journal.Settled(taken);
  EXPECT_EQ(*journal.Suspects({"/t/"}), (Paths{"/t/early.txt", "/t/late.txt"}));
  // A whole take covers early.txt and late.txt without their being settled one by one; during.txt
  // comes after the take, so it alone is left.
  CChangeJournal::CTaken whole = journal.Take(true);
  journal.Note("/t/during.txt");
  journal.Settled(whole);
  EXPECT_EQ(*journal.Suspects({"/t/"}), Paths{"/t/during.txt"});
}

TEST(ChangeJournal, LostEventsVouchForNothingUntilAWholeRefreshBegunAfterThem) {
  CChangeJournal journal({"/t/"});
  SettleWhole(journal);
  // Begun before the loss and settled after it: the journal has to tell from the take itself that
  // it is too old to make up for the lost events.
  CChangeJournal::CTaken before = journal.Take(true);
  journal.Lose(false);
  EXPECT_FALSE(journal.Suspects({"/t/"}));
  EXPECT_TRUE(journal.Pending().whole) << "the next refresh is whole";
  journal.Settled(before);
  EXPECT_FALSE(journal.Suspects({"/t/"})) << "a refresh begun before the loss does not cover it";
  CChangeJournal::CTaken asked = journal.Take(false);
  EXPECT_TRUE(asked.whole) << "a refresh after a loss is whole whatever was asked";
  journal.Settled(asked);
  EXPECT_TRUE(journal.Suspects({"/t/"}));

  // Unlike Lose(false), this is not made good by a whole refresh begun and settled afterwards.
  journal.Lose(true);
  SettleWhole(journal);
  EXPECT_FALSE(journal.Suspects({"/t/"})) << "part of the trees cannot be watched";
}

TEST(ChangeJournal, LinksAreAlwaysLookedAt) {
  CChangeJournal journal({"/t/"});
  // A link stays suspect for the areas that hold it even after a whole refresh, and each take
  // hands it out again.
  journal.NoteLink("/t/a/link.txt");
  SettleWhole(journal);
  EXPECT_EQ(*journal.Suspects({"/t/"}), Paths{"/t/a/link.txt"});
  EXPECT_EQ(*journal.Suspects({"/t/b/"}), Paths{});
  EXPECT_EQ(journal.Take(false).paths, Paths{"/t/a/link.txt"});
}

TEST(ChangeJournal, NotesFromAnotherThreadAreNeverLostToARefresh) {
  CChangeJournal journal({"/t/"});
  SettleWhole(journal);
  constexpr int kNotes = 2000;
  std::thread watch([&] {
    // 2000 notes over 50 names give 40 notes of each path, so the same path is noted again while a
    // refresh that took it is under way.
    for (int i = 0; i < kNotes; ++i) journal.Note("/t/" + std::to_string(i % 50) + ".txt");
  });
  for (int round = 0; round < 200; ++round) {
    // Every seventh round, beginning with round 0, is a whole refresh; the others take the noted
    // paths.
    journal.Settled(journal.Take(round % 7 == 0));
    (void)journal.Suspects({"/t/"});
    (void)journal.Pending();
  }
  // Joined before the last take, so that no note of the thread can come after it. That makes the
  // exact answer at the end certain: whatever the thread left is in the last take, and after.txt
  // is the one path noted since.
  watch.join();
  // The last notes came after every refresh taken above, or were taken by one.
  CChangeJournal::CTaken last = journal.Take(false);
  for (const std::string& path : last.paths) EXPECT_TRUE(path.starts_with("/t/")) << path;
  journal.Note("/t/after.txt");
  journal.Settled(last);
  EXPECT_EQ(*journal.Suspects({"/t/"}), Paths{"/t/after.txt"});
}

}  // namespace
