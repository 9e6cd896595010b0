// The command language: "t", "c" or "?", switches and up to two file names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tozuri/options.h"

namespace tozuri {

struct Token {
  std::string text;
  bool quoted = false;  // a quoted token is always a name
};

// Blank-separated tokens; double quotes group blanks and are removed.
std::vector<Token> SplitCommandLine(std::string_view line);

struct CommandLine {
  Options options;
  std::string source;
  std::string destination;
};

// False on a parameter error. An empty line asks for help.
bool ParseCommandLine(std::string_view line, CommandLine* command);

}  // namespace tozuri
