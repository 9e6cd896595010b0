/*
 * Feeds a file to the matcher in overlapping blocks and counts its hits and hit lines. Open resets
 * the block, ReadNext refills it, AddHit counts against the line end of the previous hit, and
 * SettleFile keeps or drops the provisional counts.
 */
#include "bench/matcher/file_grep_reader.h"

#include <cstring>

CFileGrepReader::CFileGrepReader(int bufferSize) : buffer_(static_cast<size_t>(bufferSize) + 1) {
  block_.bufferSize = bufferSize;
  block_.bytes = buffer_.data();
}

bool CFileGrepReader::Open(const std::string& path) {
  file_.Close();
  block_.valid = 0;
  block_.offset = 0;
  block_.scanStart = 0;
  lastHitLineEnd_ = -1;
  return file_.Open(path);
}

int CFileGrepReader::ReadNext() {
  int kept = 0;
  if (block_.valid > 0) {
    // A block that did not fill the buffer is taken as the file's last.
    if (block_.valid < block_.bufferSize - 1) return 0;
    // Keep the last bytes in front instead of reading them again.
    kept = CGrepBlock::kOverlap;
    std::memmove(buffer_.data(), buffer_.data() + block_.valid - kept, kept);
    // With a 1024-byte buffer and 256 kept, a full block of 1023 moves the offset on by 767.
    block_.offset += block_.valid - kept;
    block_.scanStart = kept;
  }
  int64_t count = file_.Read(buffer_.data() + kept, block_.bufferSize - 1 - kept);
  if (count < 0) return -1;
  if (count == 0) return 0;
  bytesRead_ += count;
  block_.valid = kept + static_cast<int>(count);
  buffer_[block_.valid] = '\n';
  if (lastHitLineEnd_ == kLineGoesOn) {
    // The last hit's line ends in this block (or the LF behind the data).
    auto* lineEnd = static_cast<const unsigned char*>(std::memchr(buffer_.data() + kept, '\n', count + 1));
    // The LF added behind the data is no line end of the file, so finding only that one leaves the
    // line open.
    if (lineEnd - buffer_.data() < block_.valid) lastHitLineEnd_ = block_.offset + (lineEnd - buffer_.data()) + 1;
  }
  return block_.valid;
}

int CFileGrepReader::AddHit(int64_t offset, int, const unsigned char* position, int kind) {
  bool provisional = kind == 2;
  ++(provisional ? pendingHits_ : hits_);
  // Another hit on a counted line adds to the hits but not to the lines.
  if (offset < lastHitLineEnd_) return 1;
  ++(provisional ? pendingLines_ : hitLines_);
  const unsigned char* end = block_.bytes + block_.valid;
  auto* lineEnd = static_cast<const unsigned char*>(std::memchr(position, '\n', end - position));
  lastHitLineEnd_ = lineEnd != nullptr ? block_.offset + (lineEnd - block_.bytes) + 1 : kLineGoesOn;
  return 1;
}

int CFileGrepReader::SettleFile(int verdict) {
  if (verdict == 1) {
    hits_ += pendingHits_;
    hitLines_ += pendingLines_;
    ++listedFiles_;
  }
  // Cleared on either verdict, so nothing carries into the next file.
  pendingHits_ = pendingLines_ = 0;
  return 1;
}
