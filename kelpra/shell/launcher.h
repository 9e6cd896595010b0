// Opening a result's file in another program: the editor at the hit line
// (tag jump), the editor alone, or the file's own application. Every command
// is an argument vector, so a file name is always one whole argument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using CCommandLine = std::vector<std::string>;

// The file to open and where: line 0 opens the file without a position.
struct CLaunchTarget {
  std::string file;
  int line = 0;
  int64_t bytePosition = 0;
};

// Where editors come from, in the order they are tried.
struct CEditorSources {
  std::string editor;                   // the Editor setting: a program path
  std::vector<std::string> exeParams;   // the tag-jump parameter entries
  CCommandLine visual;                  // $VISUAL split into words
  CCommandLine editorVariable;          // $EDITOR split into words
  CCommandLine textProgram;             // the desktop's program for text/plain
};

// program (its words) opening target: with a line and a parameter entry for
// the program, the entry's text with "\L" (or its end) taking the number and
// "\F" (or a last word) taking the file; otherwise the file as last word.
CCommandLine ProgramCommand(const CCommandLine& program, const CLaunchTarget& target,
                            const std::vector<std::string>& exeParams);

// The tag jump's commands in the order to try: the Editor setting, $VISUAL,
// $EDITOR, the desktop's text program, then xdg-open on the file.
std::vector<CCommandLine> EditorCommands(const CEditorSources& sources, const CLaunchTarget& target);
// The same programs without a file, for starting the editor alone.
std::vector<CCommandLine> EditorAloneCommands(const CEditorSources& sources);
// The file opened by the application its type is associated with.
CCommandLine AssociationCommand(const std::string& file);

// The words of a variable like $VISUAL ("emacsclient -c"), split at blanks.
CCommandLine SplitWords(const std::string& text);

// The sources of this session: the settings given, $VISUAL, $EDITOR and
// the text/plain program that xdg-mime names.
CEditorSources CurrentEditorSources(const std::string& editor, const std::vector<std::string>& exeParams);
