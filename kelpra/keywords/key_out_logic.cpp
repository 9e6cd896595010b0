/*
 * Compiles a keyword expression into tokens and blocks that share one index, then steers the
 * search for its pieces through each file. CompileExpression must succeed first; ResetForFile then
 * makes the keywords unknown again for a new file. For each piece the matcher calls Report, which
 * moves walk_ leftwards through pieces and keywords and evaluates the expression with the states
 * known so far. PassKeyword and Restart move the same walk without recording a result, and Finish
 * settles what is still unknown at the end. NextPiece uses walk_ too, so layout and matching
 * cannot be interleaved.
 */
#include "kelpra/keywords/key_out_logic.h"

#include <algorithm>

#include "kelpra/common/messages.h"
#include "kelpra/keywords/macro_exception.h"
#include "kelpra/keywords/meta_string_array.h"

int CKeyOutLogic::CompileExpression(const CDString& text, const CMetaChars& metaChars,
                                    const CMetaStringArray* registered) {
  Clear();
  CDString expanded = text;
  if (registered != nullptr) {
    try {
      expanded = registered->Expand(text, metaChars);
    } catch (const CMacroException&) {
      return msg::kKeywordUnexpandable;
    }
  }
  expanded_ = expanded;
  size_t at = 0;
  for (const CDString& part : expanded.SplitBlanks()) {
    // Searching on from the end of the previous part gives a repeated word its own position: in "a
    // a" the parts start at 0 and 2.
    at = expanded.view().find(part.view(), at);
    if (!Tokenize(1, part.view(), metaChars, at)) return msg::kKeywordSyntaxError;
    at += part.size();
  }
  RebuildFlags();
  int value = Evaluate();
  ResetForFile();
  switch (value) {
    case tri::kFalse:
      return msg::kKeywordNeverHits;
    case tri::kTrue:
      return msg::kKeywordAlwaysHits;
    case tri::kUnknown:
      return 0;
    default:
      return msg::kKeywordSyntaxError;
  }
}

// A keyword is usable when its pieces and blocks are well formed: with every
// piece unknown it evaluates to unknown.
bool CKeyOutLogic::AddOperand(const CDString& text, const CMetaChars& metaChars) {
  auto keyword = std::make_unique<CKeyInLogic>();
  if (!keyword->Build(text.view(), metaChars) || keyword->Evaluate() != tri::kUnknown) return false;
  keyword->StartAttempt();
  // Block and token go in as a pair, since one index is used for both lists.
  blocks_.push_back(CKeyBlock::Keyword(std::move(keyword)));
  tokens_.push_back(kUnknownOperand);
  return true;
}

int CKeyOutLogic::ParseExpression() {
  CDepthGuard guard(*this);
  if (guard.TooDeep()) return guard.Refuse();
  int value = ParsePrimary();
  while (!Stopped()) {
    char c = Peek();
    if (c != kAnd && c != kOr && c != kExclusiveOr) break;
    Advance();
    // The right side is parsed even when value is already decided, because its tokens must be
    // consumed. With equal precedence a | b & c is (a | b) & c: for 1, 0, 0 that gives 0, not 1.
    int next = ParsePrimary();
    value = c == kAnd ? tri::And(value, next) : c == kOr ? tri::Or(value, next) : ApplyExclusive(value, next);
  }
  return value;
}

int CKeyOutLogic::ParsePrimary() {
  CDepthGuard guard(*this);
  if (guard.TooDeep()) return guard.Refuse();
  char c = Peek();
  if (c == kOpen) {
    Advance();
    int value = ParseExpression();
    if (Stopped()) return value;
    if (Peek() != kClose) return SyntaxError(CSyntaxFault::kCloseExpected);
    Advance();
    return value;
  }
  if (c == kNot) {
    Advance();
    return tri::Not(ParsePrimary());
  }
  if (IsOperand(c)) {
    Advance();
    return c - '0';
  }
  return SyntaxError();
}

int CKeyOutLogic::ApplyExclusive(int a, int b) { return tri::Xor(a, b); }

size_t CKeyOutLogic::FaultCharacter() const {
  // tokenStarts_ holds byte positions, which the loop turns into characters: byte 4 behind two
  // double-byte characters is character 3.
  size_t byte = fault_.token < tokenStarts_.size() ? tokenStarts_[fault_.token] : expanded_.size();
  size_t characters = 0;
  for (size_t pos = 0; pos < byte && pos < expanded_.size(); pos = expanded_.NextChar(pos)) ++characters;
  return characters + 1;
}

int CKeyOutLogic::KeywordCount() const {
  return static_cast<int>(std::count_if(tokens_.begin(), tokens_.end(), IsOperand));
}

