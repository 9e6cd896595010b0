// kelpra-cli as a user runs it: arguments in, lines and exit status out.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "kelpra/cli/cli_arguments.h"
#include "kelpra/cli/terminal_hooks.h"
#include "kelpra/common/dive_state.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/xdg.h"
#include "tests/cli/cli_run.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

using cli_test::CliRun;
using cli_test::CliStreams;
using cli_test::Holds;
using cli_test::Quoted;
using cli_test::RunCli;
using cli_test::RunCliApart;
using cli_test::SharedHome;

// The lines of an output whose order the file system decides.
std::set<std::string> LineSet(const std::string& text) {
  std::set<std::string> lines;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    // A last line without a newline is still taken: end becomes the text's size, and start then
    // steps past it and ends the loop.
    if (end == std::string::npos) end = text.size();
    // Equal lines fall together in the set, so a comparison of sets does not notice a line printed
    // twice.
    lines.insert(text.substr(start, end - start));
  }
  return lines;
}

TEST(KelpraCli, ListsFilesWithTheirFullPaths) {
  testing_support::TempTree tree;
  std::string a = tree.Write("a.txt", "x");
  std::string b = tree.Write("sub/b.txt", "x");
  tree.Write("c.doc", "x");
  // -F:*.txt can stand unquoted because the shell would look for files whose names begin with
  // "-F:", and with no such file it passes the word on unchanged. c.doc is there to be filtered
  // out.
  CliRun run = RunCli(Quoted("-P:" + tree.Root()) + " -F:*.txt");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, a + "\n" + b + "\n");
  // -S0 keeps the dive in the top folder, so sub/b.txt drops out. The next call writes the type in
  // capitals and still has to find b.txt.
  CliRun flat = RunCli(Quoted("-P:" + tree.Root()) + " -F:*.txt -S0");
  EXPECT_EQ(flat.out, a + "\n");
  // A folder given as the argument is the area.
  EXPECT_EQ(RunCli(Quoted(tree.Path("sub")) + " -F:*.TXT").out, b + "\n");
}

// Status 1 means a run without errors that listed nothing. Status 2 covers a path that does not
// exist as well as a bad option or option value.
TEST(KelpraCli, ExitStatusSaysWhetherAnythingWasListed) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "x");
  EXPECT_EQ(RunCli(Quoted("-P:" + tree.Root()) + " -F:*.none").status, 1);
  // The second argument joins standard error to the output, which is why the message is looked for
  // in out.
  CliRun missing = RunCli(Quoted("-P:" + tree.Path("missing")), true);
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(Holds(missing.out, "kelpra-cli: " + tree.Path("missing") + ": No such file or directory\n")) << missing.out;
  EXPECT_EQ(RunCli("--bogus").status, 2);
  EXPECT_EQ(RunCli("--max-lines x").status, 2);
}

// One folder was walked and one file listed; without a keyword there are no hit lines, hence "0
// lines". The log shows *.* as the type when none was given.
TEST(KelpraCli, SummaryGoesToStandardErrorAndTheLogOnRequest) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "x");
  CliRun run = RunCli(Quoted("-P:" + tree.Root()) + " --log", true);
  EXPECT_NE(run.out.find("検索終了: 1 paths - 1 files - 0 lines Found"), std::string::npos);
  EXPECT_NE(run.out.find("[KeyWord]  [FileType] *.*\n[Paths]   " + tree.Root() + "\n"), std::string::npos);
}

// Whether the byte at offset begins a character of the Shift_JIS file,
// walked forward from its start.
bool BeginsCharacter(const std::string& path, long offset) {
  // Looking at the byte alone cannot settle this, since the second byte of a Shift_JIS character
  // may have the value of an ASCII character. 表 is 0x95 0x5C: for the backslash at offset 1 the
  // walk goes from 0 to 2, misses 1, and the answer is false.
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return false;
  long at = 0;
  while (at < offset) at += platform::IsSjisLead(static_cast<unsigned char>(bytes[static_cast<size_t>(at)])) ? 2 : 1;
  // Having passed the offset means that it points at the second byte of a character. A file that
  // cannot be read gives false above.
  return at == offset;
}

// What grep finds of the keyword (converted to Shift_JIS) in the Shift_JIS
// text samples, each match as "path:line" with whether it is a character
// match (it begins a character, not the second byte of one).
struct GrepMatches {
  std::set<std::string> bytes;       // lines with any byte match
  std::set<std::string> characters;  // lines with a character match
};

