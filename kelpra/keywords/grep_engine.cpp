/*
 * Searches a file block by block for the compiled keyword. Prepare has to succeed first: it
 * decodes the request, compiles the pattern and builds the skip table. An alignment is named by
 * the position of its last byte: the stop finder proposes one, Examine compares from there towards
 * the front, and Report hands a hit to the reader. What must survive from one block to the next is
 * kept in CFileState and blockStartsInsideCharacter_.
 */
#include "kelpra/keywords/grep_engine.h"

#include <algorithm>
#include <new>

#include "kelpra/keywords/character_start.h"
#include "kelpra/keywords/pattern_compiler.h"

namespace {
int FirstByteOrNone(const CDString& symbol) {
  return symbol.empty() ? CCompileOptions::kNoSymbol : symbol[0];
}
}  // namespace

void CGrepEngin_SIMPLE::DecodeRequest() {
  using Position = CSearchMethodRecord::Position;
  const CSearchMethodRecord& method = request_.method;
  japanese_ = method.IsJapanese();
  ignoreCase_ = method.Flag(Position::kIgnoreCase);
  widthFolding_ = japanese_ && method.Flag(Position::kIgnoreWidth);
  ignoreSpaces_ = method.Flag(Position::kIgnoreSpaces);
  ignoreLineBreaks_ = method.Flag(Position::kIgnoreLineBreaks);
  wholeWord_ = method.Flag(Position::kWholeWord);
  wordClasses_ = CWordClasses(japanese_);

  // Japanese text has no word gaps: a keyword that begins or ends with it
  // is searched anywhere.
  const CDString& keyword = request_.keyword;
  if (wholeWord_ && japanese_ && !keyword.empty() &&
      (wordClasses_.ClassOf(keyword[0]) == CWordClasses::kJapanese ||
       wordClasses_.ClassOf(keyword[keyword.size() - 1]) == CWordClasses::kJapanese)) {
    wholeWord_ = false;
  }
  // Built last, because IgnoreOptions reads the flags set above.
  ignorables_ = CIgnorables(IgnoreOptions());
}

CIgnoreOptions CGrepEngin_SIMPLE::IgnoreOptions() const {
  return {japanese_, ignoreSpaces_, ignoreLineBreaks_, request_.method.otherIgnored};
}

