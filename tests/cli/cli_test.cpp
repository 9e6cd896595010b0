// kelpra-cli as a user runs it: arguments in, lines and exit status out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include "kelpra/cli/cli_arguments.h"
#include "platform/xdg.h"
#include "tests/support/temp_tree.h"

namespace {

struct CliRun {
  int status;
  std::string out;
};

// Runs kelpra-cli with arguments (already quoted for the shell); standard
// error is dropped unless asked for.
CliRun RunCli(const std::string& arguments, bool withErrors = false) {
  std::string command = platform::ExecutableFolder() + "/kelpra-cli " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  CliRun run{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

TEST(KelpraCli, ListsFilesWithTheirFullPaths) {
  testing_support::TempTree tree;
  std::string a = tree.Write("a.txt", "x");
  std::string b = tree.Write("sub/b.txt", "x");
  tree.Write("c.doc", "x");
  CliRun run = RunCli(Quoted("-P:" + tree.Root()) + " -F:*.txt");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, a + "\n" + b + "\n");
  CliRun flat = RunCli(Quoted("-P:" + tree.Root()) + " -F:*.txt -S0");
  EXPECT_EQ(flat.out, a + "\n");
  // A folder given as the argument is the area.
  EXPECT_EQ(RunCli(Quoted(tree.Path("sub")) + " -F:*.TXT").out, b + "\n");
}

TEST(KelpraCli, ExitStatusSaysWhetherAnythingWasListed) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "x");
  EXPECT_EQ(RunCli(Quoted("-P:" + tree.Root()) + " -F:*.none").status, 1);
  CliRun missing = RunCli(Quoted("-P:" + tree.Path("missing")), true);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("指定したﾌｫﾙﾀﾞが見つかりません。"), std::string::npos);
  EXPECT_EQ(RunCli("--bogus").status, 2);
  EXPECT_EQ(RunCli("--max-lines x").status, 2);
}

TEST(KelpraCli, SummaryGoesToStandardErrorAndTheLogOnRequest) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "x");
  CliRun run = RunCli(Quoted("-P:" + tree.Root()) + " --log", true);
  EXPECT_NE(run.out.find("検索終了: 1 paths - 1 files - 0 lines Found"), std::string::npos);
  EXPECT_NE(run.out.find("[KeyWord]  [FileType] *.*\n[Paths]   " + tree.Root() + "\n"), std::string::npos);
}

TEST(CliArguments, OwnOptionsAreSplitFromTheDiveSwitches) {
  CCliArguments arguments = ParseCliArguments({"--log", "-K:x", "--max-lines", "20", "-S0"});
  EXPECT_TRUE(arguments.error.empty());
  EXPECT_TRUE(arguments.printLog);
  EXPECT_EQ(arguments.maxLines, 20);
  EXPECT_EQ(arguments.request.subFolders, 0);
  EXPECT_EQ(arguments.request.texts.keyword, CDString("x"));
  EXPECT_FALSE(ParseCliArguments({"/tmp", "extra"}).error.empty());
}

}  // namespace