// With -o, grep's -b gives the offset of the match itself, not of its line, and that is what
// BeginsCharacter needs. The C locale makes grep compare bytes, and cut drops the matched text, so
// each output line has the form path:line:offset. Files with utf8 in the name are left out because
// the keyword is converted to Shift_JIS.
GrepMatches Grep(const std::string& folder, const std::string& keywordUtf8) {
  // One line per match: path:line:offset:match.
  std::string command = "LC_ALL=C grep -rnboF --include='*.txt' --exclude='*utf8*' \"$(printf '%s' '" + keywordUtf8 +
                        "' | iconv -t CP932)\" " + Quoted(folder) + " | cut -d: -f1-3";
  GrepMatches matches;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
    std::string match(buffer, std::strcspn(buffer, "\n"));
    // The fields are taken from the right, so a colon in the path does no harm. "dir/a.txt:12:340"
    // gives the key "dir/a.txt:12", the path "dir/a.txt" and the offset 340.
    size_t offsetColon = match.rfind(':');
    size_t lineColon = match.rfind(':', offsetColon - 1);
    std::string line = match.substr(0, offsetColon);
    matches.bytes.insert(line);
    // A line enters this set as soon as one of its matches begins a character, even if others on
    // the same line do not.
    if (BeginsCharacter(match.substr(0, lineColon), std::stol(match.substr(offsetColon + 1)))) {
      matches.characters.insert(line);
    }
  }
  // If the pipe could not be opened, both sets are empty, and the caller's check that grep found
  // something reports it.
  if (pipe) ::pclose(pipe);
  return matches;
}

// Turns hit lines into the same "path:line" keys that Grep builds, so that the two sets can be
// compared directly.
std::set<std::string> CliLines(const std::string& folder, const std::string& keywordUtf8) {
  CliRun run = RunCli(Quoted("-K:" + keywordUtf8) + " -F:*.txt " + Quoted(folder));
  std::set<std::string> lines;
  size_t start = 0;
  while (start < run.out.size()) {
    size_t end = run.out.find('\n', start);
    std::string line = run.out.substr(start, end - start);
    start = end + 1;
    // Grep leaves the utf8 samples out, so their lines have to go here too.
    if (line.find("utf8") != std::string::npos) continue;
    // The first "):" closes the line number, and the search back from it finds the bracket that
    // opens it. "dir/a.txt(12):text" becomes "dir/a.txt:12", and brackets later in the text are
    // not looked at.
    size_t close = line.find("):");
    size_t open = line.rfind('(', close);
    lines.insert(line.substr(0, open) + ":" + line.substr(open + 1, close - open - 1));
  }
  return lines;
}

// grep matches bytes: kelpra-cli lists its lines where the match is a
// character match. In the samples the backslash and '[' are second bytes of
// 表 and the like as well as characters of their own.
TEST(KelpraCli, KeywordDivesFindWhatGrepFindsOnTheSamples) {
  // KELPRA_SOURCE must be set to the source tree before the test program starts.
  std::string samples = std::string(std::getenv("KELPRA_SOURCE")) + "/samples/text";
  for (const char* keyword : {"検索", "システム", "の", "2025", "\\", "["}) {
    GrepMatches grep = Grep(samples, keyword);
    // Without this check, two empty sets would agree and the comparison below would pass with
    // nothing compared.
    EXPECT_FALSE(grep.bytes.empty()) << keyword;
    EXPECT_EQ(CliLines(samples, keyword), grep.characters) << keyword;
  }
}

// The file holds "what?" because a conversion that puts '?' for a character it cannot hold would
// turn these keywords into something that finds the line. The run has to stop with status 2 before
// it searches.
TEST(KelpraCli, KeywordCharactersShiftJisCannotHoldAreRefused) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "what?\n");
  for (const char* keyword : {"\xF0\x9F\x98\x80", "caf\xC3\xA9"}) {  // 😀, café
    CliRun run = RunCli(Quoted(std::string("-K:") + keyword) + " -T1 " + Quoted(tree.Root()), true);
    EXPECT_EQ(run.status, 2) << keyword;
    EXPECT_NE(run.out.find("Shift_JIS で表せない文字"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("what?"), std::string::npos) << run.out;
  }
  // The message has to name the character with its code point, here under the default search
  // method, where the loop used -T1.
  EXPECT_NE(RunCli(Quoted("-K:\xF0\x9F\x98\x80") + " " + Quoted(tree.Root()), true).out.find("\xF0\x9F\x98\x80 (U+1F600)"),
            std::string::npos);
}

