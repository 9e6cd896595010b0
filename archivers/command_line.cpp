/*
 * Splits an extraction command into archive, destination and member. It passes over the leading
 * switches and command letters, takes two quoted words that end at their next quote, and lets the
 * third run to the line's last quote. On failure the command may be partly filled, so its contents
 * count only after true.
 */
#include "archivers/command_line.h"

namespace archivers {

namespace {

constexpr std::string_view kBlanks = " \t";

bool IsCommandLetter(std::string_view word) { return word == "e" || word == "x"; }

// The quoted word starting at pos (which holds '"'); pos moves past it.
bool TakeQuoted(std::string_view line, size_t& pos, std::string& word) {
  size_t close = line.find('"', pos + 1);
  if (close == std::string_view::npos) return false;
  word = line.substr(pos + 1, close - pos - 1);
  pos = close + 1;
  return true;
}

}  // namespace

bool ParseCommandLine(std::string_view line, ExtractCommand& command) {
  size_t pos = 0;
  // Switches and the command letter: either bare, or quoted like "-w<folder>".
  for (;;) {
    pos = line.find_first_not_of(kBlanks, pos);
    if (pos == std::string_view::npos) return false;
    if (line[pos] == '"') {
      if (pos + 1 < line.size() && line[pos + 1] == '-') {
        std::string ignored;
        if (!TakeQuoted(line, pos, ignored)) return false;
        continue;
      }
      break;
    }
    size_t end = line.find_first_of(kBlanks, pos);
    std::string_view word = line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (word.front() != '-' && !IsCommandLetter(word)) return false;
    // At the end of the line pos becomes npos, and the search at the top then returns false.
    pos = end;
  }
  if (!TakeQuoted(line, pos, command.archive)) return false;
  pos = line.find_first_not_of(kBlanks, pos);
  if (pos == std::string_view::npos || line[pos] != '"' || !TakeQuoted(line, pos, command.destination)) return false;
  pos = line.find_first_not_of(kBlanks, pos);
  // For "x"y" the member is x"y. The test last <= pos catches an opening quote with no closing
  // one.
  size_t last = line.find_last_of('"');
  if (pos == std::string_view::npos || line[pos] != '"' || last <= pos) return false;
  if (line.find_first_not_of(kBlanks, last + 1) != std::string_view::npos) return false;
  command.member = line.substr(pos + 1, last - pos - 1);
  return !command.archive.empty() && !command.destination.empty() && !command.member.empty();
}

}  // namespace archivers
