// CFileReader: one candidate file as the matcher reads it. It opens the file
// directly or through a converter, hands out read blocks (each later block
// repeats the end of the one before), numbers hit lines and cuts out their
// text. One reader serves one thread; the dive has one per worker.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kelpra/dive/dive_options.h"
#include "kelpra/dive/member_bytes.h"
#include "kelpra/dive/text_converter.h"
#include "kelpra/keywords/grep_reader.h"
#include "platform/file.h"

// Where a hit's line is: its number and the start of its text.
struct CLineLocation {
  int line = 0;
  const unsigned char* text = nullptr;  // null when text capture is off
  int64_t textOffset = 0;               // file offset that text[0] stands for
  int available = 0;                    // bytes readable from text
};

class CFileReader {
 public:
  explicit CFileReader(const CDiveOptions& options) : options_(options) {}
  CFileReader(const CFileReader&) = delete;
  CFileReader& operator=(const CFileReader&) = delete;

  // The read buffer for the files to come: false when it cannot be had.
  bool AllocateBuffer(int readSize, int minimumBlock);
  static int BufferSizeFor(int readSize);

  // Opens path through converter, or directly when there is none: false
  // with errno set when it cannot be opened. An archive member read in
  // memory gives its bytes, which are read instead; path then names it.
  bool Open(const std::string& path, CTextConverter* converter, CMemberBytes* bytes = nullptr);
  void Close();
  bool IsOpen() const { return file_.IsOpen() || converter_ || memory_; }

  const CGrepBlock& Block() const { return block_; }
  // The next block's valid byte count, 0 at the end, -1 after a read error
  // (the file is closed then and ReadError says why).
  int ReadNext();
  const std::string& ReadError() const { return readError_; }
  CLineLocation LocateLine(int64_t offset);
  // Whether the file is read as it is (no converter) and the block read
  // last holds a NUL byte: looked at once per block, and only when asked,
  // which a hit in it does.
  bool BlockHoldsNul();
  // Whether the open file's entry, binary or not as binary says, is final
  // before the file is read to its end: nothing read later can change its
  // converter label or make it binary.
  bool FileEntryFinal(bool binary);
  // The converter's label for the text read so far, or empty.
  std::string CodeLabel() const { return converter_ ? converter_->CodeLabel() : std::string(); }
  // The kind of converter the open file is read through, 0 for none.
  int ConverterKind() const { return converter_ ? converter_->Kind() : 0; }
  const std::string& Path() const { return path_; }

  // Not settings: a file listing dive turns both off while it runs.
  bool lineNumbering = true;
  bool textCapture = true;

 private:
  // Opens what is read: the file at source, or the member's bytes.
  bool OpenSource(const std::string& source, CTextConverter* converter, CMemberBytes* bytes);
  int ReadFirstBlock();
  bool ReadsDocument() const { return converter_ && converter_->Kind() == CTextConverter::kDocuments; }
  // Reads into the buffer after the first kept bytes and puts an LF behind.
  int ReadBlock(int kept);
  int64_t ReadSource(unsigned char* at, int room);
  int ReadLaterBlock();
  void CarryLineCount();
  // Where the text of the first hit in a line starts: the line's start, or
  // 6 bytes before a hit more than 128 bytes into its line.
  int64_t HitTextStart(int64_t lineStart, int hit) const;

  const CDiveOptions& options_;
  std::string path_;
  std::string sourcePath_;  // the file read: path_, or a member's spill file
  const CMemberBytes* memory_ = nullptr;  // a member read straight from memory
  size_t memoryAt_ = 0;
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
  size_t documentAt_ = 0;                 // where its next block starts
  std::string readError_;
  int64_t textStart_ = 0;   // file offset of the current line's text
  int64_t countedTo_ = 0;   // lines are counted up to here: the last hit located
  // Where counting goes on with currentLine_: the later of the text start and
  // the last hit located.
  int64_t CountedTo() const { return std::max(textStart_, countedTo_); }
  bool textFixed_ = false;  // a hit has fixed textStart_ for the current line
  int currentLine_ = 1;
  int lineAtScanStart_ = 1;
};
