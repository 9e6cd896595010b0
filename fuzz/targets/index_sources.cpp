// Index sources as a user writes them in kelpra.ini or on the command line,
// and the path map. Beyond not crashing: a source taken as ssh or tcp never
// hands ssh or the server's shell a word that is an option or holds a
// blank or a shell character. The input's lines: a source, a --listen
// address, then path map pairs and paths to map.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "kelpra/index/sources/index_server.h"
#include "kelpra/index/sources/index_source.h"
#include "kelpra/index/sources/source_settings.h"

namespace {

bool PlainWord(const std::string& word) {
  if (word.empty() || word[0] == '-') return false;
  for (char c : word)
    if (c == ' ' || c == '\t' || c == '\n' || c == ';' || c == '&' || c == '|' || c == '$' || c == '`' ||
        c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '(' || c == ')' || c == '*' ||
        c == '?' || c == '~' || c == '!' || c == '{' || c == '}' || c == '[' || c == ']' || c == '#')
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) return 0;
  kindex::CIndexSource source;
  std::string why;
  if (kindex::ParseIndexSource(lines[0], source, why) && source.kind == kindex::CIndexSource::Kind::kSsh) {
    kindex::CCommandWords command = kindex::SshCommand(source);
    for (size_t i = 1; i < command.words.size(); ++i)
      if (!PlainWord(command.words[i])) std::abort();
  }
  if (lines.size() > 1) {
    kindex::CCommandWords served;
    if (kindex::ServerCommand("/srv/index", lines[1], served, why) && !PlainWord(served.words[1])) std::abort();
  }
  std::vector<kindex::CPathMapping> mappings;
  for (size_t i = 2; i + 1 < lines.size(); i += 2) mappings.push_back({lines[i], lines[i + 1]});
  for (size_t i = 2; i < lines.size(); ++i) kindex::MappedPath(lines[i], mappings);
  return 0;
}
