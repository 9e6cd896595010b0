// A feed hands over its source's members in order, each after what the
// source said before it, on the dive's thread; walked on a reading thread
// it keeps the window's events going while the source opens or decodes,
// and Esc pressed then stops it.
#include "kelpra/plugins/member_feed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "kelpra/common/dive_state.h"
#include "tests/support/recording_hooks.h"

namespace {

class PumpingHooks : public testing_support::RecordingHooks {
 public:
  bool PumpOneEvent() override {
    ++pumps;
    if (onPump) onPump();
    return true;
  }
  bool IsEscHeld() const override { return escHeld; }

  int pumps = 0;
  std::function<void()> onPump;
  bool escHeld = false;
};

// What the dive's thread met, in order: "said X" and "member CHAIN", and
// whether every message was given on the dive's thread.
struct Heard {
  std::vector<std::string> events;
  bool offTheDiveThread = false;
  std::thread::id diveThread = std::this_thread::get_id();
};

// Members a.gz>m0 ... a.gz>m<count-1>, each said before; its Open waits
// for opening (when given) as a library call that decodes a large block.
class ScriptedSource : public CMemberSource {
 public:
  ScriptedSource(Heard& heard, int count, std::shared_future<void> opening = {})
      : heard_(heard), count_(count), opening_(std::move(opening)) {}

  bool Open() override {
    openedOn = std::this_thread::get_id();
    // The test fails, rather than hangs, when nobody ever lets it open.
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(30)) != std::future_status::ready) return false;
    return true;
  }
  bool Next(CExpansion& expansion) override {
    if (next_ == count_) {
      Say("end");
      return false;
    }
    std::string name = "m" + std::to_string(next_++);
    Say("before " + name);
    expansion.ClearTarget();
    expansion.extracted = 1;
    expansion.displayChain = "a.gz>" + name;
    return true;
  }
  void MoveOffThread(const std::atomic<bool>&, Messages& said) override { said_ = &said; }

  std::thread::id openedOn;

 private:
  void Say(const std::string& text) {
    auto message = [&heard = heard_, text] {
      heard.events.push_back("said " + text);
      if (std::this_thread::get_id() != heard.diveThread) heard.offTheDiveThread = true;
    };
    if (said_)
      said_->push_back(message);
    else
      message();
  }

  Heard& heard_;
  int count_;
  int next_ = 0;
  std::shared_future<void> opening_;
  Messages* said_ = nullptr;
};

std::vector<std::string> Feed(CMemberFeed& feed, Heard& heard) {
  CExpansion expansion;
  while (feed.Next(expansion)) heard.events.push_back("member " + expansion.displayChain);
  return heard.events;
}

class MemberFeedTest : public ::testing::Test {
 protected:
  void SetUp() override { SetDiveRunning(true); }
  void TearDown() override { SetDiveRunning(false); }

  PumpingHooks hooks;
};

TEST_F(MemberFeedTest, OnAReadingThreadTheMembersAndMessagesComeAsOnTheDiveThread) {
  // More members than the reading thread holds ahead.
  const int count = static_cast<int>(CMemberFeed::kMostAhead) * 3;
  Heard here, there;
  CMemberFeed inline_(std::make_unique<ScriptedSource>(here, count), false);
  ASSERT_TRUE(inline_.Open());
  std::vector<std::string> expected = Feed(inline_, here);
  // The window's events go on between members: an archive of many small
  // ones is read in one go.
  EXPECT_GE(hooks.pumps, count);
  ASSERT_EQ(expected.size(), static_cast<size_t>(2 * count + 1));
  EXPECT_EQ(expected.front(), "said before m0");
  EXPECT_EQ(expected[1], "member a.gz>m0");
  EXPECT_EQ(expected.back(), "said end");

  CMemberFeed offThread(std::make_unique<ScriptedSource>(there, count), true);
  ASSERT_TRUE(offThread.Open());
  EXPECT_EQ(Feed(offThread, there), expected);
  EXPECT_FALSE(there.offTheDiveThread) << "a message was given on the reading thread";
}

TEST_F(MemberFeedTest, TheWindowsEventsGoOnWhileTheReadingThreadOpensTheArchive) {
  std::promise<void> letOpen;
  hooks.onPump = [&] {
    if (hooks.pumps == 1) letOpen.set_value();
  };
  Heard heard;
  auto source = std::make_unique<ScriptedSource>(heard, 2, letOpen.get_future().share());
  ScriptedSource& scripted = *source;
  CMemberFeed feed(std::move(source), true);
  ASSERT_TRUE(feed.Open());
  EXPECT_GE(hooks.pumps, 1);
  EXPECT_NE(scripted.openedOn, std::this_thread::get_id());
  EXPECT_EQ(Feed(feed, heard), (std::vector<std::string>{"said before m0", "member a.gz>m0", "said before m1",
                                                          "member a.gz>m1", "said end"}));
}

TEST_F(MemberFeedTest, EscWhileTheArchiveOpensStopsTheFeedAndTheDive) {
  std::promise<void> letOpen;
  hooks.onPump = [&] {
    hooks.escHeld = true;
    if (hooks.pumps == 1) letOpen.set_value();
  };
  Heard heard;
  CMemberFeed feed(std::make_unique<ScriptedSource>(heard, 3, letOpen.get_future().share()), true);
  EXPECT_FALSE(feed.Open());
  EXPECT_FALSE(IsDiveRunning());
  CExpansion expansion;
  EXPECT_FALSE(feed.Next(expansion));
  EXPECT_EQ(heard.events, std::vector<std::string>{});
}

TEST_F(MemberFeedTest, AStoppedDiveTakesNoMoreMembers) {
  for (bool offThread : {false, true}) {
    SetDiveRunning(true);
    Heard heard;
    CMemberFeed feed(std::make_unique<ScriptedSource>(heard, 3), offThread);
    ASSERT_TRUE(feed.Open());
    CExpansion expansion;
    ASSERT_TRUE(feed.Next(expansion));
    SetDiveRunning(false);
    EXPECT_FALSE(feed.Next(expansion)) << offThread;
    EXPECT_EQ(heard.events, std::vector<std::string>{"said before m0"}) << offThread;
  }
}

}  // namespace
