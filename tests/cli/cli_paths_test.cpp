// Which files kelpra-cli reads: files named on the command line, the walk's
// rules for the files it finds, and the file types.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "tests/cli/cli_run.h"

namespace {

using cli_test::CliStreams;
using cli_test::Quoted;
using cli_test::RunCli;
using cli_test::RunCliApart;

// A walk would pass over these names for their leading dot or their extension, f.JPG showing that
// capitals do not matter. Naming the path has to get past both rules, and past -F: as well. The
// folder's own dive then ends with status 1, the status for nothing listed.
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

// Without a keyword the program lists file names, so the content "x" plays no part and only the
// pattern decides what appears.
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
    // The sed step cuts up to the last slash, leaving bare names, and the C locale sorts by bytes,
    // which puts Makefile.am and README before the small letters.
    std::string out = RunCli("-C0 -F:" + Quoted(c.types) + " " + Quoted(tree.Root()) + " | sed 's|.*/||' | LC_ALL=C sort").out;
    EXPECT_EQ(out, c.listed);
  }
}

}  // namespace

namespace {

// Hit lines can carry a label in angle brackets after the name, such as " <utf>", so a '>' in a
// file or folder name must not be taken for the end of one.
TEST(KelpraCliNames, AGreaterThanSignInARealNameStaysPartOfIt) {
  testing_support::TempTree tree;
  std::string odd = tree.Write("gt/a>b.txt", "KEY\n");
  std::string plain = tree.Write("gt/c.txt", "KEY\n");
  std::string inFolder = tree.Write("gt/d>e/f.txt", "KEY\n");
  std::string expected = odd + "(1):KEY\n" + plain + "(1):KEY\n" + inFolder + "(1):KEY\n";
  // The result is saved beside gt, not in it, so the dive does not meet its own tag file.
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
  // Removing src leaves the archive as the one file in the folder, which the "1 files" below
  // relies on. The tar format pads its blocks with NUL bytes, and these make the file binary.
  ASSERT_EQ(testing_support::RunCommand("cd " + Quoted(tree.Root()) + " && tar cf x.tar src && rm -r src").status, 0);
  CliStreams run = RunCliApart("-C0 -K:開発者 " + Quoted(tree.Root()));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, tree.Path("x.tar") + ": binary file matches\n");
  // The summary still counts both hit lines although one line was printed for them.
  EXPECT_TRUE(cli_test::Holds(run.err, "1 files - 2 lines")) << run.err;
}

}  // namespace

namespace {

TEST(KelpraCliOutput, TheFileThatStandardOutputGoesToIsNotSearched) {
  testing_support::TempTree tree;
  std::string a = tree.Write("a.txt", "KEY\n");
  std::string out = tree.Path("out.txt");
  // The bare command is built here because the test sends standard output to a file inside the
  // searched folder itself.
  std::string run = cli_test::CliCommand("-K:KEY " + Quoted(tree.Root()), cli_test::SharedHome());
  // Twice: the second dive finds the first one's output in the folder.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(testing_support::RunCommand(run + " > " + Quoted(out) + " 2>/dev/null").status, 0);
  std::string written;
  ASSERT_TRUE(platform::ReadWholeFile(out, written));
  // The shell empties out.txt before each run starts, so one line remains after two runs.
  EXPECT_EQ(written, a + "(1):KEY\n");
  // Named, it is refused with a reason; the other files are searched.
  std::string named = cli_test::CliCommand("-K:KEY " + Quoted(out) + " " + Quoted(a), cli_test::SharedHome());
  std::string errors = tree.Path("errors");
  // Appending keeps the earlier line, so the file ends with two copies. The refusal sets status 2
  // even though a.txt gave a hit.
  EXPECT_EQ(testing_support::RunCommand(named + " >> " + Quoted(out) + " 2>" + Quoted(errors)).status, 2);
  ASSERT_TRUE(platform::ReadWholeFile(out, written));
  EXPECT_EQ(written, a + "(1):KEY\n" + a + "(1):KEY\n");
  std::string said;
  ASSERT_TRUE(platform::ReadWholeFile(errors, said));
  EXPECT_TRUE(cli_test::Holds(said, "kelpra-cli: " + out + ": input file is also the output\n")) << said;
}

TEST(KelpraCliDepth, AFolderDeeperThanPathMaxIsWalkedAndSearched) {
  testing_support::TempTree tree;
  // A name of 200 bytes is within the usual limit of 255 for one part, while 24 of them with 23
  // slashes come to 4823 bytes, past the 4096 checked below.
  std::string part(200, 'd');
  // Made from folder to folder: the whole path is past PATH_MAX.
  std::string relative;
  int dir = ::open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < 24; ++i) {
    // The call gets one name relative to the open folder, so the length of the whole path never
    // reaches the kernel.
    ASSERT_EQ(::mkdirat(dir, part.c_str(), 0700), 0);
    int next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(dir);
    // The child is opened before its parent is closed, and dir then moves down one level, so the
    // chain holds no more than two descriptors at a time.
    dir = next;
    relative += (i ? "/" : "") + part;
  }
  int fd = ::openat(dir, "deep.txt", O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(::write(fd, "KEY\n", 4), 4);
  ::close(fd);
  ::close(dir);
  std::string deep = tree.Root() + "/" + relative + "/deep.txt";
  ASSERT_GT(deep.size(), 4096u);
  std::string shallow = tree.Write("a.txt", "KEY\n");
  CliStreams run = RunCliApart("-K:KEY " + Quoted(tree.Root()) + " | LC_ALL=C sort");
  EXPECT_EQ(run.out, shallow + "(1):KEY\n" + deep + "(1):KEY\n");
  EXPECT_FALSE(cli_test::Holds(run.err, "File name too long")) << run.err;
  // rm is given the short path of the topmost folder and goes down from there by itself.
  EXPECT_EQ(testing_support::RunCommand("rm -rf " + Quoted(tree.Root() + "/" + part)).status, 0);
}

}  // namespace

namespace {

// The parts are matched letter by letter, the line break in "? one\ncharacter" included, so
// wrapping the help text differently makes this fail.
TEST(KelpraCliHelp, DescribesTheExpressionLanguageAndTheWalk) {
  std::string help = RunCli("--help").out;
  for (const char* part : {"A && B", "A || B", "A % B", "! A", "M[J]K", "M[J|K]", "M[^J]", "\\ escapes",
                           "equal rank, left to right", "'passwd || (shadow && group)'", "Method 0 ignores case",
                           "a walk skips dot files", "up to 128 bytes", "? one\ncharacter"})
    EXPECT_TRUE(cli_test::Holds(help, part)) << part;
}

}  // namespace