TEST(KelpraCli, FirstRunWritesEveryDefaultAndLaterRunsWriteNothing) {
  // This test needs a home of its own: the shared one may already hold settings from another test,
  // and then there would be no first run to look at.
  testing_support::TempTree home, tree;
  tree.Write("a.txt", "x");
  RunCli(Quoted(tree.Root()), false, home);
  std::string ini;
  ASSERT_TRUE(platform::ReadWholeFile(home.Path("config/kelpra/kelpra.ini"), ini));
  for (const char* line : {"iMaxLines=5000", "fSubDir=1", "FindFileEnt0=*.txt;*.ini", "strExtraFileSpec=*.gif;"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;
  // One setting stands for a file cut down by the user. A run that added missing defaults would
  // make it longer, which the last comparison would show.
  platform::WriteWholeFile(home.Path("config/kelpra/kelpra.ini"), "[FindOption]\niMaxLines=1\n");
  tree.Write("b.txt", "x");
  // The stored limit is read; the file stays as the user left it.
  CliRun run = RunCli(Quoted("-K:x") + " " + Quoted(tree.Root()), false, home);
  // Both files hold an "x", but the stored limit of 1 lets one hit line through. Colons are
  // counted because such a line has one, after its line number.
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
  // The result is written inside the searched folder, and -F:*.txt keeps r.tax out of the dive.
  CliRun dive = RunCli(Quoted("-K:KEY") + " -F:*.txt -o " + Quoted(tax) + " " + Quoted(tree.Root()), true);
  ASSERT_EQ(dive.status, 0) << dive.out;
  CliRun saved = RunCli(Quoted(tax), true);
  EXPECT_EQ(saved.status, 0);
  // Both runs were taken with standard error joined in, so the messages there have to match as
  // well as the hit lines.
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

// The file names are letters for their content: a has apple, o has orange, b has both and n has
// neither. "apple % orange" must give "ao", the files with one word but not both, and "! apple"
// must give "no".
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
    // The character after the folder and its slash is the file's letter. The set drops repeats, as
    // b.txt can give several lines, and puts the letters in the order the cases are written in.
    std::set<char> files;
    for (size_t at = run.out.find(tree.Root()); at != std::string::npos; at = run.out.find(tree.Root(), at + 1))
      files.insert(run.out[at + tree.Root().size() + 1]);
    EXPECT_EQ(std::string(files.begin(), files.end()), c.files) << c.expression;
  }
  // Two words without an operator between them are a grammar error when -M1 turns expressions on.
  CliRun refused = RunCli(Quoted("-K:apple orange") + " -M1 " + Quoted(tree.Root()), true);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.out.find("正規表現の文法エラー"), std::string::npos);
}

TEST(KelpraCli, RegisteredKeywordsExpandInExpressions) {
  testing_support::TempTree home, tree;
  tree.Write("a.txt", "red fruit\n");
  tree.Write("b.txt", "green leaf\n");
  platform::CreateFolders(home.Path("config/kelpra"));
  // The name in double brackets is replaced by its registered text, so [[colours]] dives as "red
  // || green". The second entry names itself and has to end as an error with status 2, not expand
  // without end.
  platform::WriteWholeFile(home.Path("config/kelpra/METASTR.INI"), "[MetaString]\ncolours=red || green\nloop=[[loop]]\n");
  CliRun run = RunCli(Quoted("-K:[[colours]]") + " -M1 " + Quoted(tree.Root()), false, home);
  EXPECT_NE(run.out.find("a.txt(1):red fruit"), std::string::npos);
  EXPECT_NE(run.out.find("b.txt(1):green leaf"), std::string::npos);
  CliRun loop = RunCli(Quoted("-K:[[loop]]") + " -M1 " + Quoted(tree.Root()), true, home);
  EXPECT_EQ(loop.status, 2);
  EXPECT_NE(loop.out.find("無限展開"), std::string::npos);
}

TEST(TerminalHooks, CtrlCStopsTheDiveAndIsRemembered) {
  // The hooks must exist before the signal is raised, since the default action of SIGINT would end
  // the whole test program.
  CTerminalHooks hooks(false);
  SetDiveRunning(true);
  EXPECT_FALSE(hooks.Interrupted());
  std::raise(SIGINT);
  // raise returns after the handler has run, so the flag can be read at once. PumpOneEvent then
  // has to clear the shared running state, and the interruption must still be known after that.
  EXPECT_TRUE(hooks.Interrupted());
  hooks.PumpOneEvent();
  EXPECT_FALSE(IsDiveRunning());
  EXPECT_TRUE(hooks.Interrupted());
}

TEST(CliArguments, OwnOptionsAreSplitFromTheDiveSwitches) {
  // The program's own options are mixed with the dive switches on purpose. --max-lines takes the
  // next word as its value, so "20" must not end up as a path, and -t1 counts as -T1.
  CCliArguments arguments = ParseCliArguments({"--log", "-K:x", "--max-lines", "20", "-S0", "-t1"});
  EXPECT_TRUE(arguments.error.empty());
  EXPECT_TRUE(arguments.printLog);
  EXPECT_EQ(arguments.maxLines, 20);
  EXPECT_EQ(arguments.request.subFolders, 0);
  EXPECT_EQ(arguments.request.searchMethod, 1);
  EXPECT_EQ(arguments.request.texts.keyword, CDString("x"));
}

