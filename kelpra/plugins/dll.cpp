/*
 * Stores what a plug-in needs for binding and lets Load drive the derived class's Bind and Unload.
 */
#include "kelpra/plugins/dll.h"

#include "kelpra/plugins/plugin_table.h"
#include "platform/fs.h"

int CDLL::Load(int kind, const std::string& workFolder, int loadFlag, const std::string& libraryFolder) {
  // A kind of -1 keeps the stored one, so EnsureLoaded can bind later with what an earlier Load
  // set.
  if (kind != -1) kind_ = kind;
  if (!libraryFolder.empty()) libraryFolder_ = libraryFolder;
  if (workFolder_.empty() && !workFolder.empty()) {
    CDFile folder(workFolder);
    folder.RemoveTrailingSeparator();
    workFolder_ = folder.Path();
  }
  if (!loadFlag || kind_ < 0 || kind_ >= kPluginKindCount) return 0;
  if (IsBound()) return 1;
  if (Bind()) return 1;
  // A Bind that failed halfway may have left the library open, and IsBound would then answer true.
  Unload();
  return 0;
}

int CDLL::EnsureLoaded() { return IsBound() ? 1 : Load(-1, {}, 1); }

int CDLL::Attach(const std::string& path) {
  currentFile_.SetPath(path);
  return IsBound() && platform::FileExists(path) ? 1 : 0;
}

bool CDLL::LoadLibrary() {
  std::string file(PluginRow(kind_).library);
  return libraryFolder_.empty() ? library_.Load(file) : library_.LoadPath(libraryFolder_ + "/" + file);
}

void* CDLL::Function(std::string_view suffix) const {
  std::string name(PluginRow(kind_).prefix);
  name += suffix;
  return library_.Symbol(name.c_str());
}
