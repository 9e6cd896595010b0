// CDiveDriver: runs a dive. It walks the area folder by folder, opens every
// candidate file, reads it block by block for the matcher, numbers hit lines
// and cuts out their text, and ends with the summary.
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
#include "kelpra/dive/file_scan.h"
#include "kelpra/dive/find_list.h"
#include "kelpra/dive/text_converter.h"
#include "kelpra/dive/work_area.h"
#include "kelpra/keywords/grep_reader.h"
#include "platform/file.h"

// Where a hit's line is: its number and the start of its text.
struct CLineLocation {
  int line = 0;
  const unsigned char* text = nullptr;  // null when text capture is off
  int64_t textOffset = 0;               // file offset that text[0] stands for
  int available = 0;                    // bytes readable from text
};

class CDiveDriver : public CGrepReader {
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
  CLineLocation LocateLine(int64_t offset);
  // After a file read through a converter gave hits: its entry's name gets
  // the converter's label, " <euc>" and the like.
  void AppendCodeLabel();
  // Whether the open file's entry, binary or not as binary says, is final
  // before the file is read to its end: nothing read later can change its
  // converter label or make it binary. Asked once hits were found.
  bool FileEntryFinal(bool binary);
  void CloseFile();
  // Ends every dive: clears the dive-running flag, restores the window and
  // makes returnFolder (when given) the current folder.
  void EndDive(const std::string& returnFolder = {});

  // What the matcher sees.
  const CGrepBlock& Block() const override { return block_; }
  int ReadNext() override;
  int CheckCancel() override;
  int BeginFileEntry(int kind) override { return list_.BeginFileEntry(*this, kind); }
  int AddHit(int64_t offset, int length, const unsigned char* position, int kind) override {
    return list_.AddHit(*this, offset, length, position, kind);
  }
  int SettleFile(int verdict) override { return list_.SettleFile(*this, verdict); }
  void WithdrawLastProvisionalHit() override { list_.WithdrawLastProvisionalHit(); }

  // What the result list reads of the current candidate.
  bool NewFolderFlag() const { return newFolder_; }
  void SetNewFolderFlag(bool on) { newFolder_ = on; }
  const CExpansion& Expansion() const { return expansion_; }
  // The target being read or listed: the found file or an extracted member.
  const CDFile& CurrentFile() const { return expansion_.currentFile; }
  const CFileScan& Scanner() const { return scanner_; }
  // Whether the file is read as it is (no converter) and the block read
  // last holds a NUL byte: looked at once per block, and only when asked,
  // which a hit in it does.
  bool BlockHoldsNul();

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
  int ReadFirstBlock();
  int ReadDocument();
  // Reads into the buffer after the first kept bytes and puts an LF behind.
  int ReadBlock(int kept);
  int64_t ReadSource(unsigned char* at, int room);
  int ReadLaterBlock();
  // The extracted target has been read: optFTRemain says whether it goes.
  void SettleExtracted(const std::string& target, bool hadHits);
  void CarryLineCount();
  // Where the text of the first hit in a line starts: the line's start, or
  // 6 bytes before a hit more than 128 bytes into its line.
  int64_t HitTextStart(int64_t lineStart, int hit) const;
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
  std::vector<unsigned char> readBuffer_;
  CGrepBlock block_;
  int minimumBlock_ = 1;
  // The bytes a block holds behind its valid ones while the source goes on:
  // enough for the longest line text a hit shows.
  static constexpr int kHeldBack = CDiveOptions::kLineTextMax;
  int heldBack_ = 0;
  bool sourceEnded_ = false;
  int blockHoldsNul_ = -1;  // -1 not looked at yet
  // What the open file's own bytes hold, looked at when first asked: -1 not yet.
  int fileHoldsNoNul_ = -1;
  int fileIsPlainAscii_ = -1;
  platform::File file_;
  CTextConverter* converter_ = nullptr;  // what the open file is read through, or none
  std::string documentText_;              // a converted document, whole
  CFileScan scanner_;
  int64_t textStart_ = 0;   // file offset of the current line's text
  int64_t countedTo_ = 0;   // lines are counted up to here: the last hit located
  // Where counting goes on with currentLine_: the later of the text start and
  // the last hit located.
  int64_t CountedTo() const { return std::max(textStart_, countedTo_); }
  bool textFixed_ = false;  // a hit has fixed textStart_ for the current line
  int currentLine_ = 1;
  int lineAtScanStart_ = 1;
  SearchFileFn searchFile_;
  bool newFolder_ = false;
  CExpansion expansion_;
};
