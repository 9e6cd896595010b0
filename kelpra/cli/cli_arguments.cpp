/*
 * Turns kelpra-cli's words into a CCliArguments in one pass from left to right. ParseCliArguments
 * handles the long options, -h, -j and -o itself and leaves other words starting with '-' to
 * TakeSwitch, which fills the dive request; the small helpers check and convert single values. A
 * malformed option ends the pass at once with error set, whereas options that do not go together
 * are found after the last word, since they may come in either order. The usage and rules texts
 * are constants the parser does not consult.
 */
#include "kelpra/cli/cli_arguments.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "kelpra/dive/dive_options.h"
#include "kelpra/dive/keyword_text.h"
#include "kelpra/dive/tag_file_name.h"
#include "platform/codepage.h"
#include "platform/fs.h"

// Nothing ties this text to the parser: a switch, default or limit changed in the code has to be
// changed here by hand.
const char* const kCliUsage =
    "usage: kelpra-cli [-K:keyword] [-F:types] [-P:paths] [-S0|-S1] [-C0|-C1] [-M0|-M1] [-Tn]\n"
    "                  [--html] [--log] [--max-lines N] [-j N] [-o RESULT.tax] [--] [PATH...]\n"
    "       kelpra-cli [--log] RESULT.tax\n"
    "       kelpra-cli --index [--index-db DIR] PATH...   (add or refresh trees in the index)\n"
    "       kelpra-cli --index-status [--index-db DIR]\n"
    "       kelpra-cli --index-compact [--index-db DIR]   (rewrite the index in less room)\n"
    "       kelpra-cli --index --watch [--index-db DIR] [--watch-settle S] [--watch-longest S]\n"
    "                  [--watch-gap S] [--watch-whole S] PATH...   (refresh whenever files change)\n"
    "       kelpra-cli --serve-index [--index-db DIR] [--listen ADDR:PORT]   (serve the index read-only)\n"
    "  PATH        a folder to dive or a file to search (default: the current folder)\n"
    "  -K:text     keyword (empty: list the files)\n"
    "  -F:types    file types, ';'-separated wildcards (default *.*)\n"
    "  -P:paths    paths to dive, ';'-separated\n"
    "  -S1/-S0     include sub-folders or not (default on)\n"
    "  -C1/-C0     search inside archives or not\n"
    "  -M1/-M0     keyword expression mode or plain keyword\n"
    "  -Tn         search method number n (listed below)\n"
    "  --html      read HTML pages (.html/mht) as documents: text without tags and\n"
    "              entities, as the HTML check box of the file conditions does\n"
    "  --log       print the search log after the result\n"
    "  --max-lines most hit lines to list\n"
    "  -j N        threads that read files (default: the usable cores; 1 reads on one)\n"
    "  -o FILE     save the result in a tag file, which `kelpra-cli FILE` prints again\n"
    "  --indexed   dive through the index: only files it cannot rule out are read\n"
    "  --index-db DIR  the index's folder (default ~/.local/share/kelpra/index)\n"
    "  --index-source SOURCE  with --indexed: search this index instead of the files (repeatable;\n"
    "              tcp:HOST:PORT, ssh:HOST:PATH or a folder; default: [Index] strSource0... in kelpra.ini);\n"
    "              paths given then name the part of the sources' trees searched (HOST:/share/...)\n"
    "  --listen ADDR:PORT  where --serve-index listens (default 127.0.0.1:33333: this machine only)\n"
    "  --watch-settle S    a watch refreshes once the trees were quiet S seconds after a change (2),\n"
    "  --watch-longest S   but lets a change wait at most S seconds (60), refreshes at most once\n"
    "  --watch-gap S       in S seconds (5), and walks the whole trees every S seconds (900; 0 never);\n"
    "  --watch-whole S     default: [Index] iWatchSettle, iWatchLongest, iWatchGap, iWatchWhole\n";

const char* const kCliRules =
    "A file named as PATH is searched whatever its name; a walk skips dot files, program\n"
    "files (.exe .com .cmd), with types *.* or * also *.gif;*.jpg;*.jpeg;*.png;*.bmp;*.class,\n"
    "and the file standard output goes to. Types: * any characters (dots too), ? one\n"
    "character, letters in either case. Method 0 ignores case; what a method ignores in the\n"
    "text (spaces with -T1) it ignores in the keyword too. A hit line shows up to 128 bytes.\n"
    "-M1 expressions: A && B both, A || B either, A % B one of the two, ! A not, ( ) group;\n"
    "inside a keyword ? one character, * any run, M[J]K optional part, M[J|K] alternatives,\n"
    "M[^J] M not followed by J, \\ escapes the next symbol (\\t TAB, \\n line break, \\x41 byte).\n"
    "Keywords need an operator between them. &&, || and % have equal rank, left to right:\n"
    "'passwd || shadow && group' is '(passwd || shadow) && group'; write\n"
    "'passwd || (shadow && group)' for the other grouping.\n";

