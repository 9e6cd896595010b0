// CDiveDriver: runs a dive. It walks the area folder by folder, has every
// candidate file read into a finished record (CFileReader, CFileRecorder),
// appends the records to the result in walk order, and ends with the
// summary.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelpra/dive/dive_options.h"
#include "kelpra/dive/dive_request.h"
#include "kelpra/dive/file_condition.h"
#include "kelpra/dive/file_filter.h"
#include "kelpra/dive/file_reader.h"
#include "kelpra/dive/file_record.h"
#include "kelpra/dive/parallel/read_ahead.h"
#include "kelpra/dive/file_scan.h"
#include "kelpra/dive/find_list.h"
#include "kelpra/dive/search_log.h"
#include "kelpra/dive/stored_text_converter.h"
#include "kelpra/dive/stored_files.h"
#include "kelpra/dive/text_converter.h"
#include "kelpra/dive/work_area.h"
#include "kelpra/keywords/grep_reader.h"

// The driver is also the reader of a matcher that reads the candidate at
// hand through it: it hands the calls on to the recorder of that file.
class CDiveDriver : public CGrepReader, private CRecordSink {
 public:
  // Reads the open file and returns 0 to stop the dive: the matcher's SearchFile.
  using SearchFileFn = std::function<int()>;
  // Makes a matcher's SearchFile that reads through reader: the driver
  // itself, or the reader of a worker thread.
  using MakeSearchFn = std::function<SearchFileFn(CGrepReader& reader)>;

  CDiveDriver(CFindList& list, const CDiveOptions& options, CWorkArea& workArea);

  int PrepareDive(const CDiveRequest& request);
  // A file listing dive passes no search, 0 and 0. The search reads through
  // the driver, on the driver's thread.
  int RunDive(SearchFileFn searchFile, int readSize, int minimumBlock);
  // A keyword dive whose files are read by options.workers threads (0: the
  // cores the process may use) ahead of the walk, each with a matcher of
  // its own; one worker reads on the driver's thread.
  int RunDiveOnWorkers(const MakeSearchFn& makeSearch, int readSize, int minimumBlock);
  int WalkArea(const std::string& area);
  int DiveFolder(const std::string& folder);
  int DiveListed(CListEntryArray& old);
  // Opens the current file: 1 opened, 3 abort the dive, 5 skip this file.
  int OpenFile();
  // After a file read through a converter gave hits: its entry's name gets
  // the converter's label, " <euc>" and the like.
  void AppendCodeLabel();
  // Whether the entry of the file being appended is final before the file's
  // record ends: nothing read later can change its converter label or make
  // it binary. Asked once hits were found.
  bool FileEntryFinal(bool binary) const {
    return appending_ && (binary ? appending_->finalIfBinary : appending_->finalUnlessBinary);
  }
  void CloseFile();
  // Ends every dive: clears the dive-running flag, restores the window and
  // makes returnFolder (when given) the current folder.
  void EndDive(const std::string& returnFolder = {});

  // What the matcher sees.
  const CGrepBlock& Block() const override { return recorder_.Block(); }
  int ReadNext() override { return recorder_.ReadNext(); }
  int CheckCancel() override;
  int BeginFileEntry(int kind) override { return recorder_.BeginFileEntry(kind); }
  int AddHit(int64_t offset, int length, const unsigned char* position, int kind) override {
    return recorder_.AddHit(offset, length, position, kind);
  }
  int SettleFile(int verdict) override { return recorder_.SettleFile(verdict); }
  void WithdrawLastProvisionalHit() override { recorder_.WithdrawLastProvisionalHit(); }

  // What the result list reads of the current candidate.
  bool NewFolderFlag() const { return newFolder_; }
  void SetNewFolderFlag(bool on) { newFolder_ = on; }
  // The target being read, listed or appended: the found file or an
  // extracted member.
  const CExpansion& Expansion() const { return appendingAhead_ ? appendingAhead_->target : expansion_; }
  const CDFile& CurrentFile() const { return Expansion().currentFile; }
  // The find data of the file entry being added.
  const platform::FindData& FoundData() const {
    return appendingAhead_ ? appendingAhead_->found : storedFiles_ ? storedFile_.found : scanner_.Data();
  }

