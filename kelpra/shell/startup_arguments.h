// The search program's command line as start-up takes it: the switches, and
// every other word joined into one file argument, so that a path with blanks
// need not be quoted.
#pragma once

#include <string>
#include <vector>

struct CStartupArguments {
  std::string fileArgument;  // possibly empty
  std::vector<std::string> switches;

  bool HasArguments() const { return !fileArgument.empty() || !switches.empty(); }
  // The words of a command-line dive: the file argument (when there is one)
  // before the switches.
  std::vector<std::string> DiveWords() const;
};

// Words that are not switches are joined with one blank each; a file
// argument in double quotes loses them.
CStartupArguments SplitStartupArguments(const std::vector<std::string>& words);
