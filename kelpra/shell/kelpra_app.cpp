/*
 * Builds and tears down the objects a search session shares, and routes tag files between disk,
 * the result list and the search dialog. Startup must come before nearly everything else, since
 * the options, result, work area, driver and dialog exist only from then until Exit. A successful
 * open or save sets the document path and then offers the path to the recent files, which leave
 * out the automatic tag file.
 */
#include "kelpra/shell/kelpra_app.h"

#include "kelpra/common/dive_state.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/dive/tag_file_name.h"
#include "kelpra/shell/settings_location.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/xdg.h"

namespace {

constexpr const char* kRecentFilesSection = "Recent File List";

// Hands the status back unchanged, so a caller can show and return it in one statement.
CTagFileStatus ShowFailure(CTagFileStatus status) {
  // A wrong version has been shown by the reader itself.
  if (status != CTagFileStatus::kOk && status != CTagFileStatus::kWrongVersion)
    UiHooks().MessageBox(CDString(platform::Utf8ToCp932(TagFileStatusText(status))), CBoxButtons::kOk,
                         CBoxIcon::kExclamation);
  return status;
}

}  // namespace

void CKelpraApp::Startup(const CAppSetup& setup) {
  // A second start first closes the running session, which still saves to the old settings_ under
  // the old settingsWrite_; both are replaced only below.
  Exit();
  // Every setting is read here: one read of the settings file for them all.
  platform::ProfileReadHold oneRead;
  settings_ = OpenSettings(setup.settingsFolder);
  settingsWrite_ = setup.settingsWrite;
  programFolder_ = setup.programFolder.empty() ? platform::ProgramDataFolder() : setup.programFolder;
  documentPath_.clear();
  SetDiveRunning(false);
  // Asked ahead of the saves below, since a settings file once written would no longer count as
  // missing.
  bool firstRun = !settings_.Exists();
  recentFiles_.Load(settings_, kRecentFilesSection);

  options_ = std::make_unique<COptionRecord>();
  options_->Load(settings_, setup.screen);
  // The dive driver works on the result list and the work area, so both
  // exist before it; the window's document later shows the same list.
  result_ = std::make_unique<CFindList>(diveOptions_);
  workArea_ = std::make_unique<CFileTransArray>(result_->Log());
  workArea_->CreateAll(options_->strFTWorkPath, setup.pluginFolder);
  // Needs both options_ and workArea_, and fills diveOptions_ before the driver is built on it.
  ApplyOptions();
  driver_ = std::make_unique<CDiveDriver>(*result_, diveOptions_, *workArea_);
  findDialog_ = std::make_unique<CFindDlgState>();
  // The parts are attached first so that the load that follows reaches them too.
  for (CStoredSettings* part : setup.storedWithDialog) findDialog_->Attach(*part);
  findDialog_->Load(settings_, platform::CurrentFolder());

  if (firstRun && settingsWrite_ == CSettingsWrite::kOnlyWhenMissing) {
    options_->Save(settings_);
    findDialog_->Save(settings_);
  }
}

void CKelpraApp::Exit() {
  if (!IsRunning()) return;
  bool save = settingsWrite_ == CSettingsWrite::kAtExit;
  // Every key rewrote the whole file: a tenth of a second at each exit.
  platform::ProfileWriteHold oneWrite;
  // The driver works on the result and the work area, so it goes before them.
  driver_.reset();
  workArea_.reset();
  result_.reset();
  if (save) findDialog_->Save(settings_);
  findDialog_.reset();
  if (save) options_->Save(settings_);
  // From here IsRunning() is false, so a later Exit() does nothing.
  options_.reset();
  if (save) recentFiles_.Save(settings_, kRecentFilesSection);
}

void CKelpraApp::ApplyOptions() {
  options_->FillDiveOptions(diveOptions_);
  CPluginSettings plugins;
  for (int kind = 0; kind < kPluginKindCount; ++kind)
    plugins.switches[static_cast<size_t>(kind)] = options_->IsPluginSwitchOn(kind);
  // The shift turns mebibytes into bytes, 64 becoming 67108864; widening first keeps 2048 and more
  // from overflowing an int.
  plugins.expandLimit = static_cast<uint64_t>(options_->iFTExpandLimit) << 20;
  plugins.memberMemory = static_cast<uint64_t>(options_->iFTMemberMemory) << 20;
  plugins.editorText = {.utf8 = options_->fEditorUtf8 != 0, .crIsNewLine = options_->bCRIsNewLine != 0};
  workArea_->ApplySettings(plugins);
}

void CKelpraApp::EndDive() {
  std::string folder = CDFile(documentPath_).FolderPart();
  if (folder.empty() || !platform::FolderExists(folder)) folder = programFolder_;
  driver_->EndDive(folder);
}

std::string CKelpraApp::AutoTagFile() const { return CTagFile(programFolder_).Path(); }

CStartupDocument CKelpraApp::ChooseStartupDocument(bool hasArguments, const std::string& fileArgument) const {
  if (hasArguments && IsTagFileName(fileArgument)) return {fileArgument, false};
  if (hasArguments) return {AutoTagFile(), true};
  return {options_->fDefTagAuto ? AutoTagFile() : std::string(), false};
}

bool CKelpraApp::OpenStartupDocument(const CStartupDocument& document) {
  // Having no file to open counts as success; false is left for a file that exists but fails to
  // load.
  if (document.tagFile.empty() || !platform::FileExists(document.tagFile)) return true;
  return OpenTagFile(document.tagFile) == CTagFileStatus::kOk;
}

CTagFileStatus CKelpraApp::OpenTagFile(const std::string& path) {
  CTagFileStatus status = LoadTagFile(path, *result_, findDialog_->request);
  // Returning here leaves the histories, the document path and the recent files alone.
  if (status != CTagFileStatus::kOk) return ShowFailure(status);
  findDialog_->PutRequestAtHead();
  documentPath_ = path;
  NoteRecentFile(path);
  return status;
}

CTagFileStatus CKelpraApp::SaveTagFileAs(const std::string& path) {
  CTagFileStatus status = SaveTagFile(path, *result_, findDialog_->request);
  if (status != CTagFileStatus::kOk) return ShowFailure(status);
  documentPath_ = path;
  NoteRecentFile(path);
  return status;
}

void CKelpraApp::NoteRecentFile(const std::string& path) {
  if (path != AutoTagFile()) recentFiles_.PutAtHead(path);
}

std::string CKelpraApp::SavePath() const { return documentPath_ == AutoTagFile() ? std::string() : documentPath_; }

std::string CKelpraApp::ProposedSaveAsName() const {
  return ProposeTagFileName(findDialog_->request.keyword, platform::CurrentFolder());
}

bool CKelpraApp::SaveAutoTagFile() {
  if (!options_->fDefTagAuto || IsDiveRunning()) return false;
  // Mode 0700 opens a newly created folder to its owner alone.
  platform::CreateFolders(programFolder_, 0700);
  return SaveTagFile(AutoTagFile(), *result_, findDialog_->request) == CTagFileStatus::kOk;
}
