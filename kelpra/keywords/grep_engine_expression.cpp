// Expression mode of the matcher: the evaluator's piece walk decides which
// piece is compared next, hits are provisional until the file's verdict.
#include <algorithm>
#include <bitset>
#include <utility>
#include <vector>

#include "kelpra/keywords/character_search.h"
#include "kelpra/keywords/grep_engine.h"

namespace {
// The bytes on which the piece's last unit can end: those of its forms (the
// second byte of a two-byte form), every byte for a wildcard.
void AddEndBytes(const CGrepPattern& piece, std::bitset<256>& ends) {
  int last = piece.unitCount - 1;
  if (last < 0 || piece.IsWildcard(last)) {
    ends.set();
    return;
  }
  if (piece.IsLineBreak(last)) ends.set('\n');
  for (int row = 0; row < piece.rowCount; ++row) {
    uint16_t form = piece.Form(row, last);
    if (form != 0) ends.set(IsTwoByteForm(form) ? SecondByteOf(form) : form);
  }
}
}  // namespace

const CGrepPattern* CGrepEngin_SIMPLE::PlainShortcut() {
  const CGrepPattern* piece = logic_.SinglePiece();
  if (piece == nullptr) return nullptr;
  const CMetaChars& meta = request_.metaChars;
  for (const CDString* symbol : {&meta.Escape(), &meta.AnyOneChar(), &meta.AnyString()}) {
    if (HoldsAnyCharacterOf(piece->text, *symbol)) return nullptr;
  }
  // NOT needs the evaluator, whatever the case of its letters.
  if (HoldsAnyCharacterOf(request_.keyword.Lower(), meta.Not().Lower())) return nullptr;
  return piece;
}

int CGrepEngin_SIMPLE::PrepareExpression() {
  // Walk the pieces right to left, compiling each and laying out how many
  // bytes the pieces to its right occupy at least.
  std::vector<std::pair<const CGrepPattern*, int>> laidOut;
  std::bitset<256> skippable;
  for (int b = 0; b < 256; ++b) skippable[b] = ignorables_.MayBeSkipped(static_cast<unsigned char>(b));
  keywordEnds_.assign(logic_.TokenCount(), skippable);
  logic_.FirstPiece();
  int length = 0;  // the current piece's offset
  int step = 0;
  do {
    CGrepPattern& piece = logic_.CurrentPiece();
    // Trailing wildcards are stripped from every keyword, not only the last:
    // a keyword ending in one would have no byte that stops the scan.
    bool stripTrailing = logic_.CurrentPieceIsLastOfKeyword();
    // A keyword that holds with no piece found may hold anywhere.
    if (stripTrailing && logic_.CanHoldWithoutPieces(logic_.CurrentKeywordIndex())) {
      keywordEnds_[logic_.CurrentKeywordIndex()].set();
    }
    bool stripLeading = logic_.CurrentKeywordIndex() == logic_.FirstKeywordIndex() && logic_.CurrentPieceIsFirstOfKeyword();
    if (!Compile(piece, stripLeading, stripTrailing)) return 0;
    AddEndBytes(piece, keywordEnds_[logic_.CurrentKeywordIndex()]);
    laidOut.emplace_back(&piece, length);
    length += piece.tailLength;
    step = logic_.NextPiece(length);
  } while (step != 2);

  auto shortest = static_cast<uint8_t>(std::min(logic_.ShortestKeyword(), 255));
  skip_.fill(shortest);
  for (const auto& [piece, offset] : laidOut) LowerForPattern(*piece, offset, skip_);
  skip_[0] = shortest;
  logic_.ResetForFile();
  return 1;
}

int CGrepEngin_SIMPLE::SearchFileExpression() {
  logic_.ResetForFile();
  if (!reader_.BeginFileEntry(2)) return 0;
  blockStartsInsideCharacter_ = false;
  for (;;) {
    if (reader_.CheckCancel()) return Stop();
    int valid = reader_.ReadNext();
    if (valid == 0) break;
    if (valid < 0) return Stop();
    BlockEnd end = ScanBlockExpression();
    if (end == BlockEnd::kStopDive) return 0;
    if (end == BlockEnd::kFileSettled) return 1;
    NoteNextBlockStart(reader_.Block());
  }
  logic_.Finish();
  return reader_.SettleFile(logic_.Evaluate() == tri::kTrue ? 1 : 0) ? 1 : 0;
}

CGrepEngin_SIMPLE::BlockEnd CGrepEngin_SIMPLE::ScanBlockExpression() {
  const CGrepBlock& block = reader_.Block();
  const ptrdiff_t start = block.scanStart, end = block.valid;
  withdrawAt_ = -1;
  if (stops_.Vectored() || end - start < kSplitMinimum) return ScanStretchExpression(block, start, end).end;

  // Several skip scans, each over its own stretch, step in turn: their
  // look-ups do not wait for each other. The evaluator takes the stops in
  // text order: those of later stretches are held until the stretches
  // before them are done. A held stop that processing has already passed
  // lies where no keyword can end and is dropped.
  const unsigned char* text = block.bytes;
  const uint8_t* skip = skip_.data();
  std::array<ptrdiff_t, kScans> at, limit;
  for (int k = 0; k < kScans; ++k) {
    at[k] = start + (end - start) * k / kScans;
    limit[k] = start + (end - start) * (k + 1) / kScans;
  }
  std::array<size_t, kScans> held{};
  ptrdiff_t done = start;  // alignment ends before it are settled
  for (bool running = true; running;) {
    std::array<uint8_t, kScans> d;
    bool allSkip = true;
    for (int k = 0; k < kScans; ++k) {
      d[k] = skip[text[at[k]]];
      allSkip = allSkip && d[k] != 0;
    }
    if (allSkip) {
      for (int k = 0; k < kScans; ++k) at[k] += d[k];
    } else {
      for (int k = 0; k < kScans; ++k) {
        if (d[k] != 0) continue;
        if (k > 0) {
          heldStops_[k][held[k]++] = at[k]++;
          continue;
        }
        CStopOutcome outcome = ProcessStop(block, at[0]);
        if (outcome.end != BlockEnd::kNextBlock) return outcome.end;
        at[0] = done = outcome.next;
      }
    }
    for (int k = 0; k < kScans; ++k) running = running && at[k] < limit[k] && held[k] < kHeldStops;
  }
  for (int k = 0; k < kScans; ++k) {
    for (size_t h = 0; h < held[k]; ++h) {
      if (heldStops_[k][h] < done) continue;
      CStopOutcome outcome = ProcessStop(block, heldStops_[k][h]);
      if (outcome.end != BlockEnd::kNextBlock) return outcome.end;
      done = outcome.next;
    }
    CStopOutcome outcome = ScanStretchExpression(block, std::max(at[k], done), limit[k]);
    if (outcome.end != BlockEnd::kNextBlock) return outcome.end;
    done = outcome.next;
  }
  return BlockEnd::kNextBlock;
}

