#include "kelpra/cli/cli_arguments.h"

#include <cstdlib>

#include "kelpra/dive/tag_file_name.h"
#include "platform/fs.h"

const char* const kCliUsage =
    "\n"
    "usage: kelpra-cli [-K:keyword] [-F:types] [-P:folders] [-S0|-S1] [-C0|-C1] [-M0|-M1] [-Tn]\n"
    "                  [--log] [--max-lines N] [-o RESULT.tax] [FOLDER]\n"
    "       kelpra-cli [--log] RESULT.tax\n"
    "  -K:text     keyword (empty: list the files)\n"
    "  -F:types    file types, ';'-separated wildcards (default *.*)\n"
    "  -P:folders  folders to dive, ';'-separated (or give one FOLDER)\n"
    "  -S1/-S0     include sub-folders or not (default on)\n"
    "  -C1/-C0     search inside archives or not\n"
    "  -M1/-M0     keyword expression mode or plain keyword\n"
    "  -Tn         search method number n\n"
    "  --log       print the search log after the result\n"
    "  --max-lines most hit lines to list\n"
    "  -o FILE     save the result in a tag file, which `kelpra-cli FILE` prints again\n";

CCliArguments ParseCliArguments(const std::vector<std::string>& words) {
  CCliArguments arguments;
  std::vector<std::string> dive;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--log") {
      arguments.printLog = true;
    } else if (word == "--help" || word == "-h") {
      arguments.help = true;
    } else if (word == "--max-lines") {
      char* end = nullptr;
      long value = i + 1 < words.size() ? std::strtol(words[i + 1].c_str(), &end, 10) : 0;
      if (!end || *end || value < 1 || value > 100000000) {
        arguments.error = "--max-lines needs a number from 1 to 100000000";
        return arguments;
      }
      arguments.maxLines = static_cast<int>(value);
      ++i;
    } else if (word == "-o") {
      if (i + 1 >= words.size() || words[i + 1].empty()) {
        arguments.error = "-o needs a file name";
        return arguments;
      }
      arguments.saveTo = words[++i];
    } else if (dive.empty() && IsTagFileName(word) && !platform::FolderExists(word)) {
      arguments.tagFile = word;
    } else if (word.rfind("--", 0) == 0) {
      arguments.error = "unknown option " + word;
      return arguments;
    } else {
      dive.push_back(word);
    }
  }
  if (!arguments.tagFile.empty() && (!dive.empty() || !arguments.saveTo.empty())) {
    arguments.error = "a tag file is printed as it is: give no dive switches with it";
    return arguments;
  }
  arguments.request = ParseCommandLine(dive);
  if (!arguments.request.unknown.empty()) arguments.error = "unexpected argument " + arguments.request.unknown.front();
  return arguments;
}
