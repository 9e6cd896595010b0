// CKelpraApp: the application core both front ends create. Start-up fixes
// the settings location, loads the option record and creates the long-lived
// objects in their fixed order; Exit tears them down in reverse, saving the
// search dialog's state and then, last, the option record. The matcher and
// the keyword objects live for one dive and are not held here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kelpra/dive/dive_driver.h"
#include "kelpra/dive/dive_options.h"
#include "kelpra/dive/find_list.h"
#include "kelpra/dive/tag_file.h"
#include "kelpra/plugins/file_trans_array.h"
#include "kelpra/shell/find_dialog_state.h"
#include "kelpra/shell/history.h"
#include "kelpra/shell/option_record.h"
#include "platform/profile.h"

// When the settings file is written: a window saves it at every exit; a
// console run writes it only when it does not exist yet, with every default.
enum class CSettingsWrite { kAtExit, kOnlyWhenMissing };

// Which tag file start-up opens, and whether the command line asks for a dive.
struct CStartupDocument {
  std::string tagFile;  // empty: none
  bool diveRequested = false;
};

struct CAppSetup {
  std::string settingsFolder;  // empty: the user's settings folder
  std::string programFolder;   // empty: the user's program data folder
  std::string pluginFolder;    // empty: plug-ins beside the program, then the system's
  CScreenSize screen;
  CSettingsWrite settingsWrite = CSettingsWrite::kAtExit;
  // Objects stored with the search dialog (the metacharacter set, for one),
  // loaded at start-up and saved at exit with it; not owned.
  std::vector<CStoredSettings*> storedWithDialog;
};

class CKelpraApp {
 public:
  CKelpraApp() = default;
  ~CKelpraApp() { Exit(); }
  CKelpraApp(const CKelpraApp&) = delete;
  CKelpraApp& operator=(const CKelpraApp&) = delete;

  void Startup(const CAppSetup& setup);
  // Safe to call more than once; the destructor calls it.
  void Exit();
  bool IsRunning() const { return options_ != nullptr; }

  const platform::Profile& Settings() const { return settings_; }
  COptionRecord& Options() { return *options_; }
  // Copies the option record into what dives read; after the options change.
  void ApplyOptions();
  const CDiveOptions& DiveOptions() const { return diveOptions_; }
  CFindDlgState& FindDialog() { return *findDialog_; }
  CFindList& Result() { return *result_; }
  CFileTransArray& WorkArea() { return *workArea_; }
  CDiveDriver& Driver() { return *driver_; }

  // The File menu's recently used tag files, most recent first. The
  // automatic tag file is the program's own and never enters the list.
  const CHistory& RecentFiles() const { return recentFiles_; }
  // Takes a file that could not be opened off the list.
  void ForgetRecentFile(const std::string& path) { recentFiles_.Remove(path); }

  // The folder of the automatic tag file and the text output; created when
  // something is written there.
  const std::string& ProgramFolder() const { return programFolder_; }
  // The tag file the result was last read from or saved to (empty: none).
  const std::string& DocumentPath() const { return documentPath_; }
  void SetDocumentPath(std::string path) { documentPath_ = std::move(path); }

  // The tag file named as the first argument (fileArgument) is opened; any
  // other command line opens the automatic tag file and asks for a dive;
  // without one the automatic tag file is opened when fDefTagAuto is on.
  CStartupDocument ChooseStartupDocument(bool hasArguments, const std::string& fileArgument) const;
  // Opens the chosen tag file when it exists; false when it could not be read.
  bool OpenStartupDocument(const CStartupDocument& document);

  // Reads a tag file into the result and the search dialog (its texts go to
  // the head of the histories); the path becomes the document's and the
  // most recently used file. A failure
  // is shown to the user and leaves the result as it was.
  CTagFileStatus OpenTagFile(const std::string& path);
  // Writes the result; on success path becomes the document's and the most
  // recently used file. A failure is shown to the user.
  CTagFileStatus SaveTagFileAs(const std::string& path);
  // Where Save writes: the document's file, or empty when Save As must ask
  // for a name (no file yet, or the automatic tag file).
  std::string SavePath() const;
  // The name Save As proposes in the current folder; empty when none.
  std::string ProposedSaveAsName() const;
  // At close, with fDefTagAuto on and no dive running: the result goes to
  // the automatic tag file, which does not become the document's path.
  // Returns whether it was written.
  bool SaveAutoTagFile();
  std::string AutoTagFile() const;

  // Ends a dive: clears the dive-running flag and returns to the folder of
  // the current tag file, or the program folder.
  void EndDive();

 private:
  // Puts a tag file the user opened or saved at the head of the recent files.
  void NoteRecentFile(const std::string& path);

  platform::Profile settings_;
  CSettingsWrite settingsWrite_ = CSettingsWrite::kAtExit;
  std::string programFolder_;
  std::string documentPath_;
  CHistory recentFiles_{"File", CHistory::Encoding::kName, 4, 1};
  CDiveOptions diveOptions_;
  // Created in this order at start-up, destroyed in reverse at exit.
  std::unique_ptr<COptionRecord> options_;
  std::unique_ptr<CFindList> result_;
  std::unique_ptr<CFileTransArray> workArea_;
  std::unique_ptr<CDiveDriver> driver_;
  std::unique_ptr<CFindDlgState> findDialog_;
};
