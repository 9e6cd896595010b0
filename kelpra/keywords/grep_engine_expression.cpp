// Expression mode of the matcher: the evaluator's piece walk decides which
// piece is compared next, hits are provisional until the file's verdict.
#include <algorithm>
#include <utility>
#include <vector>

#include "kelpra/keywords/character_search.h"
#include "kelpra/keywords/grep_engine.h"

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
  logic_.FirstPiece();
  int length = 0;  // the current piece's offset
  int step = 0;
  do {
    CGrepPattern& piece = logic_.CurrentPiece();
    // Trailing wildcards are stripped from every keyword, not only the last:
    // a keyword ending in one would have no byte that stops the scan.
    bool stripTrailing = logic_.CurrentPieceIsLastOfKeyword();
    bool stripLeading = logic_.CurrentKeywordIndex() == logic_.FirstKeywordIndex() && logic_.CurrentPieceIsFirstOfKeyword();
    if (!Compile(piece, stripLeading, stripTrailing)) return 0;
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
  for (;;) {
    if (reader_.CheckCancel()) return Stop();
    int valid = reader_.ReadNext();
    if (valid == 0) break;
    if (valid < 0) return Stop();
    BlockEnd end = ScanBlockExpression();
    if (end == BlockEnd::kStopDive) return 0;
    if (end == BlockEnd::kFileSettled) return 1;
  }
  logic_.Finish();
  return reader_.SettleFile(logic_.Evaluate() == tri::kTrue ? 1 : 0) ? 1 : 0;
}

CGrepEngin_SIMPLE::BlockEnd CGrepEngin_SIMPLE::ScanBlockExpression() {
  const CGrepBlock& block = reader_.Block();
  const unsigned char* text = block.bytes;
  const ptrdiff_t valid = block.valid;
  const uint8_t* skip = skip_.data();
  const CCompareOptions compareOptions = CompareOptions();
  ptrdiff_t next = block.scanStart;
  // The byte right behind the latest provisional hit: an excluded part found
  // there withdraws that hit.
  ptrdiff_t withdrawAt = -1;
  for (;;) {
    for (uint8_t d; next < valid && (d = skip[text[next]]) != 0;) next += d;
    if (next >= valid) return BlockEnd::kNextBlock;
    // Every keyword is tried in turn with its right end here.
    const ptrdiff_t end = next;
    int length = 0;  // bytes of the current keyword matched, from end leftwards
    for (;;) {
      CUnitComparer comparer(logic_.CurrentPiece(), compareOptions, ignorables_);
      CUnitComparer::CState state = comparer.Start();
      state.matched = length;
      ptrdiff_t at = end - length;
      auto result = at < 0 ? CUnitComparer::Result::kRanIntoStart : comparer.Compare(text, at, state);
      if (result == CUnitComparer::Result::kMatched) {
        if (reader_.CheckCancel()) return Stop(), BlockEnd::kStopDive;
        if (wholeWord_ && !PieceBounded(block, at, state.matched - length, logic_.CurrentPieceIsFirstOfKeyword(),
                                        length == 0)) {
          // The match's first byte counts as a mismatch with the rest matched.
          result = CUnitComparer::Result::kMismatch;
          state.matched -= 1;
        }
      }
      const int k = state.matched;
      const int kind = result == CUnitComparer::Result::kMatched    ? CKeyOutLogic::kMatched
                       : result == CUnitComparer::Result::kMismatch ? CKeyOutLogic::kFailed
                                                                    : CKeyOutLogic::kRanIntoStart;
      const int noted = logic_.CurrentKeywordIndex();
      int returned = k, keywordState = 0, verdict = 0;
      int code = logic_.Report(kind, returned, keywordState, verdict);
      if (code == CKeyOutLogic::kVerdictFalse) {
        reader_.SettleFile(0);
        return BlockEnd::kFileSettled;
      }
      if (keywordState == tri::kTrue) {
        ptrdiff_t first = end - k + 1;
        if (!reader_.AddHit(block.offset + first, k, text + first, 2)) return BlockEnd::kStopDive;
        withdrawAt = end + 1;
      }
      if (code == CKeyOutLogic::kPreviousPiece) {
        length = returned;
        withdrawAt = -1;
        continue;
      }
      // The excluded part right behind a tentative hit takes the hit back.
      if (kind == CKeyOutLogic::kMatched && keywordState == tri::kFalse && at == withdrawAt &&
          logic_.WithdrawTentative(noted)) {
        reader_.WithdrawLastProvisionalHit();
        withdrawAt = -1;
      }
      if (code == CKeyOutLogic::kPreviousKeyword) {
        length = 0;
        continue;
      }
      logic_.Restart();
      bool plainMismatch = kind == CKeyOutLogic::kFailed && keywordState != tri::kTrue;
      next = plainMismatch ? at + std::max<ptrdiff_t>(skip[text[at]], k + 1) : end + 1;
      break;
    }
  }
}

bool CGrepEngin_SIMPLE::PieceBounded(const CGrepBlock& block, ptrdiff_t first, int length, bool left,
                                     bool right) const {
  if (left && !LeftBounded(block, first)) return false;
  // Behind a full block the file goes on, so the side is no boundary there.
  return !right || RightBounds(block, first + length) == Bounds::kBounded;
}
