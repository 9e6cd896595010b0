// A CGrepReader over files on disk that reads blocks the way the dive
// driver does for a plain file (buffer size - 1 bytes, later blocks repeat
// the previous block's last 256 bytes, an LF behind the data) and counts
// hit lines the way grep -c does. Provisional hits (expression dives) count
// once their file's verdict keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kelpra/keywords/grep_reader.h"
#include "platform/file.h"

class CFileGrepReader : public CGrepReader {
 public:
  explicit CFileGrepReader(int bufferSize);

  // Opens a file for the next SearchFile; false when it cannot be opened.
  bool Open(const std::string& path);

  const CGrepBlock& Block() const override { return block_; }
  int ReadNext() override;
  int CheckCancel() override { return 0; }
  int BeginFileEntry(int) override { return 1; }
  int AddHit(int64_t offset, int length, const unsigned char* position, int kind) override;
  int SettleFile(int verdict) override;
  // Only a keyword with an excluded part withdraws hits; the benchmark's
  // expressions have none.
  void WithdrawLastProvisionalHit() override {}

  int64_t HitLines() const { return hitLines_; }
  int64_t Hits() const { return hits_; }
  int64_t ListedFiles() const { return listedFiles_; }
  int64_t BytesRead() const { return bytesRead_; }

 private:
  platform::File file_;
  std::vector<unsigned char> buffer_;
  CGrepBlock block_;
  int64_t bytesRead_ = 0;
  int64_t hits_ = 0;
  int64_t hitLines_ = 0;
  int64_t listedFiles_ = 0;
  // Provisional hits and lines of the current file.
  int64_t pendingHits_ = 0;
  int64_t pendingLines_ = 0;
  // File offset just behind the line of the last hit; a hit before it is
  // on a line already counted. kLineGoesOn while that line runs on into the
  // next block.
  static constexpr int64_t kLineGoesOn = INT64_MAX;
  int64_t lastHitLineEnd_ = -1;
};
