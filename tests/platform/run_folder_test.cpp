#include "platform/run_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A process that ended: its pid names no run any more.
pid_t EndedProcess() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(RunFolder, IsMadeMarkedAndRemovedWithEverythingInIt) {
  testing_support::TempTree tree;
  std::string parent = tree.Folder("work");
  platform::RunFolder run;
  ASSERT_TRUE(run.Create(parent));
  std::string name = fs::path(run.Path()).filename();
  EXPECT_TRUE(platform::IsRunFolderName(name)) << name;
  EXPECT_EQ(fs::path(run.Path()).parent_path(), parent);
  EXPECT_EQ(fs::status(run.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(Read(run.Path() + "/.kelpra-run").starts_with(std::to_string(::getpid()) + " "));
  fs::create_directories(run.Path() + "/a.zip/deep/er");
  std::ofstream(run.Path() + "/a.zip/deep/er/x.txt") << "x";
  fs::create_symlink(parent, run.Path() + "/link");  // followed, it would lead out
  std::ofstream(parent + "/mine.txt") << "keep";
  platform::RunFolder second;  // a second run at once gets a folder of its own
  ASSERT_TRUE(second.Create(parent));
  EXPECT_NE(second.Path(), run.Path());
  EXPECT_TRUE(fs::exists(run.Path()));
  run.Remove();
  EXPECT_FALSE(fs::exists(run.Path()));
  EXPECT_TRUE(fs::exists(second.Path()));
  EXPECT_EQ(Read(parent + "/mine.txt"), "keep");
}

TEST(RunFolder, NamesOfRunFolders) {
  EXPECT_TRUE(platform::IsRunFolderName("kelpra-run-123-aB9xYz"));
  for (const char* name : {"kelpra-run-123-aB9xY", "kelpra-run--aB9xYz", "kelpra-run-12a-aB9xYz", "report.zip",
                           "kelpra-run-123-aB9xYzz", "kelpra-run-123"})
    EXPECT_FALSE(platform::IsRunFolderName(name)) << name;
}

// Only folders a run made and marked go, and only when that run is gone; a
// folder of the user's stays whatever its name.
TEST(RunFolder, FoldersOfRunsThatAreGoneAreRemovedAtTheStart) {
  testing_support::TempTree tree;
  std::string parent = tree.Folder("work");
  auto make = [&](const std::string& name, const std::string* marker) {
    fs::create_directories(parent + "/" + name + "/inner");
    std::ofstream(parent + "/" + name + "/inner/file") << "x";
    if (marker) std::ofstream(parent + "/" + name + "/.kelpra-run") << *marker;
    return parent + "/" + name;
  };
  std::string deadPid = std::to_string(EndedProcess());
  std::string deadMarker = deadPid + " 12345\n";
  std::string reusedMarker = std::to_string(::getppid()) + " 1\n";  // the pid runs, but not since then
  std::string dead = make("kelpra-run-" + deadPid + "-abcdef", &deadMarker);
  std::string reused = make("kelpra-run-" + std::to_string(::getppid()) + "-abcdeg", &reusedMarker);
  std::string unmarked = make("kelpra-run-" + deadPid + "-abcdeh", nullptr);
  std::string user = make("report.zip", &deadMarker);
  std::string userLink = parent + "/kelpra-run-" + deadPid + "-abcdei";
  fs::create_directory_symlink(user, userLink);
  platform::RunFolder run;
  ASSERT_TRUE(run.Create(parent));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_FALSE(fs::exists(reused));
  EXPECT_TRUE(fs::exists(unmarked + "/inner/file"));  // may be a run's still being made
  EXPECT_TRUE(fs::exists(user + "/inner/file"));
  EXPECT_TRUE(fs::is_symlink(userLink));
  EXPECT_TRUE(fs::exists(run.Path()));
}

// A run ended by a signal removes its folder and still ends by that signal.
TEST(RunFolder, IsRemovedWhenASignalEndsTheRun) {
  for (int signal : {SIGTERM, SIGHUP, SIGPIPE, SIGINT}) {
    testing_support::TempTree tree;
    std::string parent = tree.Folder("work");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
      platform::RunFolder run;
      if (!run.Create(parent)) ::_exit(3);
      std::ofstream(run.Path() + "/partial.extracting") << "half";
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << signal;
    ::close(ready[0]);
    ::close(ready[1]);
    {
      platform::RunFolder mine;  // a run starting meanwhile leaves the live run's folder alone
      ASSERT_TRUE(mine.Create(parent));
      EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 2);
    }
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    EXPECT_TRUE(fs::is_empty(parent)) << signal;
  }
}

}  // namespace
