// The result entry commands that start other programs: the tag jump into
// an editor at the hit line, opening with a registered program or with the
// file's own application, starting the editor alone, and showing the file
// in the desktop's file manager. Archive members and converted documents
// are made real files first.
#pragma once

#include <functional>
#include <string>

#include "kelpra/shell/launcher.h"

class CKelpraApp;
class CGuiHooks;

class CEntryLauncher {
 public:
  CEntryLauncher(CKelpraApp& app, CGuiHooks& hooks);

  // The editor at the hit line (editor set) or the file's own application.
  void OpenEntry(int entry, bool editor);
  void OpenEntryWith(int entry, const std::string& program);
  void StartEditor();
  // A file of the program's own (the text output) in the editor.
  void OpenInEditor(const std::string& file);
  void ShowInFolder(int entry);

  // Starts a program without waiting for it; false when it could not start.
  // Tests put their own here.
  std::function<bool(const CCommandLine&)> start;
  // Asks the file manager to show the file selected; false when none
  // answered.
  std::function<bool(const std::string& file)> showItem;
  // The editors of this session; tests put their own here.
  std::function<CEditorSources()> editorSources;

 private:
  // Tries the commands in order; false when none started.
  bool StartFirst(const std::vector<CCommandLine>& commands);
  CLaunchTarget TargetOf(int entry, int mode);
  // The file to open for one a server's index lists (listed): where its
  // share is mounted here, else for an editor a copy of its stored text
  // (the status bar says so); empty, with the reason shown, when neither.
  std::string ServerFile(int fileEntry, const std::string& listed, int mode);
  void ReportNotStarted();

  CKelpraApp& app_;
  CGuiHooks& hooks_;
};
