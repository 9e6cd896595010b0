// A folder that belongs to one run of the program alone, below a shared
// parent (the work folder). It is made with mkdtemp and marked with the
// run's process, so that runs at once never meet in it and a later run can
// tell it from the user's own folders. It goes when the object goes, at
// exit, and when SIGTERM, SIGHUP or SIGPIPE end the process (SIGINT too
// while nothing else handles it); a run that was killed outright leaves it
// for the next run to remove.
#pragma once

#include <string>

namespace platform {

class RunFolder {
 public:
  RunFolder() = default;
  ~RunFolder() { Remove(); }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Removes the folders below parent of runs that are gone, then makes this
  // run's: false with errno set when it cannot be made.
  bool Create(const std::string& parent);
  // The folder, without a trailing '/'; empty before Create.
  const std::string& Path() const { return path_; }
  // Deletes the folder with everything in it.
  void Remove();

 private:
  std::string path_;
  int slot_ = -1;  // in the table the signal handlers clean up
};

// Deletes the run folders below parent whose run is gone; only folders a
// run made and marked, owned by this user, are touched.
void RemoveDeadRunFolders(const std::string& parent);

// Whether name is the name of a run folder.
bool IsRunFolderName(const std::string& name);

}  // namespace platform
