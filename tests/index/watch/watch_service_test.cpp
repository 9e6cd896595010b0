// The watch at work: what a dive asks is answered with every change made
// before the question, with no waiting for the watch's schedule, and
// nothing is vouched for where no watch answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/socket.h>
#include <unistd.h>

#include "kelpra/index/watch/change_journal.h"
#include "kelpra/index/watch/tree_watch.h"
#include "kelpra/index/watch/watch_question.h"
#include "kelpra/index/watch/watch_service.h"
#include "kelpra/index/watch/watch_socket.h"
#include "tests/support/temp_tree.h"

namespace {

using Paths = std::vector<std::string>;

// False both for a path that is not named and for no answer at all. A check that a path is not
// named therefore needs another one beside it that shows there was an answer.
bool Names(const std::optional<Paths>& told, const std::string& path) {
  return told && std::find(told->begin(), told->end(), path) != told->end();
}

// The order of the members matters: the watch is built on the journal, and the service on both.
// They are destroyed in reverse, so the service ends before what it uses.
class WatchedTree : public testing::Test {
 protected:
  void SetUp() override {
    // These files exist before the watch starts, so they do not count as changes.
    tree_.Write("area/a/old.txt", "old\n");
    tree_.Write("area/b/keep.txt", "keep\n");
    tree_.Folder("index");
    std::string why;
    ASSERT_TRUE(watch_.Watch(Area(), why)) << why;
    ASSERT_TRUE(service_.Start(Index(), why)) << why;
    EXPECT_EQ(why, "");
    // Stands for the first whole refresh, though no index is written. Without it the journal would
    // vouch for nothing and each question would go unanswered.
    journal_.Settled(journal_.Take(true));
  }
  std::string Area() const { return tree_.Path("area"); }
  std::string Index() const { return tree_.Path("index"); }
  // Asks through the service's socket, found by the index folder, rather than the journal
  // directly.
  std::optional<Paths> Ask() const { return kindex::AskWatch(Index(), {Area() + "/"}); }

  testing_support::TempTree tree_;
  kindex::CChangeJournal journal_{{tree_.Path("area") + "/"}};
  kindex::CTreeWatch watch_{journal_};
  kindex::CWatchService service_{watch_, journal_};
};

TEST_F(WatchedTree, AnswersWithEveryChangeMadeBeforeTheQuestion) {
  ASSERT_EQ(Ask(), Paths{}) << "nothing changed yet";
  // Writing to a file that exists names the file, while a new file names the folder it came into.
  // So b/ is expected below, and keep.txt in it is not named by itself.
  tree_.Write("area/a/old.txt", "changed\n");
  tree_.Write("area/b/new.txt", "new\n");
  std::optional<Paths> told = Ask();
  EXPECT_TRUE(Names(told, Area() + "/a/old.txt"));
  EXPECT_TRUE(Names(told, Area() + "/b/")) << "a name came in b";
  EXPECT_FALSE(Names(told, Area() + "/b/keep.txt"));
  EXPECT_EQ(kindex::AskWatch(Index(), {Area() + "/a/"}), (Paths{Area() + "/a/old.txt"})) << "only the area asked of";
  EXPECT_FALSE(kindex::AskWatch(Index(), {tree_.Path("elsewhere") + "/"})) << "no watch covers it";
}

TEST_F(WatchedTree, FollowsFoldersMadeAndMovedWhileItWatches) {
  tree_.Write("area/c/d/first.txt", "first\n");
  ASSERT_TRUE(Names(Ask(), Area() + "/"));
  // Taken after the question was answered, so the changes are known to be in the journal and this
  // take clears them. What the next question names is then new.
  journal_.Settled(journal_.Take(false));
  tree_.Write("area/c/d/second.txt", "second\n");
  EXPECT_TRUE(Names(Ask(), Area() + "/c/d/second.txt")) << "the new folder is watched";
  journal_.Settled(journal_.Take(false));

  // The folder d is not renamed itself, but its path changes with its parent; the watch must carry
  // the new path down to it.
  std::filesystem::rename(tree_.Path("area/c"), tree_.Path("area/a/moved"));
  ASSERT_TRUE(Names(Ask(), Area() + "/a/")) << "a name came in a";
  journal_.Settled(journal_.Take(false));
  tree_.Write("area/a/moved/d/second.txt", "again\n");
  std::optional<Paths> told = Ask();
  EXPECT_TRUE(Names(told, Area() + "/a/moved/d/second.txt")) << "named where it is now";
  // If there were no answer this loop would check nothing, but the check above has already failed
  // in that case.
  for (const std::string& path : told.value_or(Paths{}))
    EXPECT_FALSE(path.starts_with(Area() + "/c/")) << path << ": named where it was";
}

TEST_F(WatchedTree, VouchesForNothingOnceItsTreeIsGone) {
  // The files live on under another name, yet the watched path no longer leads to them, so no
  // answer may be given for it.
  std::filesystem::rename(tree_.Path("area"), tree_.Path("gone"));
  EXPECT_FALSE(Ask());
}

TEST(WatchQuestion, NoWatchNoAnswerAndOneWatchPerIndex) {
  testing_support::TempTree tree;
  std::string index = tree.Folder("index");
  EXPECT_FALSE(kindex::AskWatch(index, {tree.Path("area") + "/"}));
  // The socket of a watch that was killed answers nobody.
  sockaddr_un address{};
  ASSERT_TRUE(kindex::SocketAddress(kindex::WatchSocketPath(index), address));
  int left = socket(AF_UNIX, SOCK_STREAM, 0);
  // Binding makes the socket's file, and closing does not remove it. What is left is a path with
  // no listener behind it, as after a killed watch.
  ASSERT_EQ(bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(left);
  EXPECT_FALSE(kindex::AskWatch(index, {tree.Path("area") + "/"}));

  kindex::CChangeJournal journal({index + "/"});
  kindex::CTreeWatch watch(journal);
  std::string why;
  {
    // The inner scope ends both services before the check that the socket is gone. The second is
    // refused while the first still runs on the same index.
    kindex::CWatchService first(watch, journal);
    ASSERT_TRUE(first.Start(index, why)) << "a new watch takes a left socket over: " << why;
    kindex::CWatchService second(watch, journal);
    EXPECT_FALSE(second.Start(index, why));
    EXPECT_NE(why.find("another watch keeps this index"), std::string::npos) << why;
  }
  EXPECT_FALSE(std::filesystem::exists(kindex::WatchSocketPath(index))) << "a watch takes its socket away";
}

TEST(WatchQuestion, PathsGoAsTheyAre) {
  // A newline and a space are valid in file names, so neither can serve as the separator.
  Paths paths{"/t/a b/", "/t/行\n改行.txt", "/t/x"};
  EXPECT_EQ(kindex::SplitPaths(kindex::JoinedPaths(paths)), paths);
  // The length is given because the text holds a NUL, at which a plain C string would end. Ten
  // bytes are "/t/a", the NUL and "/t/cu": the second path has no NUL after it, which is how a cut
  // is told.
  EXPECT_EQ(kindex::SplitPaths(std::string("/t/a\0/t/cut", 10)), Paths{"/t/a"}) << "a path cut short is dropped";
}

}  // namespace
