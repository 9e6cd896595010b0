/*
 * Sorts the command line's words into switches and one file argument, and lines them up again for
 * a dive.
 */
#include "kelpra/shell/startup_arguments.h"

#include "kelpra/dive/dive_request.h"

namespace {

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // A nonblank exists here, so the last search cannot fail: " a b " has first 1 and last 3, giving
  // length 3.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<std::string> CStartupArguments::DiveWords() const {
  std::vector<std::string> words;
  if (!fileArgument.empty()) words.push_back(fileArgument);
  words.insert(words.end(), switches.begin(), switches.end());
  return words;
}

CStartupArguments SplitStartupArguments(const std::vector<std::string>& words) {
  CStartupArguments arguments;
  for (const std::string& given : words) {
    std::string word = Trimmed(given);
    if (word.empty()) continue;
    if (IsSwitch(word)) {
      arguments.switches.push_back(word);
      continue;
    }
    if (!arguments.fileArgument.empty()) arguments.fileArgument += ' ';
    arguments.fileArgument += word;
  }
  std::string& file = arguments.fileArgument;
  // Quotes come off only after joining, because their two ends may arrive in different words.
  if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
  return arguments;
}
