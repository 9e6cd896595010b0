/*
 * Checks how the words of the command line are split into switches, kept in their order, and one
 * file argument, and how DiveWords() hands both on to ParseCommandLine.
 */
#include "kelpra/shell/startup_arguments.h"

#include <gtest/gtest.h>

#include "kelpra/dive/dive_request.h"
#include "tests/support/temp_tree.h"

namespace {

TEST(StartupArguments, WordsThatAreNotSwitchesMakeOneFileArgument) {
  struct Case {
    std::vector<std::string> words;
    std::string file;
    std::vector<std::string> switches;
  };
  // Words that are not switches are joined with one blank, so an unquoted path with a blank in it
  // comes out whole. Quotes and blanks around the path are removed.
  const Case cases[] = {
      {{"/home/me/My", "Docs/a.txt"}, "/home/me/My Docs/a.txt", {}},
      {{"/home/data", "-S1"}, "/home/data", {"-S1"}},
      {{"-K:key", "/home/data", "-D"}, "/home/data", {"-K:key", "-D"}},
      {{"\"/my docs/x.tax\""}, "/my docs/x.tax", {}},
      {{"  /home/data  "}, "/home/data", {}},
      {{"-P:/data", "-K:key"}, "", {"-P:/data", "-K:key"}},
      {{}, "", {}},
  };
  for (const Case& c : cases) {
    CStartupArguments split = SplitStartupArguments(c.words);
    EXPECT_EQ(split.fileArgument, c.file);
    EXPECT_EQ(split.switches, c.switches);
    EXPECT_EQ(split.HasArguments(), !c.words.empty());
  }
}

TEST(StartupArguments, ASlashWordIsASwitchOnlyWhenNoSuchPathExists) {
  testing_support::TempTree tree;
  // "/S1" is a switch; a folder "/tmp/.../D" is a path.
  CStartupArguments split = SplitStartupArguments({"/S1", tree.Root()});
  EXPECT_EQ(split.switches, std::vector<std::string>{"/S1"});
  // The root begins with a slash just as "/S1" does, and it is its existence on disk that makes it
  // a path.
  EXPECT_EQ(split.fileArgument, tree.Root());
}

TEST(StartupArguments, TheDiveWordsPutTheFileArgumentFirst) {
  CStartupArguments split = SplitStartupArguments({"-K:key", "/home/data/a.txt", "-D"});
  CCommandLineRequest line = ParseCommandLine(split.DiveWords());
  EXPECT_EQ(line.texts.area, "/home/data");
  EXPECT_EQ(line.texts.keyword, "key");
  EXPECT_TRUE(line.diveAtOnce);
}

}  // namespace
