// CFileScan: enumerates one folder at a time and lets through only the
// entries that pass the dive's conditions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kelpra/dive/file_spec.h"
#include "kelpra/dive/wildcard.h"
#include "platform/find.h"

// The part of the scanner that archive member listings share with it.
struct CScanConditions {
  CDFileSpec nameSpec;
  int kindsMask = 0;  // 0: no kind test
  uint32_t allowedAttributes = kFileAttributes;
  uint32_t excludedAttributes = 0;
  int64_t dateFrom = 0;  // local-time seconds, 0 = not set
  int64_t dateTo = 0;

  static constexpr uint32_t kFileAttributes = 0x19A7;
  static constexpr uint32_t kFolderAttributes = 0x10;
};

class CFileScan {
 public:
  // The enumeration state a walk saves around each sub-folder.
  struct Listed {
    uint32_t type;   // the index of the file type that named it
    uint32_t entry;  // its place among the folder's entries
    platform::FindDetails details;
  };
  struct State {
    platform::FindData data;
    platform::FolderEnum folder;
    std::string listed;  // the folder whose entries folder holds
    std::string pattern;
    std::vector<Listed> files;  // what ListFiles found, in the walk's order
    size_t nextFile = 0;
  };

  virtual ~CFileScan() = default;

  // Prepares the conditions for a walk over files. Unless names-only, a
  // leading match-all type moves to the end, so specific patterns are tried
  // first and what they accept escapes the excluded files and kinds test.
  void Setup(int kindsMask, std::string_view nameSpec, int64_t dateFrom, int64_t dateTo, bool namesOnly);

  // path = folder + one pattern; files 1 enumerates files, 0 folders.
  // 1 with the first accepted entry in Data(), 0 when there is none.
  virtual int FindFirst(const std::string& path, int files);
  // 1 with the next accepted entry, 0 at the end (the folder's entries are
  // kept for the next FindFirst in the same folder).
  virtual int FindNext();
  // Lists the files of folder (ending in '/') that pass for each of types
  // in one pass over its entries: type by type, each type's files in the
  // folder's order, a file that two types name twice, as FindFirst and
  // FindNext give them type by type. The entries stay for FindFirst on the
  // same folder. 0 when the folder cannot be read (LastError()).
  int ListFiles(const std::string& folder, const CDFileSpec& types);
  // The next listed file into Data(); false after the last.
  bool NextListedFile();
  // 1 when the file at path exists and passes the conditions for files,
  // with its record in Data(); looks at that one entry only.
  int FindFile(const std::string& path);
  // The same for a file the user named: searched whatever its name (a dot
  // file, a program, an excluded or unlisted type); only the date range
  // applies, as it is a condition on the file itself.
  int FindNamedFile(const std::string& path);
  void Close();

  const platform::FindData& Data() const { return state_.data; }
  CScanConditions& Conditions() { return conditions_; }
  const CScanConditions& Conditions() const { return conditions_; }
  // errno of a folder that could not be opened by the last FindFirst.
  int LastError() const { return lastError_; }

  State SaveState() { return std::move(state_); }
  void RestoreState(State&& state) { state_ = std::move(state); }

  // The whole test on a find record, for entries not enumerated here.
  bool Filter(const platform::FindData& data) const;

 protected:
  // Scanners over other sources (archive members) fill the record themselves.
  platform::FindData& MutableData() { return state_.data; }

 private:
  enum class NameVerdict { kReject, kAccept, kMatchAll };
  // Tests a bare file name.
  NameVerdict FilterName(std::string_view name) const;
  bool FilterRecord(const platform::FindData& data, NameVerdict byName) const;
  bool InDateRange(const platform::FindData& data) const;
  // Stats path into a record named by its last part; false when it is gone.
  static bool StatNamed(const std::string& path, platform::FindData& data);
  // Sets the attribute conditions for files (1) or folders (0).
  void Enumerate(int files);
  // Opens folder, or goes through its entries again when they are held.
  bool OpenFolder(const std::string& folder);
  bool AcceptCurrent();
  // The whole test but the pattern's on the current entry, into Data().
  bool AcceptEntry();

  CScanConditions conditions_;
  State state_;
  int lastError_ = 0;
  // A type list made ready for testing many names; made again when the
  // list's text changes.
  struct CompiledSpec {
    std::string text;
    CWildcardSet set;
    const CWildcardSet& For(const CDFileSpec& spec);
  };
  CompiledSpec types_;  // ListFiles's types
  mutable CompiledSpec names_;  // conditions_.nameSpec
  mutable CompiledSpec excluded_;  // ExcludedFiles()
  std::vector<uint32_t> matched_;  // the types that name one entry

};

// The file the front end writes its output into (standard output sent to a
// file): never searched, since it grows from what the dive finds.
void SetOutputFile(platform::OutputFile file);

// Files never searched when the file types accept them only through "*.*"
// or "*". The program keeps one list; deleting a folder tree suspends it.
CDFileSpec& ExcludedFiles();
void SetExcludedFilesInForce(bool inForce);
bool ExcludedFilesInForce();