namespace {

// The value of a two-way switch ("0" or "1"), else -1.
int OnOff(std::string_view value) { return value == "0" ? 0 : value == "1" ? 1 : -1; }

// The number after words[i], from low to high, into value; i steps past it.
bool TakeNumber(const std::vector<std::string>& words, size_t& i, long low, long high, int& value) {
  // end stays null when no word follows, which fails the check below just as trailing characters
  // do: "12x" leaves end at the 'x'. A number too large for a long comes back as the largest long
  // and fails against high, so the cast to int loses nothing as long as low and high fit an int.
  char* end = nullptr;
  long number = i + 1 < words.size() ? std::strtol(words[i + 1].c_str(), &end, 10) : 0;
  if (!end || *end || number < low || number > high) return false;
  value = static_cast<int>(number);
  // Stepped on success alone; the caller's loop then moves on to the word after the number.
  ++i;
  return true;
}

// A method number of at most four digits, else -1.
int MethodNumber(std::string_view value) {
  // Four digits keep the result at 9999 or less, so the sum below cannot overflow. "12" gives 1,
  // then 1 * 10 + 2 = 12.
  if (value.empty() || value.size() > 4) return -1;
  int number = 0;
  for (char c : value) {
    // The cast matters for bytes above 0x7F, which may be negative as a plain char, and isdigit is
    // undefined for those.
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

// Splits at each ';' and drops empty parts: "a;;b" adds "a" and "b". The last part has no ';'
// after it, so end becomes the list's size and start then passes it, which ends the loop. Parts
// are added to what paths already holds, so several -P: switches and plain path words build one
// list.
void AddPathList(std::string_view list, std::vector<std::string>& paths) {
  for (size_t start = 0; start <= list.size();) {
    size_t end = std::min(list.find(';', start), list.size());
    if (end > start) paths.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
}

// Takes one dive switch into line; false when kelpra-cli knows no such switch.
bool TakeSwitch(const std::string& word, CCommandLineRequest& line) {
  // word must have at least two characters, which the caller's option test ensures; for a bare
  // "-K" rest is then empty.
  std::string_view rest = std::string_view(word).substr(2);
  // Kept apart from the text so that "-K:" is accepted as an empty keyword while "-K" is refused.
  bool hasText = !rest.empty() && rest[0] == ':';
  std::string_view text = hasText ? rest.substr(1) : std::string_view();
  // Stays null for the switches that return from their own case. S, C and M point it at their
  // field and share the 0-or-1 check after the switch.
  int* flag = nullptr;
  switch (std::toupper(static_cast<unsigned char>(word[1]))) {
    case 'K':
      if (hasText) {
        line.texts.keyword = platform::Utf8ToCp932(text);
        // Looks at the text as typed, not at the keyword already converted to code page 932.
        line.unheldKeywordCharacter = FirstUnheldCharacter(text);
      }
      return hasText;
    case 'F':
      if (hasText) line.texts.fileTypes = text;
      return hasText;
    case 'P':
      if (hasText) AddPathList(text, line.texts.paths);
      return hasText;
    case 'T':
      // The digits follow the letter directly, as in "-T1"; in "-T:1" the ':' is no digit, so the
      // switch is refused.
      line.searchMethod = MethodNumber(rest);
      return line.searchMethod >= 0;
    case 'S': flag = &line.subFolders; break;
    case 'C': flag = &line.archives; break;
    case 'M': flag = &line.expressionMode; break;
    default: return false;
  }
  *flag = OnOff(rest);
  // After a value other than "0" or "1" the field holds -1 and the switch is refused.
  return *flag >= 0;
}

}  // namespace

CCliArguments ParseCliArguments(const std::vector<std::string>& words) {
  CCliArguments arguments;
  CCommandLineRequest& line = arguments.request;
  bool diving = false;  // a dive switch or path was given
  bool pathsOnly = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A lone "-" is too short to be an option and is handled as a path, as are words with a
    // leading '-' once "--" was seen.
    bool option = !pathsOnly && word.size() >= 2 && word[0] == '-';
    if (option && word == "--") {
      pathsOnly = true;
    } else if (option && word == "--html") {
      arguments.html = true;
      diving = true;
    } else if (option && word == "--log") {
      arguments.printLog = true;
    } else if (option && (word == "--help" || word == "-h")) {
      arguments.help = true;
    } else if (option && (word == "--max-lines" || word == "-j")) {
      bool lines = word == "--max-lines";
      int& value = lines ? arguments.maxLines : arguments.workers;
      int most = lines ? 100000000 : CDiveOptions::kMaxWorkers;
      if (!TakeNumber(words, i, 1, most, value)) {
        arguments.error = word + " needs a number from 1 to " + std::to_string(most);
        return arguments;
      }
    } else if (option && (word == "--watch-settle" || word == "--watch-longest" || word == "--watch-gap" ||
                          word == "--watch-whole")) {
      CIndexSwitches& index = arguments.index;
      // Binds the one field the switch names, so a single range check serves all four. Zero is
      // allowed, as --watch-whole uses it for never.
      int& value = word == "--watch-settle"    ? index.watchSettle
                   : word == "--watch-longest" ? index.watchLongest
                   : word == "--watch-gap"     ? index.watchGap
                                               : index.watchWhole;
      constexpr int kWeek = 7 * 24 * 60 * 60;
      if (!TakeNumber(words, i, 0, kWeek, value)) {
        arguments.error = word + " needs seconds, from 0 to " + std::to_string(kWeek);
        return arguments;
      }
    } else if (option && (word == "--index" || word == "--index-status" || word == "--indexed")) {
      (word == "--index" ? arguments.index.build : word == "--indexed" ? arguments.index.indexed : arguments.index.status) = true;
    } else if (option && word == "--index-compact") {
      arguments.index.compact = true;
    } else if (option && (word == "--serve-index" || word == "--watch")) {
      (word == "--watch" ? arguments.index.watch : arguments.index.serve) = true;
    } else if (option && (word == "--index-db" || word == "--listen" || word == "--index-source" || word == "-o")) {
      // An empty word is refused like a missing one, but a word that starts with '-' is taken as
      // the value: "-o --log" names the file "--log" and does not turn the log on.
      if (i + 1 >= words.size() || words[i + 1].empty()) {
        arguments.error = word + (word == "--index-db" ? " needs a folder"
                                  : word == "-o"       ? " needs a file name"
                                  : word == "--listen" ? " needs ADDRESS:PORT"
                                                       : " needs tcp:HOST:PORT, ssh:HOST:PATH or a folder");
        return arguments;
      }
      const std::string& value = words[++i];
      if (word == "--index-source") arguments.index.sources.push_back(value);
      else (word == "--index-db" ? arguments.index.folder : word == "--listen" ? arguments.index.listen : arguments.saveTo) = value;
    } else if (option) {
      // Comes after all the long options, so a mistyped one such as "--foo" ends up here with '-'
      // as its letter and is reported as unknown.
      if (!TakeSwitch(word, line)) {
        arguments.error = "unknown switch " + word;
        return arguments;
      }
      diving = true;
    } else if (!diving && arguments.tagFile.empty() && IsTagFileName(word) && platform::KindOf(word) != platform::PathKind::kFolder) {
      // Only one word can become the tag file, and only before any dive switch or path: after
      // "-K:x" the same name is a path to search. A folder with such a name is dived, not printed.
      arguments.tagFile = word;
    } else {
      line.texts.paths.push_back(word);
      diving = true;
    }
  }
  // From here on the checks do not return, so when several fail the last message is the one
  // reported.
  if (arguments.index.watch && !arguments.index.build) arguments.error = "--watch goes with --index";
  const CIndexSwitches& index = arguments.index;
  // A negative value stands for a switch not given, so an explicit 0 still counts as given.
  if (!index.watch && (index.watchSettle >= 0 || index.watchLongest >= 0 || index.watchGap >= 0 || index.watchWhole >= 0))
    arguments.error = "--watch-settle, --watch-longest, --watch-gap and --watch-whole go with --watch";
  if (!arguments.index.listen.empty() && !arguments.index.serve) arguments.error = "--listen goes with --serve-index";
  // diving also covers what came after the tag file, including a second tag file name, which was
  // added as a path. --log, --max-lines and -j do not set it, so they may accompany a tag file.
  if (!arguments.tagFile.empty() && (diving || !arguments.saveTo.empty()))
    arguments.error = "a tag file is printed as it is: give no dive switches or paths with it";
  return arguments;
}
