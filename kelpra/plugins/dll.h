// CDLL: one bound plug-in. It is a scanner, so an archive's members are
// enumerated with the same FindFirst/FindNext as a folder's files, and its
// scan conditions filter members as they filter files.
#pragma once

#include <string>

#include "kelpra/common/dfile.h"
#include "kelpra/dive/file_scan.h"
#include "platform/library.h"

class CDLL : public CFileScan {
 public:
  CDLL() = default;
  CDLL(const CDLL&) = delete;
  CDLL& operator=(const CDLL&) = delete;
  ~CDLL() override = default;

  // Nothing to enumerate in a plain plug-in.
  int FindFirst(const std::string& spec, int flag) override { (void)spec, (void)flag; return 1; }
  int FindNext() override { return 0; }

  // Stores the kind and, once, the work folder; binds when loadFlag is set.
  // 1 bound, 0 not. Libraries are looked up in libraryFolder when one is
  // given, else beside the program and then on the system's path.
  int Load(int kind, const std::string& workFolder, int loadFlag, const std::string& libraryFolder = {});
  // Load with the stored kind, unless something is bound already.
  int EnsureLoaded();
  // Remembers path as the current file: 1 when something is bound and the
  // file exists.
  virtual int Attach(const std::string& path);
  // Extracts or converts into the work folder: 0 success.
  virtual int Extract(const std::string& source, std::string& outPath, std::string& outFolder) = 0;

  virtual bool IsBound() const { return library_.IsLoaded(); }
  int Kind() const { return kind_; }
  const std::string& WorkFolder() const { return workFolder_; }
  const std::string& LibraryFolder() const { return libraryFolder_; }
  const CDFile& CurrentFile() const { return currentFile_; }

 protected:
  // Binds the module of the stored kind and what the kind needs of it.
  virtual bool Bind() = 0;
  virtual void Unload() { library_.Close(); }
  // Loads the kind's library file.
  bool LoadLibrary();
  // The function prefix + suffix, or null.
  void* Function(std::string_view suffix) const;

  int kind_ = -1;
  platform::Library library_;
  std::string libraryFolder_;
  std::string workFolder_;
  CDFile currentFile_;
};
