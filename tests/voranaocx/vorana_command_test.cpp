// The vorana command, run as a user runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/codepage.h"
#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

using testing_support::CommandRun;

// The command's standard output and exit status; arguments are quoted for
// the shell popen uses.
CommandRun Vorana(const std::vector<std::string>& arguments) {
  std::string command = "'" + platform::ExecutableFolder() + "/vorana'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  return testing_support::RunCommand(command);
}

class VoranaCommandTest : public ::testing::Test {
 protected:
  // No registration of the user's reaches the command: it uses the library beside it.
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", tree_.Path("config").c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

  testing_support::TempTree tree_;
  std::string sjis_ = tree_.Write("s.txt", platform::Utf8ToCp932("日本語\n"));
  std::string html_ = tree_.Write("p.html", "<html><body><p>Hello <ruby>字<rt>じ</rt></ruby></p></body></html>");
};

TEST_F(VoranaCommandTest, PrintsUtf8) {
  CommandRun run = Vorana({sjis_, html_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "日本語\r\nHello 字（じ）\r\n");
}

TEST_F(VoranaCommandTest, SjisAndRubyOptions) {
  CommandRun run = Vorana({"--sjis", "--ruby", "2", html_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, platform::Utf8ToCp932("Hello 字《じ》\r\n"));
}

TEST_F(VoranaCommandTest, EmptyTextPrintsNothingAndFails) {
  CommandRun run = Vorana({tree_.Write("a.exe", "MZ"), sjis_});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "日本語\r\n");
}

TEST_F(VoranaCommandTest, UsageErrors) {
  EXPECT_EQ(Vorana({}).status, 2);
  EXPECT_EQ(Vorana({"--ruby", "x", sjis_}).status, 2);
  EXPECT_EQ(Vorana({"--bogus", sjis_}).status, 2);
}

}  // namespace
