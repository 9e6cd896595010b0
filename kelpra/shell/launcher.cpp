/*
 * Builds the argument vectors that open a file in an editor or in its associated application;
 * nothing is started here. CurrentEditorSources gathers the candidates, EditorPrograms puts the
 * usable ones in order, and ProgramCommand completes each with the jump parameters and the file.
 * The caller gets a list to try from the front.
 */
#include "kelpra/shell/launcher.h"

#include <cstdlib>

#include "kelpra/shell/desktop_entry.h"
#include "kelpra/shell/exe_params.h"

namespace {

constexpr std::string_view kLineMarker = "\\L";
constexpr std::string_view kFileMarker = "\\F";

bool ReplaceFirst(std::string& text, std::string_view marker, std::string_view by) {
  size_t at = text.find(marker);
  if (at == std::string::npos) return false;
  text.replace(at, marker.size(), by);
  return true;
}

std::string UpperName(const std::string& program) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string name = program.substr(program.find_last_of('/') + 1);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// The number the program's parameters take: the byte position for MINT's
// byte jump, the line otherwise.
int64_t JumpNumber(const std::string& program, const std::string& parameters, const CLaunchTarget& target) {
  // The program name matches in any letter case, /usr/bin/mint giving MINT, but /JB must be
  // written in capitals.
  bool byteJump = UpperName(program).starts_with("MINT") && parameters.find("/JB") != std::string::npos;
  return byteJump ? target.bytePosition : target.line;
}

void AddIfSet(std::vector<CCommandLine>& commands, CCommandLine program) {
  // An unset variable arrives as no words and is skipped, so each program kept has a name to
  // start.
  if (!program.empty() && !program.front().empty()) commands.push_back(std::move(program));
}

std::vector<CCommandLine> EditorPrograms(const CEditorSources& sources) {
  std::vector<CCommandLine> programs;
  // The setting is not split, so a path containing blanks stays whole.
  if (!sources.editor.empty()) programs.push_back({sources.editor});
  AddIfSet(programs, sources.visual);
  AddIfSet(programs, sources.editorVariable);
  AddIfSet(programs, sources.textProgram);
  return programs;
}

}  // namespace

CCommandLine SplitWords(const std::string& text) {
  CCommandLine words;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = text.find_first_not_of(" \t", pos);
    // Only blanks are left, so no empty word is added.
    if (start == std::string::npos) break;
    size_t end = text.find_first_of(" \t", start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    pos = end;
  }
  return words;
}

CCommandLine ProgramCommand(const CCommandLine& program, const CLaunchTarget& target,
                            const std::vector<std::string>& exeParams) {
  if (program.empty()) return {};
  CCommandLine command = program;
  std::string parameters = target.line > 0 ? FindExeParam(exeParams, program.front()) : std::string();
  if (parameters.empty()) {
    command.push_back(target.file);
    return command;
  }
  std::string number = std::to_string(JumpNumber(program.front(), parameters, target));
  if (!ReplaceFirst(parameters, kLineMarker, number)) parameters += number;
  // Split before the file goes in, so that a file name stays one word.
  bool filePlaced = false;
  for (std::string& word : SplitWords(parameters)) {
    // Only the first \F is filled; a later one stays as written.
    if (!filePlaced) filePlaced = ReplaceFirst(word, kFileMarker, target.file);
    command.push_back(std::move(word));
  }
  if (!filePlaced) command.push_back(target.file);
  return command;
}

std::vector<CCommandLine> EditorCommands(const CEditorSources& sources, const CLaunchTarget& target) {
  std::vector<CCommandLine> commands;
  for (const CCommandLine& program : EditorPrograms(sources))
    commands.push_back(ProgramCommand(program, target, sources.exeParams));
  // Added whatever the sources hold, so the list is never empty.
  commands.push_back(AssociationCommand(target.file));
  return commands;
}

std::vector<CCommandLine> EditorAloneCommands(const CEditorSources& sources) { return EditorPrograms(sources); }

CCommandLine AssociationCommand(const std::string& file) { return {"xdg-open", file}; }

CEditorSources CurrentEditorSources(const std::string& editor, const std::vector<std::string>& exeParams) {
  auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, and a string must not be built from null.
    return value ? SplitWords(value) : CCommandLine();
  };
  return {editor, exeParams, variable("VISUAL"), variable("EDITOR"), DefaultProgramFor("text/plain")};
}
