/*
 * Chooses the settings folder, creates it for its owner alone when it is missing, and binds a
 * profile to the file.
 */
#include "kelpra/shell/settings_location.h"

#include "platform/fs.h"
#include "platform/xdg.h"

platform::Profile OpenSettings(const std::string& folder) {
  std::string where = folder.empty() ? platform::SettingsFolder() : folder;
  if (!platform::FolderExists(where) && !platform::CreateFolders(where, 0700)) where.clear();
  platform::Profile profile;
  profile.SetFile(kSettingsFileName, where);
  return profile;
}
