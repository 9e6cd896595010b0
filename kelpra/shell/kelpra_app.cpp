#include "kelpra/shell/kelpra_app.h"

#include "kelpra/common/dive_state.h"
#include "kelpra/shell/settings_location.h"
#include "platform/fs.h"
#include "platform/xdg.h"

void CKelpraApp::Startup(const CAppSetup& setup) {
  Exit();
  settings_ = OpenSettings(setup.settingsFolder);
  settingsWrite_ = setup.settingsWrite;
  programFolder_ = setup.programFolder.empty() ? platform::ProgramDataFolder() : setup.programFolder;
  documentPath_.clear();
  SetDiveRunning(false);
  bool firstRun = !settings_.Exists();

  options_ = std::make_unique<COptionRecord>();
  options_->Load(settings_, setup.screen);
  ApplyOptions();
  // The dive driver works on the result list and the work area, so both
  // exist before it; the window's document later shows the same list.
  result_ = std::make_unique<CFindList>(diveOptions_);
  workArea_ = std::make_unique<CWorkArea>();
  driver_ = std::make_unique<CDiveDriver>(*result_, diveOptions_, *workArea_);
  findDialog_ = std::make_unique<CFindDlgState>();
  findDialog_->Load(settings_, platform::CurrentFolder());

  if (firstRun && settingsWrite_ == CSettingsWrite::kOnlyWhenMissing) {
    options_->Save(settings_);
    findDialog_->Save(settings_);
  }
}

void CKelpraApp::Exit() {
  if (!IsRunning()) return;
  bool save = settingsWrite_ == CSettingsWrite::kAtExit;
  workArea_.reset();
  driver_.reset();
  result_.reset();
  if (save) findDialog_->Save(settings_);
  findDialog_.reset();
  if (save) options_->Save(settings_);
  options_.reset();
}

void CKelpraApp::ApplyOptions() { options_->FillDiveOptions(diveOptions_); }

void CKelpraApp::EndDive() {
  std::string folder = CDFile(documentPath_).FolderPart();
  if (folder.empty() || !platform::FolderExists(folder)) folder = programFolder_;
  driver_->EndDive(folder);
}