  // Asked before every found file is read; none reads them all.
  void SetFileFilter(CFileFilter* filter) { fileFilter_ = filter; }
  // The converter kind (0: none) and label of the file being read on the
  // dive's thread: how its text, read to the end, was had.
  int OpenConverterKind() const { return reader_.ConverterKind(); }
  std::string OpenCodeLabel() const { return reader_.CodeLabel(); }
  // The dive reads these instead of walking its area (none: it walks).
  void SetStoredFiles(CStoredFiles* files) { storedFiles_ = files; }
  // What the dive has said in its log so far.
  const CFindLog& SearchLog() const { return list_.Log(); }

  // Not settings: a file listing dive turns both off while it runs.
  bool lineNumbering = true;
  bool textCapture = true;

 private:
  // Members are filtered by the scanner's conditions as files, by
  // memberSpec's names when one is given.
  void SetupMemberScan(std::string_view memberSpec);
  int WalkPaths();
  int DiveNamedFile(const std::string& path);
  int DiveFiles(const std::string& folder);
  // Dives what the found file at path gives: itself, or an archive's members.
  int DiveFoundFile(const std::string& path);
  // Dives the members a filter kept of the found archive at path, saying
  // what its reading said between them.
  int DiveStoredArchive(const std::string& path);
  int DiveSubFolders(const std::string& folder);
  int DiveStoredFiles();
  // 1 go on, 0 stop: reads (or lists) the current target.
  int DiveTarget();
  int DiveTargetHere();
  // Pane 0 shows the target; one more file scanned.
  void ShowTarget();
  // Reads the current target on this thread: 1 go on, 0 stop.
  int ReadHere(uint32_t hitLinesBefore);
  // A folder began in the walk: its entry comes with its first listed file.
  void StartFolder() { folderStarts_ = true; }
  // Hands the current target to the workers.
  int ReadAhead();
  // Appends the window's first file: 1 go on, 0 the dive stops.
  int AppendFirstAhead();
  // Appends every file of the window, before what the walk does on its own.
  int AppendAllAhead();
  int AppendAhead(CReadAheadFile& file);
  // The converter kind a target is read through; readAsText: a document
  // too large to convert whole.
  int ConverterKind(const CExpansion& target, bool& readAsText) const;
  // The stored text of the current target when it was read as the live
  // reading through converter (of kind) would read it now, else none; a
  // kept member's text, which was read as its archive's reading went.
  std::shared_ptr<const CStoredText> StoredFor(int kind, const CTextConverter* converter) const;
  int WorkerCount() const;
  // Appends the record's steps to the result: 1 go on, 0 the dive stops.
  int Deliver(CFileRecord& record) override;
  int AppendStep(const CFileRecord& record, const CRecordedStep& step);
  // The extracted target has been read: optFTRemain says whether it goes.
  void SettleExtracted(const std::string& target, bool hadHits);
  // Whether the target is a document too large to convert whole.
  bool TooLargeToConvert(const CExpansion& target) const;
  // Says in the log that the document at path is read as plain text.
  void LogReadAsText(const std::string& path);
  int ReportOpenFailure(const std::string& path, int error);
  void ShowSummary(int walkResult);

  CFindList& list_;
  const CDiveOptions& options_;
  CWorkArea& workArea_;

  int subFolders_ = 1;
  int archiveMode_ = 0;
  int keywordEmpty_ = 1;
  CFileCondition conditions_;  // which documents go through the document converter
  CDString keyword_;
  CDFileSpec typeSpec_;
  std::string area_;
  std::vector<std::string> areaPaths_;
  CFileReader reader_{options_};
  CFileRecorder recorder_{reader_, [this] { return CheckCancel(); }};
  CFileRecord record_;
  const CFileRecord* appending_ = nullptr;  // the record whose steps are being appended
  std::unique_ptr<CReadAhead> readAhead_;   // during a dive with workers
  CReadAheadFile* appendingAhead_ = nullptr;  // the window's file being appended
  bool folderStarts_ = false;  // a folder began since the last target
  CFileScan scanner_;
  SearchFileFn searchFile_;
  bool newFolder_ = false;
  CExpansion expansion_;
  CFileFilter* fileFilter_ = nullptr;
  std::shared_ptr<const CStoredText> stored_;  // the filter's text of the found file at hand
  CFileScan memberScan_;  // filters archive members as the work area's plug-ins do
  CStoredArchive storedArchive_;  // the filter's steps of the found archive at hand
  std::shared_ptr<const CStoredText> storedMember_;  // the kept member at hand
  CStoredTextConverter storedConverter_;
  CStoredFiles* storedFiles_ = nullptr;
  CStoredFile storedFile_;  // the stored file being read
};
