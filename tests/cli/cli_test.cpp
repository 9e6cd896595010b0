// kelpra-cli as a user runs it: arguments in, lines and exit status out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "kelpra/cli/cli_arguments.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

using CliRun = testing_support::CommandRun;

// The program's own files go to a private home, never the user's.
const testing_support::TempTree& SharedHome() {
  static testing_support::TempTree home;
  return home;
}

// Runs kelpra-cli with arguments (already quoted for the shell); standard
// error is dropped unless asked for.
CliRun RunCli(const std::string& arguments, bool withErrors = false,
              const testing_support::TempTree& home = SharedHome()) {
  std::string command = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
                        " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() + "/kelpra-cli " +
                        arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  return testing_support::RunCommand(command);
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

// "path:line" of each line grep finds the keyword (converted to Shift_JIS)
// on, in the Shift_JIS text samples, and the same from kelpra-cli.
std::set<std::string> GrepLines(const std::string& folder, const std::string& keywordUtf8) {
  std::string command = "LC_ALL=C grep -rnF --include='*.txt' --exclude='*utf8*' \"$(printf '%s' '" + keywordUtf8 +
                        "' | iconv -t CP932)\" " + Quoted(folder) + " | cut -d: -f1,2";
  std::set<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) lines.insert(std::string(buffer, std::strcspn(buffer, "\n")));
  if (pipe) ::pclose(pipe);
  return lines;
}

std::set<std::string> CliLines(const std::string& folder, const std::string& keywordUtf8) {
  CliRun run = RunCli(Quoted("-K:" + keywordUtf8) + " -F:*.txt " + Quoted(folder));
  std::set<std::string> lines;
  size_t start = 0;
  while (start < run.out.size()) {
    size_t end = run.out.find('\n', start);
    std::string line = run.out.substr(start, end - start);
    start = end + 1;
    if (line.find("utf8") != std::string::npos) continue;
    size_t close = line.find("):");
    size_t open = line.rfind('(', close);
    lines.insert(line.substr(0, open) + ":" + line.substr(open + 1, close - open - 1));
  }
  return lines;
}

TEST(KelpraCli, KeywordDivesFindWhatGrepFindsOnTheSamples) {
  std::string samples = std::string(std::getenv("KELPRA_SOURCE")) + "/samples/text";
  for (const char* keyword : {"検索", "システム", "の", "2025"}) {
    std::set<std::string> grep = GrepLines(samples, keyword);
    EXPECT_FALSE(grep.empty()) << keyword;
    EXPECT_EQ(CliLines(samples, keyword), grep) << keyword;
  }
}

TEST(KelpraCli, FirstRunWritesEveryDefaultAndLaterRunsWriteNothing) {
  testing_support::TempTree home, tree;
  tree.Write("a.txt", "x");
  RunCli(Quoted(tree.Root()), false, home);
  std::string ini;
  ASSERT_TRUE(platform::ReadWholeFile(home.Path("config/kelpra/kelpra.ini"), ini));
  for (const char* line : {"iMaxLines=5000", "fSubDir=1", "FindFileEnt0=*.txt;*.ini", "strExtraFileSpec=*.gif;"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;
  platform::WriteWholeFile(home.Path("config/kelpra/kelpra.ini"), "[FindOption]\niMaxLines=1\n");
  tree.Write("b.txt", "x");
  // The stored limit is read; the file stays as the user left it.
  CliRun run = RunCli(Quoted("-K:x") + " " + Quoted(tree.Root()), false, home);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), ':'), 1) << run.out;
  ASSERT_TRUE(platform::ReadWholeFile(home.Path("config/kelpra/kelpra.ini"), ini));
  EXPECT_EQ(ini, "[FindOption]\niMaxLines=1\n");
}