CGrepEngin_SIMPLE::CStopOutcome CGrepEngin_SIMPLE::ScanStretchExpression(const CGrepBlock& block, ptrdiff_t i,
                                                                         ptrdiff_t limit) {
  for (;;) {
    i = stops_.Next(block.bytes, i, limit);
    if (i >= limit) return {BlockEnd::kNextBlock, i};
    CStopOutcome outcome = ProcessStop(block, i);
    if (outcome.end != BlockEnd::kNextBlock) return outcome;
    i = outcome.next;
  }
}

// Every keyword is tried in turn with its right end here.
CGrepEngin_SIMPLE::CStopOutcome CGrepEngin_SIMPLE::ProcessStop(const CGrepBlock& block, const ptrdiff_t end) {
  const unsigned char* text = block.bytes;
  int length = 0;  // bytes of the current keyword matched, from end leftwards
  for (;;) {
    if (length == 0 && !keywordEnds_[logic_.CurrentKeywordIndex()].test(text[end])) {
      // No piece of this keyword can end here: it fails without a look.
      if (logic_.PassKeyword() == CKeyOutLogic::kPreviousKeyword) continue;
      logic_.Restart();
      return {BlockEnd::kNextBlock, end + 1};
    }
    CUnitComparer comparer(logic_.CurrentPiece(), CompareOptions(), ignorables_);
    CUnitComparer::CState state = comparer.Start();
    state.matched = length;
    ptrdiff_t at = end - length;
    auto result = at < 0 ? CUnitComparer::Result::kRanIntoStart : comparer.Compare(text, at, state);
    if (result == CUnitComparer::Result::kMatched) {
      if (reader_.CheckCancel()) {
        Stop();
        return {BlockEnd::kStopDive, end};
      }
      if (wholeWord_ && !PieceBounded(block, at, state.matched - length, logic_.CurrentPieceIsFirstOfKeyword(),
                                      length == 0)) {
        // The match's first byte counts as a mismatch with the rest matched.
        result = CUnitComparer::Result::kMismatch;
        state.matched -= 1;
      }
    }
    const int k = state.matched;
    // Before a file's first block there is nothing: a piece that runs into
    // its start simply fails, and the pieces left of it are still tried.
    const bool beforeFile = result == CUnitComparer::Result::kRanIntoStart && block.scanStart == 0;
    const int kind = result == CUnitComparer::Result::kMatched                 ? CKeyOutLogic::kMatched
                     : result == CUnitComparer::Result::kMismatch || beforeFile ? CKeyOutLogic::kFailed
                                                                                : CKeyOutLogic::kRanIntoStart;
    const int noted = logic_.CurrentKeywordIndex();
    int returned = k, keywordState = 0, verdict = 0;
    int code = logic_.Report(kind, returned, keywordState, verdict);
    if (code == CKeyOutLogic::kVerdictFalse) {
      reader_.SettleFile(0);
      return {BlockEnd::kFileSettled, end};
    }
    if (keywordState == tri::kTrue) {
      ptrdiff_t first = end - k + 1;
      if (!reader_.AddHit(block.offset + first, k, text + first, 2)) return {BlockEnd::kStopDive, end};
      withdrawAt_ = end + 1;
      withdrawKeyword_ = noted;
    }
    if (code == CKeyOutLogic::kPreviousPiece) {
      length = returned;
      continue;
    }
    // The excluded part right behind a tentative hit takes the hit back,
    // when that hit is the latest and the same keyword's.
    if (kind == CKeyOutLogic::kMatched && keywordState == tri::kFalse && at == withdrawAt_ &&
        noted == withdrawKeyword_ && logic_.WithdrawTentative(noted)) {
      reader_.WithdrawLastProvisionalHit();
      withdrawAt_ = -1;
    }
    if (code == CKeyOutLogic::kPreviousKeyword) {
      length = 0;
      continue;
    }
    logic_.Restart();
    bool plainMismatch = result == CUnitComparer::Result::kMismatch && keywordState != tri::kTrue;
    return {BlockEnd::kNextBlock, plainMismatch ? at + std::max<ptrdiff_t>(skip_[text[at]], k + 1) : end + 1};
  }
}

bool CGrepEngin_SIMPLE::PieceBounded(const CGrepBlock& block, ptrdiff_t first, int length, bool left,
                                     bool right) const {
  if (left && !LeftBounded(block, first)) return false;
  // Behind a full block the file goes on, so the side is no boundary there.
  return !right || RightBounds(block, first + length) == Bounds::kBounded;
}
