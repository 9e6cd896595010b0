#include "kelpra/dive/file_reader.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "kelpra/dive/line_count.h"
#include "kelpra/dive/raw_bytes.h"
#include "platform/codepage.h"

int CFileReader::BufferSizeFor(int readSize) {
  // Room for the bytes a block repeats and holds back, and as many new.
  return std::max(readSize, 2 * (CGrepBlock::kOverlap + kHeldBack));
}

bool CFileReader::AllocateBuffer(int readSize, int minimumBlock) {
  minimumBlock_ = minimumBlock > 0 ? minimumBlock : 1;
  block_.bufferSize = readSize;
  if (readSize <= 0) return true;
  block_.bufferSize = BufferSizeFor(readSize);
  try {
    readBuffer_.assign(static_cast<size_t>(block_.bufferSize), 0);
  } catch (const std::bad_alloc&) {
    readBuffer_.clear();
    return false;
  }
  return true;
}

bool CFileReader::Open(const std::string& path, CTextConverter* converter, CMemberBytes* bytes) {
  path_ = path;
  block_.bytes = readBuffer_.data();
  block_.offset = 0;
  block_.valid = 0;
  block_.scanStart = 0;
  sourceEnded_ = false;
  heldBack_ = 0;
  textStart_ = 0;
  countedTo_ = 0;
  textFixed_ = false;
  currentLine_ = lineAtScanStart_ = 1;
  converter_ = nullptr;
  memory_ = nullptr;
  memoryAt_ = 0;
  fileHoldsNoNul_ = fileIsPlainAscii_ = -1;
  // What the last file's last block held says nothing of this one's: a
  // document, read whole, never looks again.
  blockHoldsNul_ = -1;
  readError_.clear();
  errno = 0;
  return OpenSource(path, converter, bytes);
}

bool CFileReader::OpenSource(const std::string& path, CTextConverter* converter, CMemberBytes* bytes) {
  sourcePath_ = path;
  if (bytes) {
    // The document converter reads files only: it gets the member's spill file.
    if (converter && converter->Kind() == CTextConverter::kDocuments && !bytes->SpillAll()) return false;
    if (bytes->Spilled()) {
      sourcePath_ = bytes->SpillPath();
    } else {
      const auto* data = reinterpret_cast<const unsigned char*>(bytes->Memory().data());
      if (converter) {
        int opened = converter->OpenTextFrom(data, bytes->Memory().size());
        if (opened == 1) converter_ = converter;
        if (opened >= 0) return opened == 1;
      }
      // Read as it is, as a file without a converter.
      memory_ = bytes;
      return true;
    }
  }
  if (converter) {
    if (converter->Attach(sourcePath_) && converter->OpenText() == 1) {
      converter_ = converter;
      return true;
    }
    return false;
  }
  return file_.Open(sourcePath_, platform::File::Mode::kReadThrough);
}

bool CFileReader::FileEntryFinal(bool binary) {
  // A member's bytes in memory are looked at there, a file on disk is read again.
  auto ask = [&](int& known, bool (*fileTest)(const std::string&), bool (*bytesTest)(std::string_view)) {
    if (known < 0) known = memory_ ? bytesTest(memory_->Memory()) : fileTest(sourcePath_);
    return known != 0;
  };
  if (converter_ && !converter_->CodeLabelFinal()) {
    // No code decided yet: none ever is where no byte of the file can decide one.
    return ask(fileIsPlainAscii_, FileIsPlainAscii, BytesArePlainAscii);
  }
  // Converted text is never binary; text handed on as it is becomes binary
  // at a hit in a block holding NUL, which only a file holding NUL has.
  if (converter_ && !converter_->CodeLabel().empty()) return true;
  return binary || ask(fileHoldsNoNul_, FileHoldsNoNul, BytesHoldNoNul);
}

void CFileReader::Close() {
  if (converter_) converter_->CloseText();
  converter_ = nullptr;
  memory_ = nullptr;
  std::string().swap(documentText_);
  file_.Close();
}

int CFileReader::ReadNext() {
  if (!IsOpen()) return 0;
  return block_.valid <= 0 ? ReadFirstBlock() : ReadLaterBlock();
}

int CFileReader::ReadFirstBlock() {
  if (ReadsDocument()) {
    documentText_ = converter_->ConvertDocument(sourcePath_);
    documentAt_ = 0;
  }
  return ReadBlock(0);
}

// Fills the buffer after the kept bytes, from the file's position or the
// converter's stream, and puts an LF behind them. Unless the source has
// ended, the last kHeldBack bytes are not part of the block's valid bytes:
// the next block scans them, and a hit just before them still finds its
// whole line text here.
int CFileReader::ReadBlock(int kept) {
  unsigned char* at = readBuffer_.data() + kept;
  int room = block_.bufferSize - kept - 1;
  int64_t count = ReadSource(at, room);
  if (count < 0) {
    readError_ = std::strerror(errno);
    Close();
    return -1;
  }
  blockHoldsNul_ = -1;
  // A converter may place less than asked while its stream goes on.
  sourceEnded_ = count < room && (!converter_ || ReadsDocument() || converter_->IsTextEnd());
  int end = kept + static_cast<int>(count);
  readBuffer_[static_cast<size_t>(end)] = '\n';
  heldBack_ = sourceEnded_ ? 0 : kHeldBack;
  if (end - heldBack_ - block_.scanStart < minimumBlock_) return 0;
  block_.valid = end - heldBack_;
  return block_.valid;
}

