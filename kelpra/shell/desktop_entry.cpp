/*
 * Turns a MIME type into the words of a command line. The type goes to xdg-mime, and the first
 * line of its output is taken as a desktop entry id; the data folders are searched for that id,
 * the Exec value is cut out of the file's text, and that value is split into words. A step that
 * finds nothing gives an empty result rather than an error, so callers must test for emptiness
 * before starting a program.
 */
#include "kelpra/shell/desktop_entry.h"

#include <cstdlib>
#include <filesystem>

#include "platform/file.h"
#include "platform/process.h"

namespace {

constexpr size_t kLargestDesktopFile = 256 * 1024;

// Undoes the string escapes every desktop entry value may hold.
std::string UnescapeValue(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    char next = value[++i];
    switch (next) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      default: out += '\\'; out += next;
    }
  }
  return out;
}

// A word with its field codes taken out ("%%" stands for '%'); a word
// that was only a field code disappears.
bool TakeOutFieldCodes(std::string& word) {
  std::string out;
  bool hadCode = false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%' || i + 1 == word.size()) {
      out += word[i];
    } else if (word[++i] == '%') {
      out += '%';
    } else {
      hadCode = true;
    }
  }
  word = std::move(out);
  // A quoted empty word ("") held no code and stays as an empty argument, while %f alone vanishes
  // and --file=%f becomes --file=.
  return !(hadCode && word.empty());
}

// The user's folder comes first, so its entries win over the system's; a variable that is set but
// empty counts as unset.
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("XDG_DATA_HOME");
  const char* user = std::getenv("HOME");
  if (home && *home)
    folders.emplace_back(home);
  else if (user && *user)
    folders.push_back(std::string(user) + "/.local/share");
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  // Empty parts are skipped: for "a::b" start goes 0, 2, 3, and 5 ends the loop.
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) folders.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::string Trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

}  // namespace

std::vector<std::string> DesktopExecWords(const std::string& exec) {
  // The string escapes go first, over the whole value, so an unquoted \s splits words just as a
  // blank does.
  std::string text = UnescapeValue(exec);
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  auto finish = [&] {
    // inWord decides, not the word's length, so "" still counts as a word and a run of blanks adds
    // none.
    if (inWord && TakeOutFieldCodes(word)) words.push_back(word);
    word.clear();
    inWord = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < text.size()) {
        word += text[++i];
      } else {
        word += c;
      }
    } else if (c == ' ' || c == '\t') {
      finish();
    } else if (c == '"') {
      // Quotes may open inside a word: a"b c"d comes out as the single word ab cd.
      quoted = inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  finish();
  return words;
}

std::string DesktopExecValue(const std::string& desktopFile) {
  bool inEntry = false;
  size_t start = 0;
  while (start < desktopFile.size()) {
    size_t end = desktopFile.find('\n', start);
    if (end == std::string::npos) end = desktopFile.size();
    std::string line = Trimmed(desktopFile.substr(start, end - start));
    start = end + 1;
    if (line.starts_with('[')) {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    size_t equals = line.find('=');
    if (inEntry && equals != std::string::npos && Trimmed(line.substr(0, equals)) == "Exec")
      return Trimmed(line.substr(equals + 1));
  }
  return {};
}

std::vector<std::string> DesktopEntryProgram(const std::string& id) {
  // A slash in the id could lead out of the applications folder.
  if (id.empty() || id.find('/') != std::string::npos || !id.ends_with(".desktop")) return {};
  for (const std::string& folder : DataFolders()) {
    std::string path = folder + "/applications/" + id;
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    std::string text;
    if (error || size > kLargestDesktopFile || !platform::ReadWholeFile(path, text)) continue;
    // The first readable file settles the answer, even when it holds no Exec value.
    return DesktopExecWords(DesktopExecValue(text));
  }
  return {};
}

std::vector<std::string> DefaultProgramFor(const std::string& mimeType) {
  std::string answer;
  if (!platform::RunForOutput({"xdg-mime", "query", "default", mimeType}, answer, 4096)) return {};
  return DesktopEntryProgram(Trimmed(answer.substr(0, answer.find('\n'))));
}