TEST(CliArguments, EveryPathArgumentIsOneWholePath) {
  using Paths = std::vector<std::string>;
  EXPECT_EQ(ParseCliArguments({"/tmp", "extra"}).request.texts.paths, (Paths{"/tmp", "extra"}));
  // The ';' stays in a plain argument, while the -P: list below is split at it and its empty part
  // between ";;" is dropped.
  EXPECT_EQ(ParseCliArguments({"-S0", "/t/a;/t/b"}).request.texts.paths, Paths{"/t/a;/t/b"});
  // Only -P: splits a list; it and the plain paths keep their order.
  EXPECT_EQ(ParseCliArguments({"x", "-P:/a;;/b", "y"}).request.texts.paths, (Paths{"x", "/a", "/b", "y"}));
  // After "--" a word is a path even if it looks like a switch, and r.tax is listed among the
  // paths here.
  EXPECT_EQ(ParseCliArguments({"--", "-K:x", "r.tax"}).request.texts.paths, (Paths{"-K:x", "r.tax"}));
  // A lone .tax argument becomes the saved result to read; beside another path it is an error.
  EXPECT_EQ(ParseCliArguments({"r.tax"}).tagFile, "r.tax");
  EXPECT_FALSE(ParseCliArguments({"r.tax", "x"}).error.empty());
}

TEST(CliArguments, SwitchesItDoesNotKnowAreUsageErrors) {
  // Besides unknown letters, these fail by their shape: a missing colon as in -Kxbc, a missing
  // number as in -T, a digit too many as in -M10, or a value out of range as in -S2 and -T99999.
  for (const char* word : {"-x", "-Z:foo", "-V", "-S2", "-S", "-C:1", "-M10", "-T", "-T-1", "-Tx", "-T99999", "-F*.txt",
                           "-Kxbc", "-P/tmp", "-D", "--bogus"})
    EXPECT_FALSE(ParseCliArguments({word}).error.empty()) << word;
  // An empty keyword is allowed, and small letters work too. -T12 is accepted here although the
  // program refuses -T5 in the next test, so getting through the parser does not mean that the
  // search method exists.
  for (const char* word : {"-K:", "-F:*.txt", "-S1", "-c0", "-M1", "-T12", "-P:/tmp"})
    EXPECT_TRUE(ParseCliArguments({word}).error.empty()) << word;
}

TEST(KelpraCli, UsageErrorsPrintTheUsage) {
  for (const char* arguments : {"-x", "-Z:foo", "-S2", "-T5", "-T-1", "-Tx", "-F*.txt", "-Kxbc"}) {
    CliStreams run = RunCliApart(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    // The usage goes to standard error here, so a program reading the output gets no text that
    // could pass for hits. With --help the same text goes to standard output and the status is 0.
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_TRUE(Holds(run.err, "usage: kelpra-cli")) << arguments << run.err;
  }
}

TEST(KelpraCli, HelpListsTheSearchMethodsAndExitStatuses) {
  CliStreams run = RunCliApart("--help");
  EXPECT_EQ(run.status, 0);
  // Searching backwards from position 0 can match at the very start and nowhere else, so this asks
  // whether the output begins with the usage.
  EXPECT_EQ(run.out.rfind("usage: kelpra-cli", 0), 0u) << run.out;
  EXPECT_TRUE(Holds(run.out, "  0  デフォルト\n")) << run.out;
  EXPECT_TRUE(Holds(run.out, "  1  あいまい検索\n")) << run.out;
  EXPECT_TRUE(Holds(run.out, "exit status: 0 something was listed, 1 nothing was listed, 2 an error")) << run.out;
  EXPECT_TRUE(Holds(run.out, "130")) << run.out;
}

TEST(KelpraCli, PathArgumentsAreTakenWhole) {
  testing_support::TempTree tree;
  // Folders named semi and dir exist beside "semi;dir". Splitting the argument would therefore
  // list b.txt and c.txt without any error, and the exact comparison below catches that.
  std::string semi = tree.Write("semi;dir/a.txt", "KEY\n");
  tree.Write("semi/b.txt", "KEY\n");
  tree.Write("dir/c.txt", "KEY\n");
  // A ';' is part of the name.
  CliStreams run = RunCliApart(Quoted("-K:KEY") + " " + Quoted(tree.Path("semi;dir")));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, semi + "(1):KEY\n");
  // Only -P: splits.
  run = RunCliApart(Quoted("-K:KEY") + " -F:*.txt " + Quoted("-P:" + tree.Path("semi") + ";" + tree.Path("dir")));
  // The folders come out in the order of the -P: list, semi before dir.
  EXPECT_EQ(run.out, tree.Path("semi/b.txt") + "(1):KEY\n" + tree.Path("dir/c.txt") + "(1):KEY\n");
}