// Bytes placed until room is full or the source ends or, for a converter,
// places nothing more.
int64_t CFileReader::ReadSource(unsigned char* at, int room) {
  auto copyOut = [&](std::string_view bytes, size_t& from) {
    size_t count = std::min(static_cast<size_t>(room), bytes.size() - from);
    std::memcpy(at, bytes.data() + from, count);
    from += count;
    return static_cast<int64_t>(count);
  };
  if (memory_) return copyOut(memory_->Memory(), memoryAt_);
  if (!converter_) return file_.Read(at, room);
  // A document's text, converted whole, is read in blocks as a file is:
  // one block of it all would cut it at the block's int size (2 GiB).
  if (ReadsDocument()) return copyOut(documentText_, documentAt_);
  int64_t count = 0;
  while (count < room) {
    int placed = converter_->ReadText(at + count, room - static_cast<int>(count));
    if (placed < 0) return -1;
    count += placed;
    if (placed == 0 || converter_->IsTextEnd()) break;
  }
  return count;
}

bool CFileReader::BlockHoldsNul() {
  if (blockHoldsNul_ < 0) {
    // Converted text is text whatever its bytes; a kanji code converter
    // that names no code hands the file's own bytes on.
    bool asItIs = !converter_ || (converter_->Kind() == CTextConverter::kKanjiCodes && converter_->CodeLabel().empty());
    size_t held = static_cast<size_t>(block_.valid + heldBack_);
    blockHoldsNul_ = asItIs && std::memchr(block_.bytes, 0, held) != nullptr;
  }
  return blockHoldsNul_ != 0;
}

// A later block starts with the last kOverlap bytes of the one before (all
// of a shorter block) and the bytes it held back, moved to the front of the
// buffer rather than read again; the rest of the buffer is read on from
// where the file or the converter's stream stands.
int CFileReader::ReadLaterBlock() {
  if (sourceEnded_) return 0;
  if (lineNumbering) CarryLineCount();
  int from = block_.valid - std::min(block_.valid, CGrepBlock::kOverlap);
  int kept = block_.valid + heldBack_ - from;
  std::memmove(readBuffer_.data(), readBuffer_.data() + from, static_cast<size_t>(kept));
  block_.scanStart = block_.valid - from;
  block_.offset += from;
  return ReadBlock(kept);
}

// Carries the line count over the block's end. When the block ends inside a
// line, the text start stays with that line (its start, or the start a hit
// fixed), so a hit in the next block can still show it.
void CFileReader::CarryLineCount() {
  int from = static_cast<int>(std::max<int64_t>(block_.scanStart, CountedTo() - block_.offset));
  CLineWalk walk = WalkLines(block_.bytes, from, block_.valid, currentLine_, options_.crIsNewLine);
  // Past a line break; the LF of a CR LF pair whose CR was counted before
  // adds no line but still starts the text after it.
  if (walk.lineStart != from) {
    textStart_ = block_.offset + walk.lineStart;
    textFixed_ = false;
  }
  currentLine_ = lineAtScanStart_ = walk.line;
}

int64_t CFileReader::HitTextStart(int64_t lineStart, int hit) const {
  int64_t hitOffset = block_.offset + hit;
  if (hitOffset - lineStart <= CDiveOptions::kLineTextMax) return lineStart;
  int start = hit < 6 ? 1 : hit - 6;
  // Never start in the middle of a double-byte character: walk characters
  // from the earliest byte of the line that this block holds.
  int pos = static_cast<int>(std::max<int64_t>(lineStart - block_.offset, 0));
  while (pos < start) {
    int next = pos + (platform::IsSjisLead(block_.bytes[pos]) ? 2 : 1);
    if (next > start) return block_.offset + pos;
    pos = next;
  }
  return block_.offset + start;
}

CLineLocation CFileReader::LocateLine(int64_t offset) {
  int hit = static_cast<int>(offset - block_.offset);
  // Lines are counted once: from the last hit of the current line (or its
  // text start) when that lies in this block, else from the scan start.
  int64_t counted = CountedTo();
  bool resumeAtText = offset >= counted && counted > block_.offset + block_.scanStart;
  int resume = resumeAtText ? static_cast<int>(counted - block_.offset) : block_.scanStart;
  int resumeLine = resumeAtText ? currentLine_ : lineAtScanStart_;
  CLineWalk walk = WalkLines(block_.bytes, resume, hit, resumeLine, options_.crIsNewLine);

  bool sameLine = walk.line == currentLine_;
  if (!(sameLine && textFixed_ && textStart_ >= block_.offset)) {
    // The first hit of its line: the walk found the line's start (after a
    // break it passed), or the line is the one the block began in, whose
    // start is kept.
    int64_t lineStart = walk.lineStart != resume || !sameLine ? block_.offset + walk.lineStart : textStart_;
    textStart_ = HitTextStart(lineStart, hit);
    textFixed_ = true;
    currentLine_ = walk.line;
  }
  countedTo_ = offset;
  CLineLocation where;
  where.line = walk.line;
  if (textCapture) {
    int start = static_cast<int>(textStart_ - block_.offset);
    where.text = block_.bytes + start;
    where.textOffset = textStart_;
    where.available = block_.valid + heldBack_ + 1 - start;
  }
  return where;
}
