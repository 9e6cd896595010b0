// Which files kelpra-cli reads: files named on the command line, the walk's
// rules for the files it finds, and the file types.
#include <gtest/gtest.h>

#include <string>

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