TEST(KelpraCli, AFileArgumentIsSearchedByItself) {
  testing_support::TempTree tree;
  std::string one = tree.Write("one.txt", "KEY one\n");
  std::string two = tree.Write("two.txt", "KEY two\n");
  tree.Write("three.txt", "KEY three\n");
  // three.txt lies in the same folder and also holds the keyword, so it would show up if the
  // folder were walked in place of the named files.
  CliStreams run = RunCliApart(Quoted("-K:KEY") + " " + Quoted(one) + " " + Quoted(two));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, one + "(1):KEY one\n" + two + "(1):KEY two\n");
}

TEST(KelpraCli, AMissingPathIsAnErrorAndNothingIsDived) {
  testing_support::TempTree tree;
  tree.Write("a/x.txt", "KEY\n");
  tree.Write("b/x.txt", "KEY\n");
  // Both halves of the second path exist by themselves; taken whole, as it must be, it names
  // nothing.
  for (const std::string& path : {tree.Path("missing"), tree.Path("a") + ";" + tree.Path("b")}) {
    CliStreams run = RunCliApart(Quoted("-K:KEY") + " " + Quoted(tree.Path("a")) + " " + Quoted(path));
    EXPECT_EQ(run.status, 2) << path;
    // The first path is good and holds a hit, yet nothing is printed: a missing path has to be
    // noticed before the dive starts. The exact comparison of standard error also rules out a
    // summary.
    EXPECT_EQ(run.out, "") << path;
    EXPECT_EQ(run.err, "kelpra-cli: " + path + ": No such file or directory\n");
  }
}

// A link loop, named or met in a walk, and a tag file that is not there are
// named with the system's reason; what can be read is still listed.
TEST(KelpraCli, LinkLoopsAndMissingTagFilesAreNamedWithTheReason) {
  testing_support::TempTree tree;
  std::string text = tree.Write("a/x.txt", "KEY\n");
  // The link's target is its own name in the same folder, so following it never arrives and the
  // system gives up with this error.
  ASSERT_EQ(::symlink("loop", tree.Path("a/loop").c_str()), 0);
  ASSERT_EQ(::symlink("loop", tree.Path("loop").c_str()), 0);
  CliStreams named = RunCliApart(Quoted("-K:KEY") + " " + Quoted(tree.Path("loop")));
  EXPECT_EQ(named.status, 2);
  EXPECT_TRUE(Holds(named.err, "kelpra-cli: " + tree.Path("loop") + ": Too many levels of symbolic links\n")) << named.err;
  CliStreams walked = RunCliApart(Quoted("-K:KEY") + " " + Quoted(tree.Path("a")));
  // The loop met on the way sets status 2, but the walk goes on and x.txt is printed.
  EXPECT_EQ(walked.status, 2);
  EXPECT_EQ(walked.out, text + "(1):KEY\n");
  EXPECT_TRUE(Holds(walked.err, "kelpra-cli: " + tree.Path("a/loop") + ": Too many levels of symbolic links\n"))
      << walked.err;
  CliStreams tag = RunCliApart(Quoted(tree.Path("nothere.tax")));
  EXPECT_EQ(tag.status, 2);
  EXPECT_TRUE(Holds(tag.err, "kelpra-cli: " + tree.Path("nothere.tax") + ": No such file or directory\n")) << tag.err;
}

TEST(KelpraCli, PathsPrintAsTheFileSystemsBytesWithoutDotParts) {
  testing_support::TempTree tree;
  // These two bytes are not valid UTF-8. They have to come out unchanged, or the printed path
  // would not open the file.
  std::string odd = tree.Write("bad\xff\xfename.txt", "KEY\n");
  // No folder named sub is made here, so "sub/.." has to be removed from the text of the path;
  // asking the system for it would fail.
  CliStreams run = RunCliApart(Quoted("-K:KEY") + " " + Quoted(tree.Root() + "/./sub/../"));
  EXPECT_EQ(run.out, odd + "(1):KEY\n");
  // The path climbs to the parent and comes back by the folder's own name: /tmp/x/../x has to
  // print as /tmp/x.
  run = RunCliApart(Quoted("-P:" + tree.Root() + "/../" + tree.Root().substr(tree.Root().rfind('/') + 1)));
  EXPECT_EQ(run.out, odd + "\n");
}

TEST(KelpraCli, TheSummaryNamesTheArea) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "x");
  // Without any argument the current folder is the area, so the prefix changes into the tree
  // first. The summary has to give its full path.
  CliStreams run = RunCliApart("", SharedHome(), "cd " + Quoted(tree.Root()) + " && ");
  EXPECT_EQ(run.out, tree.Path("a.txt") + "\n");
  EXPECT_TRUE(Holds(run.err, "検索終了: 1 paths - 1 files - 0 lines Found in " + tree.Root() + "\n")) << run.err;
}

