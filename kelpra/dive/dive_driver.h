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
#include <vector>

#include "kelpra/dive/dive_options.h"
#include "kelpra/dive/dive_request.h"
#include "kelpra/dive/file_condition.h"
#include "kelpra/dive/file_filter.h"
#include "kelpra/dive/file_reader.h"
#include "kelpra/dive/file_record.h"
#include "kelpra/dive/file_scan.h"
#include "kelpra/dive/find_list.h"
#include "kelpra/dive/text_converter.h"
#include "kelpra/dive/work_area.h"
#include "kelpra/keywords/grep_reader.h"

// The driver is also the reader of a matcher that reads the candidate at
// hand through it: it hands the calls on to the recorder of that file.
class CDiveDriver : public CGrepReader, private CRecordSink {
 public:
  // Reads the open file and returns 0 to stop the dive: the matcher's SearchFile.
  using SearchFileFn = std::function<int()>;

  CDiveDriver(CFindList& list, const CDiveOptions& options, CWorkArea& workArea);

  int PrepareDive(const CDiveRequest& request);
  // A file listing dive passes no search, 0 and 0.
  int RunDive(SearchFileFn searchFile, int readSize, int minimumBlock);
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
  const CExpansion& Expansion() const { return expansion_; }
  // The target being read or listed: the found file or an extracted member.
  const CDFile& CurrentFile() const { return expansion_.currentFile; }
  // The find data of the file entry being added.
  const platform::FindData& FoundData() const { return scanner_.Data(); }

  // Asked before every found file is read; none reads them all.
  void SetFileFilter(CFileFilter* filter) { fileFilter_ = filter; }

  // Not settings: a file listing dive turns both off while it runs.
  bool lineNumbering = true;
  bool textCapture = true;

 private:
  int WalkPaths();
  int DiveNamedFile(const std::string& path);
  int DiveFiles(const std::string& folder);
  // Dives what the found file at path gives: itself, or an archive's members.
  int DiveFoundFile(const std::string& path);
  int DiveSubFolders(const std::string& folder);
  // 1 go on, 0 stop: reads (or lists) the current target.
  int DiveTarget();
  // Appends the record's steps to the result: 1 go on, 0 the dive stops.
  int Deliver(CFileRecord& record) override;
  int AppendStep(const CFileRecord& record, const CRecordedStep& step);
  // The extracted target has been read: optFTRemain says whether it goes.
  void SettleExtracted(const std::string& target, bool hadHits);
  // Whether path is a document too large to convert whole; says so in the log.
  bool TooLargeToConvert(const std::string& path);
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
  CFileScan scanner_;
  SearchFileFn searchFile_;
  bool newFolder_ = false;
  CExpansion expansion_;
  CFileFilter* fileFilter_ = nullptr;
};
