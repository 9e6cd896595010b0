#include "kelpra/shell/exe_params.h"

#include <algorithm>
#include <array>

namespace {

// The Windows editors' syntaxes, then those of common Linux editors. A
// trailing blank belongs to the entry: the number follows it.
// "\F" places the file inside a word, for editors that take "file:line".
constexpr std::array<std::string_view, 22> kDefaultEntries = {
    "MINT.EXE /JB",    "HIDEMARU.EXE /J",   "WZEDITOR.EXE /J", "EMEDITOR.EXE /l ", "SAKURA.EXE -Y=",
    "MIW.EXE /+",      "MKEDITOR.EXE /JL ", "K2EDITOR.EXE /J", "MERY.EXE /l ",     "TERAPAD.EXE /jl=",
    "VIM +",           "NVIM +",            "GVIM +",          "EMACS +",          "EMACSCLIENT +",
    "GEDIT +",         "PLUMA +",           "XED +",           "NANO +",           "KATE -l ",
    "GEANY -l ",       "CODE -g \\F:\\L",
};

std::string UpperFileName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::string name(path);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

}  // namespace

std::string FindExeParam(const std::vector<std::string>& entries, std::string_view program) {
  std::string key = UpperFileName(program);
  key.erase(std::min(key.find('.'), key.size()));
  for (const std::string& entry : entries) {
    size_t blank = entry.find(' ');
    if (blank == std::string::npos) continue;
    if (UpperFileName(std::string_view(entry).substr(0, blank)).starts_with(key)) return entry.substr(blank);
  }
  return {};
}

void AppendDefaultExeParams(std::vector<std::string>& entries) {
  for (std::string_view entry : kDefaultEntries) {
    std::string_view program = entry.substr(0, entry.find(' '));
    if (FindExeParam(entries, program).empty()) entries.emplace_back(entry);
  }
}
