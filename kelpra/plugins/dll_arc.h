// CDLLArc: an archive library of kinds 0-5, bound by name. It enumerates an
// archive's members like a folder's files and extracts one member at a time
// below the work folder, once per state of the archive (its stamp).
#pragma once

#include <string>

#include "archivers/archiver_api.h"
#include "archivers/member_stream_api.h"
#include "kelpra/plugins/dll.h"
#include "kelpra/plugins/progress_text.h"

// A library's member stream (archivers/member_stream_api.h).
struct CArchiveStreams {
  ArchiverOpenStreamFn open = nullptr;
  ArchiverOpenStreamFromFn openFrom = nullptr;
  ArchiverNextStreamMemberFn next = nullptr;
  ArchiverReadStreamMemberFn read = nullptr;
  ArchiverStreamDamageFn damage = nullptr;
  ArchiverCloseStreamFn close = nullptr;
};

class CDLLArc : public CDLL {
 public:
  ~CDLLArc() override;

  // 1 when the archive can be read: it exists, the library takes it, and
  // its time and size give the stamp.
  int Attach(const std::string& path) override;
  // The first (next) member in Data(); 0 at the end, which closes the archive.
  int FindFirst(const std::string& wildcard, int flag) override;
  int FindNext() override;
  // Extracts member into <archive folder>/<stamp>/<member path>: 0 with
  // the file at outPath (extracted once per stamp), -1 nothing bound or a
  // folder member, otherwise the library's result. archiveRoot receives
  // the archive folder with a trailing '/'.
  int Extract(const std::string& member, std::string& outPath, std::string& archiveRoot) override;
  // Where the attached archive's members go: work/<archive name> unless
  // set after Attach (which resets it).
  void SetArchiveFolder(const std::string& folder) { archiveFolder_ = folder; }
  // The last FindFirst/FindNext result that was not a member or the end:
  // the archive is damaged there.
  int ScanError() const { return scanError_; }
  // The library's reason for that damage, when it gave one.
  const std::string& ScanDamage() const { return scanDamage_; }

  // The library's member stream, or none when it exports none (a library
  // of the command interface alone).
  const CArchiveStreams* Streams() const { return IsBound() && streams_.open ? &streams_ : nullptr; }

  const std::string& Stamp() const { return stamp_; }
  // The message text of the last extraction command.
  const std::string& LastOutput() const { return lastOutput_; }

  // Called between members and blocks while a library command runs: lets
  // the front end handle input; non-zero abandons the command. duringDive
  // is non-null when the command serves a dive, which a stop then ends.
  static int PumpWhileExtracting(void* duringDive);

 protected:
  bool Bind() override;

 private:
  void BindStreams();
  void CloseArchive();
  void NoteScanError(int result);
  std::string CommandLine(const std::string& archive, const std::string& destination, const std::string& member) const;

  ArchiverGetVersionFn getVersion_ = nullptr;
  ArchiverSetModeFn setBackGroundMode_ = nullptr;
  ArchiverSetModeFn setCursorMode_ = nullptr;
  ArchiverCommandFn command_ = nullptr;
  ArchiverCheckArchiveFn checkArchive_ = nullptr;
  ArchiverOpenArchiveFn openArchive_ = nullptr;
  ArchiverCloseArchiveFn closeArchive_ = nullptr;
  ArchiverFindFirstFn findFirst_ = nullptr;
  ArchiverFindNextFn findNext_ = nullptr;
  ArchiverSetMessagePumpFn setMessagePump_ = nullptr;
  CArchiveStreams streams_;

  ArchiverMemberRecord record_{};
  void* archive_ = nullptr;
  std::string stamp_;
  std::string archiveFolder_;
  std::string lastOutput_;
  CProgressText progress_;
  int scanError_ = 0;
  std::string scanDamage_;
};
