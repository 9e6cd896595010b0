// The tozuri command, run as a user runs it: what it prints where, and its
// exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/fs.h"
#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

struct TozuriRun {
  std::string out;
  std::string err;
  int status = -1;
};

class TozuriCommandTest : public ::testing::Test {
 protected:
  // Runs the program that lies beside the test executable. Each argument is wrapped in single
  // quotes, which keeps the shell from expanding "?" or splitting at spaces; an argument must
  // therefore hold no single quote itself.
  TozuriRun Tozuri(const std::vector<std::string>& arguments) {
    const std::string errors = tree_.Path("stderr.txt");
    std::string command = "'" + platform::ExecutableFolder() + "/tozuri'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // Standard error goes to its own file so that a test can tell which stream a message took. The
    // redirection truncates the file, so a second run in the same test doesn't see the first run's
    // messages.
    command += " 2>'" + errors + "'";
    testing_support::CommandRun run = testing_support::RunCommand(command);
    TozuriRun result{run.out, {}, run.status};
    platform::ReadWholeFile(errors, result.err);
    return result;
  }

  testing_support::TempTree tree_;
};

TEST_F(TozuriCommandTest, FileErrorsGoToStandardErrorWithTheReason) {
  const std::string missing = tree_.Path("missing.txt");
  const std::string folder = tree_.Folder("folder");
  const std::string in = tree_.Write("in.txt", "text\n");
  const std::string blocked = in + "/out.txt";  // no folder can be made under a file
  const std::string inMissingFolder = tree_.Path("newdir/sub/out.txt");
  // The length 8 is given because the header ends in a NUL byte, which would otherwise end the
  // string early. The literal is split after \x7F since the E that follows would be read as
  // another hex digit.
  const std::string binary = tree_.Write("program", std::string("\x7F" "ELF\x02\x01\x01\0", 8) + std::string(60, '\x01'));
  // This destination exists beforehand, so a refused conversion that had already truncated it
  // would be noticed at the end.
  const std::string kept = tree_.Write("kept.txt", "kept\n");
  // The exit status is 4 for a bad parameter, 5 for the source and 6 for the destination. A line
  // without a source name counts as a source error, not as a parameter error.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"t", "-s", missing}, 5, "tozuri: " + missing + ": No such file or directory\n"},
      {{"c", missing}, 5, "tozuri: " + missing + ": No such file or directory\n"},
      {{"t", "-s", folder}, 5, "tozuri: " + folder + ": Is a directory\n"},
      {{"t", "-s", in, blocked}, 6, "tozuri: " + blocked + ": Not a directory\n"},
      {{"t", "-s", in, inMissingFolder}, 6, "tozuri: " + inMissingFolder + ": No such file or directory\n"},
      {{"t", "-u", binary, kept}, 5, "tozuri: " + binary + ": binary data, not text: nothing was converted\n"},
      {{"t", "-s", binary}, 5, "tozuri: " + binary + ": binary data, not text: nothing was converted\n"},
      {{"t", "-s"}, 5, "tozuri: the source file name is missing; \"tozuri ?\" shows the usage.\n"},
      {{"x", in}, 4, "tozuri: parameter error. \"tozuri ?\" shows the usage.\n"},
      {{"t", "-q", in}, 4, "tozuri: parameter error. \"tozuri ?\" shows the usage.\n"},
  };
  for (const auto& c : cases) {
    TozuriRun run = Tozuri(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.err;
    EXPECT_EQ(run.err, c.err);
    // A failed run must leave standard output empty, so that an error text never ends up in a pipe
    // as converted data.
    EXPECT_EQ(run.out, "") << c.err;
  }
  // Neither error touched the file system.
  EXPECT_FALSE(platform::FolderExists(tree_.Path("newdir")));
  std::string text;
  EXPECT_TRUE(platform::ReadWholeFile(kept, text));
  EXPECT_EQ(text, "kept\n");
}

TEST_F(TozuriCommandTest, UsageNamesUtf8AndIsSpeltRight) {
  TozuriRun run = Tozuri({"?"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.starts_with("tozuri ver 0.05 - kanji filter utility.\n"));
  EXPECT_NE(run.out.find("<source_file_name>"), std::string::npos);
  EXPECT_NE(run.out.find("c :check the source file kanji code\n"), std::string::npos);
  EXPECT_NE(run.out.find("-s :convert to shift-jis code\n"), std::string::npos);
  EXPECT_NE(run.out.find("-u :convert to UTF-8 code\n"), std::string::npos);
  EXPECT_NE(run.out.find("-S :convert from shift-jis code\n"), std::string::npos);
  EXPECT_NE(run.out.find("-U :convert from UTF-8 code\n"), std::string::npos);
  // The space in "kanj " matters: without it the fragment would also match the correct "kanji".
  for (const char* misspelt : {"kanj ", "souce", "srouce", "sift"}) EXPECT_EQ(run.out.find(misspelt), std::string::npos);
}

TEST_F(TozuriCommandTest, ConversionAndCheckPrintOnStandardOutput) {
  // B0 A1 is 亜 in EUC-JP and 88 9F is the same character in Shift_JIS, so four bytes stay four
  // bytes and the line end passes.
  const std::string euc = tree_.Write("euc.txt", "\xB0\xA1\xB0\xA1\n");
  TozuriRun converted = Tozuri({"t", "-s", euc});
  EXPECT_EQ(converted.status, 0);
  EXPECT_EQ(converted.out, "\x88\x9F\x88\x9F\n");
  EXPECT_EQ(converted.err, "");
  TozuriRun checked = Tozuri({"c", euc});
  // The program exits with 0 for a successful check, while ccCommand returns the number of the
  // code it found, 2 for EUC.
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out, "check ok -> may be <<euc>> file.\n");
}

}  // namespace
