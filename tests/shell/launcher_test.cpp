/*
 * Checks the commands that open a hit in an editor, compared as lists of words without running the
 * editors. ProgramCommand looks up a program's entry and works the line or byte number and the
 * file name into it. EditorCommands does this for the configured editor and its fallbacks in order
 * of preference, and the desktop entry functions find the default text program, which is one of
 * those fallbacks. The file name has to come through unchanged, whatever characters it holds.
 */
#include "kelpra/shell/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "kelpra/shell/desktop_entry.h"
#include "kelpra/shell/exe_params.h"
#include "tests/shell/settings_env.h"

namespace {

std::vector<std::string> DefaultEntries() {
  std::vector<std::string> entries;
  AppendDefaultExeParams(entries);
  return entries;
}

// Line and byte position have clearly different defaults, so the expected words show which of them
// an entry used.
CLaunchTarget Hit(const std::string& file, int line = 42, int64_t byte = 1200) { return {file, line, byte}; }

struct CTableCase {
  std::string program;
  CCommandLine arguments;  // after the program
};

TEST(ProgramCommand, EveryTableEditorGetsItsLineSyntax) {
  const std::string file = "/home/u/a b/x;y.txt";
  // A number is glued to the end of its entry, so the entry "ED.EXE +" gives +42, while one that
  // ends in a blank, such as "EMEDITOR.EXE /l ", gives /l and 42 as two words. Programs are
  // matched without regard to folder, .exe extension or letter case.
  const CTableCase cases[] = {
      {"/opt/MINT.EXE", {"/JB1200", file}},  // the byte position, not the line
      {"HIDEMARU.EXE", {"/J42", file}},
      {"WZEDITOR.EXE", {"/J42", file}},
      {"EmEditor.exe", {"/l", "42", file}},
      {"SAKURA.EXE", {"-Y=42", file}},
      {"MIW.EXE", {"/+42", file}},
      {"MKEDITOR.EXE", {"/JL", "42", file}},
      {"K2EDITOR.EXE", {"/J42", file}},
      {"MERY.EXE", {"/l", "42", file}},
      {"C:/Tools/TeraPad.exe", {"/jl=42", file}},
      {"/usr/bin/vim", {"+42", file}},
      {"nvim", {"+42", file}},
      {"gvim", {"+42", file}},
      {"emacs", {"+42", file}},
      {"emacsclient", {"+42", file}},
      {"/usr/bin/gedit", {"+42", file}},
      {"pluma", {"+42", file}},
      {"xed", {"+42", file}},
      {"nano", {"+42", file}},
      {"kate", {"-l", "42", file}},
      {"geany", {"-l", "42", file}},
      {"code", {"-g", file + ":42"}},
  };
  for (const CTableCase& c : cases) {
    CCommandLine expected = {c.program};
    // The program word is passed on as written, folder and capitals included; the entry
    // contributes what follows it.
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(ProgramCommand({c.program}, Hit(file), DefaultEntries()), expected) << c.program;
  }
}

TEST(ProgramCommand, AnEntryForALongerNameMatchesTheShorterKey) {
  // The key MIW (of MIW.EXE) also finds an entry written for MIWX.EXE.
  std::vector<std::string> entries = {"MIWX.EXE /x"};
  EXPECT_EQ(ProgramCommand({"miw"}, Hit("/a/f.txt"), entries), (CCommandLine{"miw", "/x42", "/a/f.txt"}));
}

TEST(ProgramCommand, MarkersPlaceNumberAndFileInsideTheirWords) {
  // \L takes the number and \F the file. As \F has placed the file, it is not added again at the
  // end, and its blanks and shell characters stay inside the one word.
  std::vector<std::string> entries = {"MYED.EXE -n\\L -f\\F"};
  const std::string file = "/tmp/$(touch pwned) a;rm -rf ~.txt";
  EXPECT_EQ(ProgramCommand({"/opt/myed.exe"}, Hit(file), entries),
            (CCommandLine{"/opt/myed.exe", "-n42", "-f" + file}));
}

TEST(ProgramCommand, AFileNameHoldingMarkersIsNotRewritten) {
  // This entry has no \F, so the file is appended. Markers are replaced in the entry but not in
  // the inserted name, or /tmp/\L would become /tmp/42.
  std::vector<std::string> entries = {"ED -l\\L"};
  const std::string file = "/tmp/\\L and \\F.txt";
  EXPECT_EQ(ProgramCommand({"ed"}, Hit(file), entries), (CCommandLine{"ed", "-l42", file}));
}

TEST(ProgramCommand, TheFirstEntryForAProgramWins) {
  std::vector<std::string> entries = {"ED.EXE +", "ED.EXE --line="};
  EXPECT_EQ(ProgramCommand({"ed"}, Hit("/f"), entries), (CCommandLine{"ed", "+42", "/f"}));
}

TEST(ProgramCommand, NoLineOrNoEntryGivesTheFileAlone) {
  EXPECT_EQ(ProgramCommand({"vim"}, Hit("/a b/f", 0), DefaultEntries()), (CCommandLine{"vim", "/a b/f"}));
  EXPECT_EQ(ProgramCommand({"unknown-editor", "--new"}, Hit("/f"), DefaultEntries()),
            (CCommandLine{"unknown-editor", "--new", "/f"}));
  // With no program the result is empty; the file alone would end up in the program's place.
  EXPECT_TRUE(ProgramCommand({}, Hit("/f"), DefaultEntries()).empty());
}

TEST(EditorCommands, FallBackThroughVariablesTextProgramAndXdgOpen) {
  // The order is editor, visual, editorVariable, textProgram and then xdg-open. The empty editor
  // adds no command, and xdg-open gets the file without a line number.
  CEditorSources sources{"", DefaultEntries(), {"emacsclient", "-c"}, {"nano"}, {"gedit", "--new-window"}};
  std::vector<CCommandLine> expected = {{"emacsclient", "-c", "+42", "/f g"},
                                        {"nano", "+42", "/f g"},
                                        {"gedit", "--new-window", "+42", "/f g"},
                                        {"xdg-open", "/f g"}};
  EXPECT_EQ(EditorCommands(sources, Hit("/f g")), expected);
  // The editor setting is a single path and may contain blanks, whereas the other sources are
  // already split into words.
  sources.editor = "/opt/My Editor/kate";
  EXPECT_EQ(EditorCommands(sources, Hit("/f g")).front(), (CCommandLine{"/opt/My Editor/kate", "-l", "42", "/f g"}));
}

TEST(EditorCommands, WithNothingSetOnlyXdgOpenRemains) {
  CEditorSources sources{"", DefaultEntries(), {}, {}, {}};
  EXPECT_EQ(EditorCommands(sources, Hit("/f")), (std::vector<CCommandLine>{{"xdg-open", "/f"}}));
  // xdg-open needs something to open, so it cannot serve when an editor is to be started without a
  // file.
  EXPECT_TRUE(EditorAloneCommands(sources).empty());
  sources.editorVariable = {"vi"};
  EXPECT_EQ(EditorAloneCommands(sources), (std::vector<CCommandLine>{{"vi"}}));
}

TEST(SplitWords, BlanksAndTabsSeparate) {
  // Quotes have no special meaning here: '' stays a word of two characters.
  EXPECT_EQ(SplitWords("  emacsclient\t-c  -a '' "), (CCommandLine{"emacsclient", "-c", "-a", "''"}));
  EXPECT_TRUE(SplitWords(" \t ").empty());
}

TEST(DesktopEntry, ExecWordsDropFieldCodesAndUndoQuoting) {
  EXPECT_EQ(DesktopExecWords("gedit %U"), (CCommandLine{"gedit"}));
  EXPECT_EQ(DesktopExecWords("\"/opt/My App/bin/ed\" --line %f"), (CCommandLine{"/opt/My App/bin/ed", "--line"}));
  // Inside quotes a backslash protects a quote or another backslash. %% becomes one percent sign,
  // and a %f joined to other text disappears while the rest of its word stays.
  EXPECT_EQ(DesktopExecWords("ed \"a \\\"q\\\" \\\\\" 100%% --file=%f"),
            (CCommandLine{"ed", "a \"q\" \\", "100%", "--file="}));
  // The escape \s becomes a blank before the words are split, hence two words.
  EXPECT_EQ(DesktopExecWords("ed\\sx"), (CCommandLine{"ed", "x"}));
  EXPECT_TRUE(DesktopExecWords("").empty());
}

TEST(DesktopEntry, ExecValueIsReadFromTheDesktopEntryGroupOnly) {
  std::string file =
      "[Desktop Action new]\nExec=wrong --new\n[Desktop Entry]\nName=Ed\nTryExec=ed\n Exec = ed %F \n[Other]\nExec=x\n";
  // TryExec must not be taken for Exec, the groups before and after do not count, and blanks
  // around key and value are trimmed.
  EXPECT_EQ(DesktopExecValue(file), "ed %F");
  EXPECT_EQ(DesktopExecValue("Exec=ed\n"), "");
}

TEST(DesktopEntry, TheDefaultTextProgramComesFromXdgMimeAndTheDataFolders) {
  testing_support::SettingsEnvironment env;
  // A stand-in xdg-mime on PATH names the entry; the entry lies in the
  // second data folder.
  std::string bin = env.tree.Folder("bin");
  // Prints a name when its third argument is text/plain and nothing otherwise, which the image/png
  // check below relies on. It needs the execute permission set next to be run through PATH.
  std::string script = env.tree.Write("bin/xdg-mime", "#!/bin/sh\n[ \"$3\" = text/plain ] && echo my-ed.desktop\n");
  ::chmod(script.c_str(), 0755);
  // The script's folder comes first so that it is found before an installed xdg-mime.
  env.Set("PATH", bin + ":/usr/bin:/bin");
  env.Set("XDG_DATA_DIRS", env.tree.Folder("empty") + ":" + env.tree.Folder("share"));
  env.tree.Write("share/applications/my-ed.desktop", "[Desktop Entry]\nExec=\"/opt/my ed\" --new %U\n");
  EXPECT_EQ(DefaultProgramFor("text/plain"), (CCommandLine{"/opt/my ed", "--new"}));
  EXPECT_TRUE(DefaultProgramFor("image/png").empty());
  env.Set("VISUAL", "vis -x");
  env.Unset("EDITOR");
  CEditorSources sources = CurrentEditorSources("/opt/ed", {});
  EXPECT_EQ(sources.editor, "/opt/ed");
  EXPECT_EQ(sources.visual, (CCommandLine{"vis", "-x"}));
  EXPECT_TRUE(sources.editorVariable.empty());
  EXPECT_EQ(sources.textProgram, (CCommandLine{"/opt/my ed", "--new"}));
}

TEST(DesktopEntry, AnIdThatClimbsOutOfTheFolderIsRefused) {
  // The first id leads out of the applications folder; the second ends in "desktop" but lacks the
  // dot of the suffix.
  EXPECT_TRUE(DesktopEntryProgram("../../etc/x.desktop").empty());
  EXPECT_TRUE(DesktopEntryProgram("notadesktop").empty());
}

}  // namespace
