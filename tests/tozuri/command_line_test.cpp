/*
 * Checks how a typed command line becomes a CommandLine. One test walks a table of whole lines and
 * compares mode, codes and file names, a second looks at the options that the value switches set,
 * and a third calls the tokenizer directly to see how quotes split a line. Nothing is carried from
 * one case to the next, since each parse fills a CommandLine of its own.
 */
#include <gtest/gtest.h>

#include "tozuri/command_line.h"

namespace {

using tozuri::CommandLine;
using tozuri::LineEnd;
using tozuri::Mode;

// A code of 0 means that no switch named one. Rows with ok false stop at that field, because the
// loop skips the remaining comparisons for a refused line.
struct ParseCase {
  const char* line;
  bool ok;
  Mode mode = Mode::kConvert;
  int inputCode = 0;
  int outputCode = 0;
  const char* source = "";
  const char* destination = "";
};

// A lower-case code letter sets the output and an upper-case one the input, in either order: "-s
// -E" and "-E -s" both give EUC in and Shift_JIS out. Quotes turn "-s" into a file name, and
// "/tmp/in.txt" is a path although "/s" is a switch.
const ParseCase kCases[] = {
    {"", true, Mode::kHelp},
    {"   ", true, Mode::kHelp},
    {"?", true, Mode::kHelp},
    {"x in.txt", false},
    {"xt in.txt", false},
    {"t -s in.txt", true, Mode::kConvert, 0, tozuri::kSjis, "in.txt"},
    {"T -s in.txt", true, Mode::kConvert, 0, tozuri::kSjis, "in.txt"},
    {"c in.txt", true, Mode::kCheck, 0, 0, "in.txt"},
    {"check in.txt", true, Mode::kCheck, 0, 0, "in.txt"},
    {"t -s -E in.txt", true, Mode::kConvert, tozuri::kEuc, tozuri::kSjis, "in.txt"},
    {"t -E -s in.txt", true, Mode::kConvert, tozuri::kEuc, tozuri::kSjis, "in.txt"},
    {"t -u -U a b", true, Mode::kConvert, tozuri::kUtf8, tozuri::kUtf8, "a", "b"},
    {"t -j -J a", true, Mode::kConvert, tozuri::kJis, tozuri::kJis, "a"},
    {"t a b c", false},
    {"t -q a", false},
    {"t -r0 a", false},
    {"t -r a", false},
    {"t -rx a", false},
    {"t -R4 a", false},
    {"t -g2 a", false},
    {"t -ki a", false},
    {"t \"my file.txt\" \"out dir/o.txt\"", true, Mode::kConvert, 0, 0, "my file.txt", "out dir/o.txt"},
    {"t -s \"/tmp/a b.txt\"", true, Mode::kConvert, 0, tozuri::kSjis, "/tmp/a b.txt"},
    {"t /s /tmp/in.txt", true, Mode::kConvert, 0, tozuri::kSjis, "/tmp/in.txt"},
    {"t \"-s\"", true, Mode::kConvert, 0, 0, "-s"},
};

TEST(TozuriCommandLine, ParsesTheTable) {
  for (const ParseCase& c : kCases) {
    CommandLine command;
    ASSERT_EQ(tozuri::ParseCommandLine(c.line, &command), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(command.options.mode, c.mode) << c.line;
    EXPECT_EQ(command.options.inputCode, c.inputCode) << c.line;
    EXPECT_EQ(command.options.outputCode, c.outputCode) << c.line;
    EXPECT_EQ(command.source, c.source) << c.line;
    EXPECT_EQ(command.destination, c.destination) << c.line;
  }
}

TEST(TozuriCommandLine, SwitchValues) {
  CommandLine command;
  // -CRLF and -KOj work in capitals, whereas the table expects -R4 to be refused. -r counts in
  // units of 1024 bytes, so -r4 gives 4096.
  ASSERT_TRUE(tozuri::ParseCommandLine("t -CRLF -ki@ -KOj -r4 -g1 a", &command));
  EXPECT_EQ(command.options.lineEnd, LineEnd::kCrLf);
  EXPECT_EQ(command.options.kanjiIn, '@');
  EXPECT_EQ(command.options.kanjiOut, 'J');
  EXPECT_EQ(command.options.readSize, 4096);
  EXPECT_TRUE(command.options.gaiji);

  CommandLine defaults;
  ASSERT_TRUE(tozuri::ParseCommandLine("t -g0 -cr a", &defaults));
  EXPECT_FALSE(defaults.options.gaiji);
  EXPECT_EQ(defaults.options.lineEnd, LineEnd::kCr);
  EXPECT_EQ(defaults.options.readSize, tozuri::kDefaultReadSize);
  EXPECT_EQ(defaults.options.kanjiIn, 'B');

  CommandLine lf;
  ASSERT_TRUE(tozuri::ParseCommandLine("t -lf -kik -koh a", &lf));
  EXPECT_EQ(lf.options.lineEnd, LineEnd::kLf);
  EXPECT_EQ(lf.options.kanjiIn, 'K');
  EXPECT_EQ(lf.options.kanjiOut, 'H');
}

TEST(TozuriCommandLine, SplitsQuotedTokens) {
  // Two spaces make no empty token between them, but an empty pair of quotes does count as one,
  // hence four.
  auto tokens = tozuri::SplitCommandLine("t  \"a b\"\tc \"\"");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[1].text, "a b");
  EXPECT_TRUE(tokens[1].quoted);
  EXPECT_EQ(tokens[2].text, "c");
  EXPECT_FALSE(tokens[2].quoted);
  EXPECT_EQ(tokens[3].text, "");
}

}  // namespace
