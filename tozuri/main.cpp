// tozuri: runs one command line of the library from the shell, e.g.
//   tozuri t -s in.txt out.txt     tozuri c in.txt     tozuri ?
// The usage and a check's finding go to the standard output, errors to the
// standard error with the system's reason.
// Exit status: 0 when the command ran (a check prints its finding), 4 for a
// parameter error, 5 when the source cannot be opened or is binary data that
// a conversion cannot take, 6 for the destination, 7 when memory ran out.
#include <cstdio>
#include <cstring>
#include <string>

#include "tozuri/command.h"

namespace {

// The library's command line: everything but the command and the switches
// is a name, even when it begins with "/" or holds blanks.
std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (!line.empty()) line += ' ';
    if (i > 1 && !argument.starts_with('-'))
      line += '"' + argument + '"';
    else
      line += argument;
  }
  return line;
}

void ReportError(const tozuri::CommandResult& result) {
  if (result.code == tozuri::kParameterError) {
    std::fprintf(stderr, "tozuri: %s \"tozuri ?\" shows the usage.\n", result.message.c_str());
  } else if (result.code == tozuri::kSourceError && result.failedName.empty()) {
    std::fputs("tozuri: the source file name is missing; \"tozuri ?\" shows the usage.\n", stderr);
  } else if (result.failedName.empty()) {
    std::fprintf(stderr, "tozuri: %s\n", std::strerror(result.systemError));
  } else {
    const std::string reason = result.reason.empty() ? std::strerror(result.systemError) : result.reason;
    std::fprintf(stderr, "tozuri: %s: %s\n", result.failedName.c_str(), reason.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const tozuri::CommandResult result = tozuri::ExecuteCommand(nullptr, CommandLineOf(argc, argv).c_str());
  if (result.code <= tozuri::kParameterError) {
    ReportError(result);
    return -result.code;
  }
  if (!result.message.empty()) std::printf("%s\n", result.message.c_str());
  return 0;
}