TEST(KelpraCli, PipesAndDevicesInTheAreaAreNeitherListedNorOpened) {
  testing_support::TempTree tree;
  std::string file = tree.Write("a.txt", "KEY\n");
  // The area also gets a link to /dev/zero, which would never come to an end when read, and a link
  // to an ordinary file, which must be followed and printed under the link's own name.
  ASSERT_EQ(::mkfifo(tree.Path("fifo.txt").c_str(), 0600), 0);
  ::symlink("/dev/zero", tree.Path("zero.txt").c_str());
  ::symlink(file.c_str(), tree.Path("link.txt").c_str());
  // Opening the pipe would wait forever: timeout ends a run that does.
  CliStreams run = RunCliApart(Quoted("-K:KEY") + " " + Quoted(tree.Root()), SharedHome(), "timeout 20 ");
  // Passing over the pipe and the device is no error in a walk, so the status stays 0; a run ended
  // by timeout would give another one.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(LineSet(run.out), (std::set<std::string>{file + "(1):KEY", tree.Path("link.txt") + "(1):KEY"}));
  CliStreams listing = RunCliApart(Quoted(tree.Root()), SharedHome(), "timeout 20 ");
  EXPECT_EQ(LineSet(listing.out), (std::set<std::string>{file, tree.Path("link.txt")}));
  // Named by itself, a pipe is reported, not opened.
  CliStreams named = RunCliApart(Quoted("-K:KEY") + " " + Quoted(tree.Path("fifo.txt")), SharedHome(), "timeout 20 ");
  EXPECT_EQ(named.status, 2);
  EXPECT_TRUE(Holds(named.err, "kelpra-cli: " + tree.Path("fifo.txt") + ": not a regular file\n")) << named.err;
}

// Root reads every file: the run drops to nobody so that permissions hold.
std::string AsUnprivileged() { return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""; }

TEST(KelpraCli, UnreadableFilesAndFoldersAreReportedAndMakeTheStatusTwo) {
  // The run may take place as another user, so it gets its own home, opened for writing, and a
  // tree that anyone may enter. Otherwise the refusals would come from these folders and not from
  // the files under test.
  testing_support::TempTree home, tree;
  ::chmod(home.Root().c_str(), 0777);
  ::chmod(tree.Root().c_str(), 0755);
  std::string readable = tree.Write("a.txt", "KEY\n");
  std::string closed = tree.Write("closed.txt", "KEY\n");
  // Documents are converted later, but one that cannot be read is told as any file.
  std::string closedPdf = tree.Write("closed.pdf", "%PDF-1.4\nKEY\n");
  std::string closedMail = tree.Write("closed.eml", "Subject: KEY\n\nKEY\n");
  tree.Write("shut/b.txt", "KEY\n");
  for (const std::string& path : {closed, closedPdf, closedMail}) ::chmod(path.c_str(), 0);
  ::chmod(tree.Path("shut").c_str(), 0);
  CliStreams run = RunCliApart(Quoted("-K:KEY") + " --log " + Quoted(tree.Root()), home, AsUnprivileged());
  // One file was read and its hit printed, but any file or folder that could not be read makes the
  // status 2.
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Holds(run.out, readable + "(1):KEY\n")) << run.out;
  for (const std::string& path : {closed, closedPdf, closedMail})
    EXPECT_TRUE(Holds(run.err, "kelpra-cli: " + path + ": Permission denied\n")) << run.err;
  EXPECT_TRUE(Holds(run.err, "kelpra-cli: " + tree.Path("shut") + ": Permission denied\n")) << run.err;
  // The search log keeps its line for the file.
  EXPECT_TRUE(Holds(run.out, closed + " ")) << run.out;
  ::chmod(tree.Path("shut").c_str(), 0755);
}

TEST(KelpraCli, ReachingTheLineLimitSaysHowToRaiseIt) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "KEY\nKEY\nKEY\n");
  // The file has three hit lines, one more than the limit, so two are printed and the hint
  // appears. The status stays 0 because lines were listed.
  CliStreams run = RunCliApart(Quoted("-K:KEY") + " --max-lines 2 " + Quoted(tree.Root()));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
  EXPECT_TRUE(Holds(run.err, "(2); raise it with --max-lines N")) << run.err;
  // The same dive under the default limit must not print the hint.
  EXPECT_FALSE(Holds(RunCliApart(Quoted("-K:KEY") + " " + Quoted(tree.Root())).err, "--max-lines"));
}

