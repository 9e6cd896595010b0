// tozuri: runs one command line of the library from the shell, e.g.
//   tozuri t -s in.txt out.txt     tozuri c in.txt     tozuri ?
// Exit status: 0 when the command ran (a check prints its finding), 4 for a
// parameter error, 5 when the source cannot be opened, 6 for the destination,
// 7 when memory ran out.
#include <string>

#include "tozuri/tozuri.h"

int main(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (!line.empty()) line += ' ';
    // Everything but the command and the switches is a name, even when it
    // begins with "/" or holds blanks.
    if (i > 1 && !argument.starts_with('-'))
      line += '"' + argument + '"';
    else
      line += argument;
  }
  int code = ccCommand(nullptr, line.c_str(), nullptr, 0);
  return code <= -4 ? -code : 0;
}
