// Running kelpra-cli from a test with a private home: arguments in, lines
// and exit status out.
#pragma once

#include <string>

#include "platform/file.h"
#include "platform/fs.h"
#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace cli_test {

using CliRun = testing_support::CommandRun;

// The program's own files go to a private home, never the user's.
inline const testing_support::TempTree& SharedHome() {
  static testing_support::TempTree home;
  return home;
}

inline std::string CliCommand(const std::string& arguments, const testing_support::TempTree& home) {
  return "env XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
         " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() + "/kelpra-cli " + arguments;
}

// Runs kelpra-cli with arguments (already quoted for the shell); standard
// error is dropped unless asked for.
inline CliRun RunCli(const std::string& arguments, bool withErrors = false,
                     const testing_support::TempTree& home = SharedHome()) {
  return testing_support::RunCommand(CliCommand(arguments, home) + (withErrors ? " 2>&1" : " 2>/dev/null"));
}

// A run with standard output and standard error apart.
struct CliStreams {
  std::string out;
  std::string err;
  int status = -1;
};

inline CliStreams RunCliApart(const std::string& arguments, const testing_support::TempTree& home = SharedHome(),
                              const std::string& prefix = {}) {
  testing_support::TempTree errors;
  std::string errorFile = errors.Path("stderr");
  CliRun run = testing_support::RunCommand(prefix + CliCommand(arguments, home) + " 2>" + errorFile);
  CliStreams streams{run.out, {}, run.status};
  platform::ReadWholeFile(errorFile, streams.err);
  return streams;
}

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

inline bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace cli_test
