/*
 * Splits a command line into tokens, then reads them in order into options and file names. The
 * first token picks the mode; each later one is a switch or a name, with the source before the
 * destination. ApplySwitch both recognises "/" switches, on scratch options, and applies them to
 * the real ones.
 */
#include "tozuri/command_line.h"

#include <cctype>

#include "platform/fs.h"

namespace tozuri {

namespace {
// 1048576 kilobytes are 1073741824 bytes, which still fits an int; twice that would not.
constexpr int kMaxReadKilobytes = 1 << 20;

std::string Upper(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values, which a plain char above 0x7F may have.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool ParseReadSize(std::string_view digits, int* bytes) {
  // Seven digits give at most 9999999, so the sum below cannot overflow. Leading zeros count as
  // digits.
  if (digits.empty() || digits.size() > 7) return false;
  int kilobytes = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    kilobytes = kilobytes * 10 + (c - '0');
  }
  if (kilobytes < 1 || kilobytes > kMaxReadKilobytes) return false;
  *bytes = kilobytes * 1024;
  return true;
}

// The text after "-" or "/"; false when it is no switch.
bool ApplySwitch(std::string_view body, Options* options) {
  // Case matters for single letters: "s" sets the output code, "S" the input code. They are
  // therefore compared before anything is put in upper case.
  if (body.size() == 1) {
    switch (body[0]) {
      case 'j': options->outputCode = kJis; return true;
      case 'e': options->outputCode = kEuc; return true;
      case 's': options->outputCode = kSjis; return true;
      case 'u': options->outputCode = kUtf8; return true;
      case 'J': options->inputCode = kJis; return true;
      case 'E': options->inputCode = kEuc; return true;
      case 'S': options->inputCode = kSjis; return true;
      case 'U': options->inputCode = kUtf8; return true;
      case 'f': options->searchText = true; return true;
      default: break;
    }
  }
  const std::string upper = Upper(body);
  if (upper == "CR") return options->lineEnd = LineEnd::kCr, true;
  if (upper == "LF") return options->lineEnd = LineEnd::kLf, true;
  if (upper == "CRLF") return options->lineEnd = LineEnd::kCrLf, true;
  // The third letter is taken as it comes, in upper case: "kib" sets kanjiIn to 'B'.
  if (upper.size() == 3 && upper.starts_with("KI")) return options->kanjiIn = upper[2], true;
  if (upper.size() == 3 && upper.starts_with("KO")) return options->kanjiOut = upper[2], true;
  if (body == "g0" || body == "g1") return options->gaiji = body[1] == '1', true;
  // "r64" sets 65536 bytes; a bare "r" or "r0" fails and leaves readSize as it was.
  if (body.starts_with('r')) return ParseReadSize(body.substr(1), &options->readSize);
  return false;
}

// "/" also begins every absolute path here: such a token is a switch only
// when it reads as one and names no existing file or folder.
bool IsSwitch(const Token& token) {
  if (token.quoted || token.text.size() < 2) return false;
  // A dash always makes a switch, so an unknown "-x" is a parameter error, while an unknown "/x"
  // becomes a name.
  if (token.text[0] == '-') return true;
  if (token.text[0] != '/') return false;
  Options scratch;
  // The spelling is tested first, so the file system is asked only about tokens that read as
  // switches.
  return ApplySwitch(std::string_view(token.text).substr(1), &scratch) && !platform::FileExists(token.text) &&
         !platform::FolderExists(token.text);
}
}  // namespace

std::vector<Token> SplitCommandLine(std::string_view line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    Token token;
    bool inQuotes = false;
    for (; i < line.size() && (inQuotes || (line[i] != ' ' && line[i] != '\t')); ++i) {
      // Quotes may open and close inside a token: a"b c"d becomes "ab cd". An unclosed quote runs
      // to the end of the line.
      if (line[i] == '"') {
        inQuotes = !inQuotes;
        token.quoted = true;
      } else {
        token.text += line[i];
      }
    }
    // An empty pair of quotes still yields a token, which takes up a name's place.
    tokens.push_back(std::move(token));
  }
  return tokens;
}

bool ParseCommandLine(std::string_view line, CommandLine* command) {
  const std::vector<Token> tokens = SplitCommandLine(line);
  Options& options = command->options;
  if (tokens.empty()) {
    options.mode = Mode::kHelp;
    return true;
  }
  // Only the first character counts, in either case. An empty quoted token gives '\0' and is
  // refused.
  switch (std::toupper(static_cast<unsigned char>(tokens[0].text.empty() ? '\0' : tokens[0].text[0]))) {
    case 'T': options.mode = Mode::kConvert; break;
    case 'C': options.mode = Mode::kCheck; break;
    case '?': options.mode = Mode::kHelp; break;
    default: return false;
  }
  int names = 0;
  for (size_t i = 1; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (IsSwitch(token)) {
      if (!ApplySwitch(std::string_view(token.text).substr(1), &options)) return false;
    } else if (names == 0) {
      command->source = token.text;
      ++names;
    } else if (names == 1) {
      command->destination = token.text;
      ++names;
    } else {
      // A third name is an error; command then keeps what was already filled in.
      return false;
    }
  }
  return true;
}

}  // namespace tozuri