TEST(KelpraCli, SavedResultPrintsTheSameLines) {
  testing_support::TempTree tree;
  tree.Write("caf\xc3\xa9.txt", "one KEY\n");  // a name Shift_JIS cannot hold
  tree.Write("sub/b.txt", "KEY two\nKEY three\n");
  std::string tax = tree.Path("out/r.tax");
  platform::CreateFolders(tree.Path("out"));
  CliRun dive = RunCli(Quoted("-K:KEY") + " -F:*.txt -o " + Quoted(tax) + " " + Quoted(tree.Root()), true);
  ASSERT_EQ(dive.status, 0) << dive.out;
  CliRun saved = RunCli(Quoted(tax), true);
  EXPECT_EQ(saved.status, 0);
  EXPECT_EQ(saved.out, dive.out);
  EXPECT_NE(saved.out.find(tree.Path("caf\xc3\xa9.txt") + "(1):one KEY\n"), std::string::npos);

  // A file cut short is refused and prints nothing of it.
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(tax, bytes));
  std::string cut = tree.Path("out/cut.tax");
  platform::WriteWholeFile(cut, bytes.substr(0, bytes.size() / 2));
  CliRun refused = RunCli(Quoted(cut), true);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out.find("KEY"), std::string::npos);
}

TEST(KelpraCli, ExpressionDivesListTheFilesTheVerdictKeeps) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "apple only\n");
  tree.Write("o.txt", "orange only\n");
  tree.Write("b.txt", "apple and\norange both\n");
  tree.Write("n.txt", "nothing\n");
  struct Case {
    const char* expression;
    const char* files;  // the files listed, in name order
  } cases[] = {
      {"apple && orange", "b"},   {"apple || orange", "abo"}, {"apple % orange", "ao"},
      {"! apple", "no"},          {"apple && ! orange", "a"},
  };
  for (const Case& c : cases) {
    CliRun run = RunCli(Quoted(std::string("-K:") + c.expression) + " -M1 -S0 " + Quoted(tree.Root()));
    std::set<char> files;
    for (size_t at = run.out.find(tree.Root()); at != std::string::npos; at = run.out.find(tree.Root(), at + 1))
      files.insert(run.out[at + tree.Root().size() + 1]);
    EXPECT_EQ(std::string(files.begin(), files.end()), c.files) << c.expression;
  }
  CliRun refused = RunCli(Quoted("-K:apple orange") + " -M1 " + Quoted(tree.Root()), true);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.out.find("正規表現の文法エラー"), std::string::npos);
}

TEST(KelpraCli, RegisteredKeywordsExpandInExpressions) {
  testing_support::TempTree home, tree;
  tree.Write("a.txt", "red fruit\n");
  tree.Write("b.txt", "green leaf\n");
  platform::CreateFolders(home.Path("config/kelpra"));
  platform::WriteWholeFile(home.Path("config/kelpra/METASTR.INI"), "[MetaString]\ncolours=red || green\nloop=[[loop]]\n");
  CliRun run = RunCli(Quoted("-K:[[colours]]") + " -M1 " + Quoted(tree.Root()), false, home);
  EXPECT_NE(run.out.find("a.txt(1):red fruit"), std::string::npos);
  EXPECT_NE(run.out.find("b.txt(1):green leaf"), std::string::npos);
  CliRun loop = RunCli(Quoted("-K:[[loop]]") + " -M1 " + Quoted(tree.Root()), true, home);
  EXPECT_EQ(loop.status, 2);
  EXPECT_NE(loop.out.find("無限展開"), std::string::npos);
}

TEST(CliArguments, OwnOptionsAreSplitFromTheDiveSwitches) {
  CCliArguments arguments = ParseCliArguments({"--log", "-K:x", "--max-lines", "20", "-S0"});
  EXPECT_TRUE(arguments.error.empty());
  EXPECT_TRUE(arguments.printLog);
  EXPECT_EQ(arguments.maxLines, 20);
  EXPECT_EQ(arguments.request.subFolders, 0);
  EXPECT_EQ(arguments.request.texts.keyword, CDString("x"));
  EXPECT_FALSE(ParseCliArguments({"/tmp", "extra"}).error.empty());
  EXPECT_EQ(ParseCliArguments({"-S0", "/tmp"}).request.texts.area, "/tmp");
}

}  // namespace
