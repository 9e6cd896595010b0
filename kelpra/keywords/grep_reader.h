// What the keyword matcher sees of a dive: the read block it scans, the way
// to the next block, the cancel check, and the result list operations through
// which it reports hits. The dive driver implements it.
#pragma once

#include <cstdint>

// The current read block. A scan may look one byte past the valid bytes:
// bytes[valid] is the file's next byte when the reader holds bytes back for
// the next block to scan, else an LF put behind the data. A block whose
// valid bytes fill the buffer holds nothing back: the file may go on.
struct CGrepBlock {
  // The bytes a later block repeats from the end of the block before (all
  // of a shorter block, which a converted stream may hand out).
  static constexpr int kOverlap = 256;

  const unsigned char* bytes = nullptr;
  int valid = 0;
  int64_t offset = 0;   // file offset of bytes[0]
  int bufferSize = 0;
  int scanStart = 0;    // 0 for a file's first block, then the bytes
                        // repeated from the end of the previous block
};

class CGrepReader {
 public:
  virtual ~CGrepReader() = default;

  virtual const CGrepBlock& Block() const = 0;
  // Reads the next block: its valid byte count (> 0), 0 at the end of the
  // file, -1 after a read error (the file is closed then).
  virtual int ReadNext() = 0;
  // Non-zero when the dive is to stop.
  virtual int CheckCancel() = 0;

  // Result list operations; each returns 1 to go on and 0 to stop the dive.
  // Kind 1 lists for good, kind 2 provisionally.
  virtual int BeginFileEntry(int kind) = 0;
  // offset: file offset of the hit's first byte; position: the same byte in
  // the current block.
  virtual int AddHit(int64_t offset, int length, const unsigned char* position, int kind) = 0;
  // Verdict 1 keeps the file's provisional entries, 0 removes them.
  virtual int SettleFile(int verdict) = 0;
  virtual void WithdrawLastProvisionalHit() = 0;
};
