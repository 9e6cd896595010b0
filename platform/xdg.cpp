/*
 * Works out folder paths from the environment at each call, with the home folder as fallback, and
 * the running program's folder from its /proc link; only CreatePrivateFolder changes the disk.
 */
#include "platform/xdg.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"

namespace platform {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/tmp";
}

// An XDG variable counts only when it holds an absolute path.
std::string BaseFolder(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  return HomeFolder() + "/" + fallbackUnderHome;
}

}  // namespace

std::string SettingsFolder() { return BaseFolder("XDG_CONFIG_HOME", ".config") + "/kelpra"; }
std::string ProgramDataFolder() { return BaseFolder("XDG_DATA_HOME", ".local/share") + "/kelpra"; }
std::string CacheFolder() { return BaseFolder("XDG_CACHE_HOME", ".cache") + "/kelpra"; }

bool CreatePrivateFolder(const std::string& folder) {
  if (!CreateFolders(folder, 0700)) return false;
  // A mode given at creation is subject to the umask and does nothing for a folder already there,
  // hence this call.
  return ::chmod(folder.c_str(), 0700) == 0;
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return CurrentFolder();
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  // /kelpra has its slash at 0, where the substring would be empty.
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace platform