TEST(KelpraCli, ASaveThatFailsStillPrintsTheResult) {
  testing_support::TempTree tree;
  std::string file = tree.Write("a.txt", "KEY\n");
  // Opening a pipe for writing waits for a reader, and there is none. The save has to notice what
  // kind of file it is first, and the timeout below ends a run that hangs.
  ASSERT_EQ(::mkfifo(tree.Path("fifo.tax").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {{tree.Path("fifo.tax"), "not a regular file"}, {tree.Path("none/r.tax"), "No such file or directory"}};
  for (const Case& c : cases) {
    CliStreams run = RunCliApart(Quoted("-K:KEY") + " -F:*.txt -o " + Quoted(c.path) + " " + Quoted(tree.Root()),
                                 SharedHome(), "timeout 20 ");
    EXPECT_EQ(run.status, 2) << c.path;
    // The hits must not be lost with the save: they are printed in full, and the failure shows in
    // the status and the message.
    EXPECT_EQ(run.out, file + "(1):KEY\n") << c.path;
    EXPECT_TRUE(Holds(run.err, "TAXファイルを書き込めません。 " + c.path + ": " + c.reason + "\n")) << run.err;
  }
  struct stat st;
  // The pipe must still be a pipe afterwards. A save that put a new file in its place would change
  // the type.
  ASSERT_EQ(::lstat(tree.Path("fifo.tax").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(KelpraCli, SavingThroughALinkWritesItsTarget) {
  testing_support::TempTree tree;
  tree.Write("a.txt", "KEY\n");
  platform::CreateFolders(tree.Path("out"));
  // The target is relative to the folder of the link and does not exist yet, so the save has to
  // create out/real.tax.
  ASSERT_EQ(::symlink("real.tax", tree.Path("out/link.tax").c_str()), 0);
  CliStreams run = RunCliApart(Quoted("-K:KEY") + " -F:*.txt -o " + Quoted(tree.Path("out/link.tax")) + " " +
                               Quoted(tree.Root()));
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report the target, so a link replaced
  // by a file would go unnoticed.
  ASSERT_EQ(::lstat(tree.Path("out/link.tax").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(RunCliApart(Quoted(tree.Path("out/real.tax"))).out, run.out);
}

TEST(KelpraCli, HitsInBinaryFilesPrintOneLinePerFile) {
  testing_support::TempTree tree;
  std::string text = tree.Write("a.txt", "KEY text\n");
  // The length has to be given because the text holds a NUL, at which a plain literal would end.
  // The first line is 7 bytes with its newline and the second 10, together 17.
  std::string binary = tree.Write("b.bin", std::string("KEY\0\1\2\nKEY again\n", 17));
  // The types are quoted because the shell would end the command at the ';'.
  CliStreams run = RunCliApart(Quoted("-K:KEY") + " " + Quoted("-F:*.txt;*.bin") + " " + Quoted(tree.Root()));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, text + "(1):KEY text\n" + binary + ": binary file matches\n");
  // The result keeps the hit lines.
  EXPECT_TRUE(Holds(run.err, "2 files - 3 lines Found")) << run.err;
}

// Lines are printed as each file is settled and then leave the result; a
// result kept whole for -o prints the same lines.
TEST(KelpraCli, PrintingAsFilesSettleGivesTheLinesOfTheWholeResult) {
  testing_support::TempTree tree;
  std::string a = tree.Write("a.txt", "KEY one\nnone\nKEY two\n");
  std::string binary = tree.Write("b.bin", std::string("KEY\0\n", 5));
  std::string c = tree.Write("sub/c.txt", "xx KEY KEY\n");
  tree.Write("sub/d.txt", "nothing\n");
  std::string e = tree.Write("sub/deeper/e.txt", "KEY\r\nKEY\r\n");
  std::string tax = tree.Path("r.tax");
  // The same words are used for both runs, so -o is the one difference between them. r.tax lies in
  // the searched folder but does not match the types.
  std::string dive = Quoted("-K:KEY") + " " + Quoted("-F:*.txt;*.bin") + " " + Quoted(tree.Root());
  CliStreams streamed = RunCliApart(dive);
  CliStreams kept = RunCliApart(dive + " -o " + Quoted(tax));
  EXPECT_EQ(streamed.status, 0);
  EXPECT_EQ(streamed.out, kept.out);
  // The order is part of the test: the files of a folder come before those of its subfolders. A
  // line with two hits is printed once, and the carriage returns of e.txt are dropped.
  EXPECT_EQ(streamed.out, a + "(1):KEY one\n" + a + "(3):KEY two\n" + binary + ": binary file matches\n" + c +
                              "(1):xx KEY KEY\n" + e + "(1):KEY\n" + e + "(2):KEY\n");
  // The three paths are the top folder, sub and sub/deeper. d.txt has no hit and is not counted,
  // and the six lines are 2 from a.txt, 1 from b.bin, 1 from c.txt and 2 from e.txt.
  EXPECT_TRUE(Holds(streamed.err, "3 paths - 4 files - 6 lines Found")) << streamed.err;
  EXPECT_TRUE(platform::FileExists(tax));
}

TEST(KelpraCli, AFileWithMoreHitLinesThanOneWriteHoldsPrintsThemAllInOrder) {
  testing_support::TempTree tree;
  std::string text;
  for (int i = 1; i <= 30000; ++i) text += "KEY " + std::to_string(i) + "\n";
  std::string path = tree.Write("many.txt", text);
  // The limit has to be raised, since the default of 5000 lines would cut the output short.
  CliStreams streamed = RunCliApart("--max-lines 100000 " + Quoted("-K:KEY") + " " + Quoted(path));
  EXPECT_EQ(streamed.status, 0);
  EXPECT_GT(streamed.out.size(), size_t{1} << 20);  // several writes
  size_t start = 0;
  for (int i = 1; i <= 30000; ++i) {
    std::string head = path + "(" + std::to_string(i) + "):KEY ";
    // Comparing at the position where the line must start finds a missing, doubled or misplaced
    // line, and the failure names its number.
    ASSERT_EQ(streamed.out.compare(start, head.size(), head), 0) << i;
    start = streamed.out.find('\n', start);
    ASSERT_NE(start, std::string::npos) << i;
    ++start;
  }
  // Nothing may follow the last of the 30000 lines.
  EXPECT_EQ(start, streamed.out.size());
}

// A file with very many hit lines prints them while it is read once its
// entry can no longer change: the lines, labels and all, are those a result
// kept whole for -o prints, whatever the file's code and wherever it shows.
TEST(KelpraCli, FilesWithVeryManyHitLinesPrintWhatTheWholeResultHolds) {
  // More lines than the default limit of 5000, which is why the dives below raise it.
  const int count = 6000;
  auto repeated = [&](const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
  };
  // The target code comes first and the source code second; the samples are written in UTF-8 and
  // converted from there.
  auto converted = [](const char* code, const std::string& utf8) {
    std::string out;
    platform::CodeConverter(code, "UTF-8").Convert(utf8, out);
    return out;
  };
  struct Case {
    const char* name;
    std::string content;
    std::string label;       // on every hit line
    std::string lineText;    // of every hit line but a last one
    std::string lastLine;    // a hit line after the others, or empty
  };
  const std::string japanese = "KEY \xE6\xA4\x9C\xE7\xB4\xA2";  // KEY 検索
  const Case cases[] = {
      {"ascii.txt", repeated("KEY ascii\n"), "", "KEY ascii", ""},
      {"utf.txt", repeated(japanese + "\n"), " <utf>", japanese, ""},
      {"euc.txt", converted("EUC-JP", repeated(japanese + "\n")), " <euc>", japanese, ""},
      {"sjis.txt", converted("CP932", repeated(japanese + "\n")), "", japanese, ""},
      // Plain ASCII for thousands of lines, then text that decides the code.
      {"late.txt", repeated("KEY ascii\n") + japanese + "\n", " <utf>", "KEY ascii", japanese},
      // A NUL far behind the hits, in a block without one: no binary file.
      {"nul.txt", repeated("KEY ascii\n") + std::string(300000, 'x') + '\0', "", "KEY ascii", ""},
  };
  testing_support::TempTree tree;
  for (const Case& c : cases) {
    std::string path = tree.Write(c.name, c.content);
    std::string expected;
    for (int i = 1; i <= count; ++i) expected += path + c.label + "(" + std::to_string(i) + "):" + c.lineText + "\n";
    // The closing line of late.txt has the number 6001, one past the repeated ones.
    if (!c.lastLine.empty()) expected += path + c.label + "(" + std::to_string(count + 1) + "):" + c.lastLine + "\n";
    std::string dive = "--max-lines 100000 " + Quoted("-K:KEY") + " " + Quoted(path);
    CliStreams streamed = RunCliApart(dive);
    CliStreams kept = RunCliApart(dive + " -o " + Quoted(tree.Path(std::string(c.name) + ".tax")));
    EXPECT_EQ(streamed.status, 0) << c.name;
    // The texts are compared as a plain condition, so a failure shows the first 200 characters and
    // not two outputs of thousands of lines.
    EXPECT_TRUE(streamed.out == expected) << c.name << ": " << streamed.out.substr(0, 200);
    EXPECT_TRUE(kept.out == expected) << c.name << ": " << kept.out.substr(0, 200);
  }
  // A binary file prints one line however many hits it has.
  std::string binary = tree.Write("binary.bin", std::string(1, '\0') + repeated("KEY\n"));
  CliStreams run = RunCliApart("--max-lines 100000 " + Quoted("-K:KEY") + " " + Quoted(binary));
  // The NUL is the first byte here, so the file is known to be binary before its first hit.
  EXPECT_EQ(run.out, binary + ": binary file matches\n");
}

}  // namespace