int CKeyOutLogic::PieceCount() const {
  int count = 0;
  for (const CKeyBlock& block : blocks_) {
    if (block.kind == CKeyBlock::kKeyword) count += block.keyword->PieceCount();
  }
  return count;
}

// Moves the walk back to its start as a side effect, so it must not be called in the middle of a
// file.
const CGrepPattern* CKeyOutLogic::SinglePiece() {
  if (PieceCount() != 1) return nullptr;
  FirstPiece();
  return &CurrentPiece();
}

int CKeyOutLogic::FirstKeywordIndex() const {
  for (int i = 0; i < TokenCount(); ++i) {
    if (IsOperand(tokens_[i])) return i;
  }
  return -1;
}

void CKeyOutLogic::FirstPiece() {
  walk_ = LastOperand();
  if (walk_ >= 0) CurrentKeyword().StartAttempt();
}

bool CKeyOutLogic::StepToPreviousKeyword() {
  int previous = OperandLeftOf(walk_);
  if (previous < 0) return false;
  walk_ = previous;
  CurrentKeyword().StartAttempt();
  return true;
}

int CKeyOutLogic::NextPiece(int& length) {
  if (CurrentKeyword().StepLeftForLayout(length)) return 0;
  lengths_[walk_] = length;  // the keyword's shortest match
  length = 0;
  if (StepToPreviousKeyword()) return 1;
  // Past the last token, so there is no current piece until FirstPiece is called again.
  walk_ = TokenCount();
  return 2;
}

int CKeyOutLogic::ShortestKeyword() const {
  int shortest = 0;
  for (int i = 0; i < TokenCount(); ++i) {
    int length = lengths_[i];
    if (IsOperand(tokens_[i]) && length >= 1 && length <= kLongestKeyword && (shortest == 0 || length < shortest)) {
      shortest = length;
    }
  }
  return shortest;
}

void CKeyOutLogic::ResetForFile() {
  for (CKeyBlock& block : blocks_) {
    if (block.kind == CKeyBlock::kKeyword) block.keyword->StartAttempt();
  }
  ResetStates();
  tentative_.assign(tokens_.size(), kUnknownOperand);
  FirstPiece();
}

// Each keyword's level-2 state is reset when the walk reaches it, so only
// the last keyword needs it here.
void CKeyOutLogic::Restart() { FirstPiece(); }

int CKeyOutLogic::PassKeyword() { return StepToPreviousKeyword() ? kPreviousKeyword : kRestartWalk; }

bool CKeyOutLogic::CanHoldWithoutPieces(int keywordIndex) { return Keyword(keywordIndex).HoldsWithNothingFound(); }

// While the keyword is undecided and has pieces left, the caller gets kPreviousPiece and verdict
// stays unset. A keyword that fails here is not marked as not found, since it may still match
// elsewhere; only a hit changes tokens_. A false verdict thus comes from a hit, as in a & !b once
// b is found.
int CKeyOutLogic::Report(int kind, int& length, int& keywordState, int& verdict) {
  CKeyInLogic& keyword = CurrentKeyword();
  for (;;) {
    keyword.Record(kind == kMatched, length);
    keywordState = keyword.Evaluate();
    int required = 0;
    if (keywordState != tri::kUnknown || !keyword.StepLeft(required)) break;
    length = required;
    // Every piece left of a match that ran into the block's start counts
    // as not found.
    if (kind != kRanIntoStart) return kPreviousPiece;
  }
  if (keywordState == tri::kTrue) {
    // A keyword with an excluded part holds only tentatively at first: the
    // excluded text may follow right behind.
    if (keyword.HasExcept() && tentative_[walk_] != kFound) {
      // tokens_ stays unknown, so the verdict does not count this hit yet; a second hit or Finish
      // confirms it, and WithdrawTentative cancels it.
      tentative_[walk_] = kFound;
    } else {
      tokens_[walk_] = kFound;
      lengths_[walk_] = length;
    }
  }
  length = 0;
  verdict = Evaluate();
  if (verdict == tri::kFalse) return kVerdictFalse;
  return StepToPreviousKeyword() ? kPreviousKeyword : kRestartWalk;
}

int CKeyOutLogic::WithdrawTentative(int keywordIndex) {
  if (tentative_[keywordIndex] != kFound) return 0;
  tentative_[keywordIndex] = kUnknownOperand;
  return 1;
}

void CKeyOutLogic::Finish() {
  for (int i = 0; i < TokenCount(); ++i) {
    if (tokens_[i] == kUnknownOperand) tokens_[i] = tentative_[i] == kFound ? kFound : '0';
  }
  cached_ = tri::kUnknown;
}
