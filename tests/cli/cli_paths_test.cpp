// Which files kelpra-cli reads: files named on the command line, the walk's
// rules for the files it finds, and the file types.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "tests/cli/cli_run.h"

namespace {

using cli_test::CliStreams;
using cli_test::Quoted;
using cli_test::RunCli;
using cli_test::RunCliApart;

TEST(KelpraCliNamedFiles, ANamedFileIsSearchedWhateverTheWalkWouldSkip) {
  testing_support::TempTree tree;
  for (const char* name : {".hidden.txt", "f.exe", "f.png", "f.class", "f.JPG"}) {
    SCOPED_TRACE(name);
    std::string path = tree.Write(name, "隠し検索語\n");
    CliStreams named = RunCliApart("-K:隠し検索語 " + Quoted(path));
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out, path + " <utf>(1):隠し検索語\n");
    // Named types other than the given ones are searched too.
    EXPECT_EQ(RunCli("-K:隠し検索語 -F:'*.txt' " + Quoted(path)).out, path + " <utf>(1):隠し検索語\n");
  }
  // The walk of their folder keeps its rules: none of them is read.
  CliStreams walked = RunCliApart("-K:隠し検索語 " + Quoted(tree.Root()));
  EXPECT_EQ(walked.status, 1);
  EXPECT_EQ(walked.out, "");
}

TEST(KelpraCliFileTypes, TypesMatchAsShellWildcards) {
  testing_support::TempTree tree;
  for (const char* name : {"README", "aclocal-1.16.1.gz", "automake-1.16.1.txt", "e.16.1.txt", "Makefile.am"})
    tree.Write(name, "x");
  struct Case {
    const char* types;
    std::string listed;
  };
  const Case cases[] = {
      {"*q*", ""},
      {"*-1.16.1.txt", "automake-1.16.1.txt\n"},
      {"a*", "aclocal-1.16.1.gz\nautomake-1.16.1.txt\n"},
      {"M*", "Makefile.am\n"},
      {"*16*", "aclocal-1.16.1.gz\nautomake-1.16.1.txt\ne.16.1.txt\n"},
      {"*.1.gz", "aclocal-1.16.1.gz\n"},
      {"READ??", "README\n"},
      {"*", "Makefile.am\nREADME\naclocal-1.16.1.gz\nautomake-1.16.1.txt\ne.16.1.txt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.types);
    std::string out = RunCli("-C0 -F:" + Quoted(c.types) + " " + Quoted(tree.Root()) + " | sed 's|.*/||' | LC_ALL=C sort").out;
    EXPECT_EQ(out, c.listed);
  }
}

}  // namespace

namespace {

TEST(KelpraCliNames, AGreaterThanSignInARealNameStaysPartOfIt) {
  testing_support::TempTree tree;
  std::string odd = tree.Write("gt/a>b.txt", "KEY\n");
  std::string plain = tree.Write("gt/c.txt", "KEY\n");
  std::string inFolder = tree.Write("gt/d>e/f.txt", "KEY\n");
  std::string expected = odd + "(1):KEY\n" + plain + "(1):KEY\n" + inFolder + "(1):KEY\n";
  std::string tagFile = tree.Path("r.tax");
  CliStreams run = RunCliApart("-K:KEY -o " + Quoted(tagFile) + " " + Quoted(tree.Path("gt")) + " | LC_ALL=C sort");
  EXPECT_EQ(run.out, expected);
  // The saved result names the same files, and a narrowing dive finds them.
  EXPECT_EQ(RunCli(Quoted(tagFile) + " | LC_ALL=C sort").out, expected);
}

}  // namespace

namespace {

TEST(KelpraCliBinary, HitsInAFileHoldingNulBytesPrintAsABinaryMatchWithoutArchives) {
  testing_support::TempTree tree;
  tree.Write("src/a.txt", platform::Utf8ToCp932("日本語の開発者\n開発者の行\n"));
  ASSERT_EQ(testing_support::RunCommand("cd " + Quoted(tree.Root()) + " && tar cf x.tar src && rm -r src").status, 0);
  CliStreams run = RunCliApart("-C0 -K:開発者 " + Quoted(tree.Root()));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, tree.Path("x.tar") + ": binary file matches\n");
  EXPECT_TRUE(cli_test::Holds(run.err, "1 files - 2 lines")) << run.err;
}

}  // namespace
