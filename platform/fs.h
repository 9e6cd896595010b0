// Folder and file services: existence, creation, deletion, the current and
// temporary folders, and times as the program keeps them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

bool FileExists(const std::string& path);
// What path names, links followed; a folder counts whatever its permissions.
enum class PathKind { kMissing, kFolder, kRegularFile, kOther };
PathKind KindOf(const std::string& path);
// A folder exists for the program when it could be made the current folder.
bool FolderExists(const std::string& path);
// Creates the folder and any missing parents with the given mode.
bool CreateFolders(const std::string& path, unsigned mode = 0755);
bool DeleteFile(const std::string& path);
bool RemoveFolder(const std::string& path);
// Deletes path and, when it is a folder, everything below it. A symbolic
// link is removed, never followed. False when something stayed.
bool RemoveTree(const std::string& path);

std::string CurrentFolder();
bool SetCurrentFolder(const std::string& path);
// $TMPDIR when it names a folder, else /tmp.
std::string TempFolder();

// Seconds since 1970 shifted into local time, the program's time unit.
int64_t ToLocalSeconds(std::time_t utc);
std::time_t FromLocalSeconds(int64_t local);
int64_t NowLocalSeconds();

}  // namespace platform