int CGrepEngin_SIMPLE::Prepare() {
  try {
    DecodeRequest();
    // Clears what an earlier Prepare left; in plain mode SearchFile takes a null pattern as
    // nothing to search for.
    singlePattern_.reset();
    expression_ = false;
    if (request_.keyword.empty()) return 0;
    if (request_.expressionMode) {
      if (logic_.CompileExpression(request_.keyword, request_.metaChars, nullptr) != 0) return 0;
      // expression_ stays false for the shortcut's piece, so Compile treats its text as a plain
      // keyword and SearchFile takes the plain path.
      if (const CGrepPattern* piece = PlainShortcut()) {
        if (!PreparePlain(piece->text)) return 0;
      } else {
        expression_ = true;
        if (!PrepareExpression()) return 0;
      }
    } else if (!PreparePlain(request_.keyword)) {
      return 0;
    }
    // The order matters: the finished table is adjusted first, and the stop finder is then made
    // from the adjusted one.
    AdjustSkipTable(IgnoreOptions(), skip_);
    stops_ = CStopFinder(skip_);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CGrepEngin_SIMPLE::PreparePlain(const CDString& keyword) {
  // Every byte of a plain keyword, spaces and symbols too, is searched as
  // written; the strip flags take effect only in expression mode.
  singlePattern_ = std::make_unique<CGrepPattern>(keyword);
  if (!Compile(*singlePattern_, true, true)) return 0;
  BuildPlainSkipTable(*singlePattern_, skip_);
  return 1;
}

// Reads the flags and ignorables_ that DecodeRequest sets, so it must not run before it. The
// options point at ignorables_ itself rather than at a copy.
int CGrepEngin_SIMPLE::Compile(CGrepPattern& pattern, bool stripLeading, bool stripTrailing) {
  CCompileOptions options;
  options.japanese = japanese_;
  options.ignoreCase = ignoreCase_;
  options.widthFolding = widthFolding_;
  options.expressionMode = expression_;
  options.anyOneChar = FirstByteOrNone(request_.metaChars.AnyOneChar());
  options.anyString = FirstByteOrNone(request_.metaChars.AnyString());
  options.escape = FirstByteOrNone(request_.metaChars.Escape());
  options.ignorables = &ignorables_;
  return CompilePattern(pattern, options, stripLeading, stripTrailing);
}

int CGrepEngin_SIMPLE::SearchFile() {
  reader_.SettleFile(0);  // provisional entries an earlier file left behind
  if (expression_) return SearchFileExpression();
  if (!singlePattern_) return 0;
  CFileState file;
  blockStartsInsideCharacter_ = false;
  for (;;) {
    if (reader_.CheckCancel()) return Stop();
    int valid = reader_.ReadNext();
    // 0 from the reader ends this file and the dive goes on; a negative value stops the dive.
    if (valid == 0) return 1;
    if (valid < 0) return Stop();
    if (ScanBlockPlain(file) == BlockEnd::kStopDive) return 0;
    NoteNextBlockStart(reader_.Block());
  }
}

void CGrepEngin_SIMPLE::NoteNextBlockStart(const CGrepBlock& block) {
  // In a block no longer than kOverlap next is 0, and IsSecondByteAt then returns the flag
  // unchanged: the next block is taken to start at the same byte.
  ptrdiff_t next = block.valid - std::min(block.valid, CGrepBlock::kOverlap);
  blockStartsInsideCharacter_ = IsSecondByteAt(block.bytes, next, blockStartsInsideCharacter_);
}

CGrepEngin_SIMPLE::BlockEnd CGrepEngin_SIMPLE::ScanBlockPlain(CFileState& file) {
  const CGrepBlock& block = reader_.Block();
  // Made anew for each block, because CompareOptions carries blockStartsInsideCharacter_, which
  // may differ from block to block.
  comparer_ = CUnitComparer(*singlePattern_, CompareOptions(), ignorables_);
  ptrdiff_t i = block.scanStart;
  // One step back from scanStart lies the previous block's last alignment end, which Report left
  // undecided. The flag is cleared at once so that the step is taken only once.
  if (file.recheckLastAlignment && i > 0) --i;
  file.recheckLastAlignment = false;
  const ptrdiff_t limit = block.valid;
  while (i < limit) {
    i = stops_.Next(block.bytes, i, limit);
    if (i >= limit) break;
    CExamined examined = Examine(block, i);
    if (examined.hit != HitKind::kNone && Report(block, examined, file) == BlockEnd::kStopDive) {
      return BlockEnd::kStopDive;
    }
    i = examined.next;
  }
  return BlockEnd::kNextBlock;
}

// Compare moves at towards the front and counts the bytes it has passed in state.matched. Each
// result sets next beyond end, so the scan always advances, and further where the skip table
// allows it.
CGrepEngin_SIMPLE::CExamined CGrepEngin_SIMPLE::Examine(const CGrepBlock& block, ptrdiff_t end) const {
  const unsigned char* text = block.bytes;
  CUnitComparer::CState state = comparer_.Start();
  ptrdiff_t at = end;
  switch (comparer_.Compare(text, at, state)) {
    case CUnitComparer::Result::kMatched: {
      Bounds bounds = wholeWord_ ? WholeWordBounds(block, at, state.matched) : Bounds::kBounded;
      // A match from 10 to 12 has at 10 and matched 3, so the next end is at least 13. No + 1 is
      // needed, as matched already counts the byte at at.
      if (bounds == Bounds::kNotBounded) {
        // The match's first byte counts as a mismatch with the rest matched.
        return {HitKind::kNone, at, state.matched, at + std::max<ptrdiff_t>(skip_[text[at]], state.matched)};
      }
      // Every alignment end is examined once, so overlapping hits all count.
      HitKind hit = bounds == Bounds::kBounded ? HitKind::kHit : HitKind::kInNextBlock;
      return {hit, at, state.matched, at + state.matched};
    }
    case CUnitComparer::Result::kMismatch:
      // From end 20 with three bytes matched, the mismatch is at 17. A skip of 2 gives 17 + max(2,
      // 4) = 21, just past end; a skip of 6 gives 23.
      return {HitKind::kNone, at, state.matched, at + std::max<ptrdiff_t>(skip_[text[at]], state.matched + 1)};
    // When the bytes from end 4 back to 0 have all matched, matched is 5, which is the next
    // alignment end.
    case CUnitComparer::Result::kRanIntoStart:
      // The overlap repeated from the previous block bounds how far a match
      // reaches back; this alignment is given up.
      return {HitKind::kNone, at, state.matched, state.matched};
  }
  return {HitKind::kNone, at, state.matched, end + 1};
}

CGrepEngin_SIMPLE::BlockEnd CGrepEngin_SIMPLE::Report(const CGrepBlock& block, const CExamined& examined,
                                                      CFileState& file) {
  if (reader_.CheckCancel()) {
    Stop();
    return BlockEnd::kStopDive;
  }
  // Nothing is listed yet: the next block compares this alignment again and decides, so the hit is
  // not counted twice.
  if (examined.hit == HitKind::kInNextBlock) {
    file.recheckLastAlignment = true;
    return BlockEnd::kNextBlock;
  }
  if (!file.listed) {
    if (!reader_.BeginFileEntry(1)) return BlockEnd::kStopDive;
    file.listed = true;
  }
  // block.offset turns the position within the block into one within the file.
  return reader_.AddHit(block.offset + examined.first, examined.length, block.bytes + examined.first, 1)
             ? BlockEnd::kNextBlock
             : BlockEnd::kStopDive;
}

CGrepEngin_SIMPLE::Bounds CGrepEngin_SIMPLE::WholeWordBounds(const CGrepBlock& block, ptrdiff_t first,
                                                             int length) const {
  // The left side is tested first, so kInNextBlock is returned only for a match whose left side
  // has passed.
  return LeftBounded(block, first) ? RightBounds(block, first + length) : Bounds::kNotBounded;
}

bool CGrepEngin_SIMPLE::LeftBounded(const CGrepBlock& block, ptrdiff_t first) const {
  // At a block's start the byte before is known only in the file's first block.
  const unsigned char* text = block.bytes;
  return first == 0 ? block.scanStart == 0 : !wordClasses_.Continue(text[first], text[first - 1]);
}

CGrepEngin_SIMPLE::Bounds CGrepEngin_SIMPLE::RightBounds(const CGrepBlock& block, ptrdiff_t after) const {
  // Behind a full block's data the file may go on: the next block, which
  // repeats this block's end, tells.
  if (after >= block.valid && block.valid == block.bufferSize - 1) return Bounds::kInNextBlock;
  // At the end of a block that is not full, after can equal valid, and the byte right behind the
  // data is read; a full block stops at bufferSize - 1, which leaves room for that byte.
  return wordClasses_.Continue(block.bytes[after], block.bytes[after - 1]) ? Bounds::kNotBounded : Bounds::kBounded;
}
