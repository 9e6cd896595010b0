// Runs a shell command line for a test and collects its standard output and
// exit status.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct CommandRun {
  std::string out;
  int status = -1;  // -1 when it could not run or did not exit normally
};

inline CommandRun RunCommand(const std::string& commandLine) {
  CommandRun run;
  FILE* pipe = ::popen(commandLine.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testing_support
