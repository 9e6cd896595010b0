/*
 * Evaluates one keyword's pieces in three-valued logic and steers the matcher's right-to-left walk
 * over them. Layout runs first: StepLeftForLayout leaves each piece's running length in lengths_.
 * An attempt then goes StartAttempt, Record, StepLeft, while Evaluate reads the operand digits
 * that Record wrote. Record overwrites the layout's values in lengths_ with matched byte counts,
 * so layout must be finished before matching begins.
 */
#include "kelpra/keywords/key_in_logic.h"

#include <algorithm>
#include <climits>

bool CKeyInLogic::Build(std::string_view text, const CMetaChars& metaChars) {
  Clear();
  return Tokenize(2, text, metaChars);
}

bool CKeyInLogic::AddOperand(const CDString& text, const CMetaChars&) {
  blocks_.push_back(CKeyBlock::Piece(text));
  tokens_.push_back(kUnknownOperand);
  return true;
}

int CKeyInLogic::PieceCount() const {
  return static_cast<int>(std::count_if(tokens_.begin(), tokens_.end(), IsOperand));
}

bool CKeyInLogic::HasExcept() const { return tokens_.find(kExcept) != std::string::npos; }

// Pieces written next to each other must all be present; a block of one
// piece is optional; a block of more is ANDed in.
int CKeyInLogic::ParseExpression() {
  CDepthGuard guard(*this);
  if (guard.TooDeep()) return guard.Refuse();
  int value = ParsePrimary();
  while (!Stopped() && Peek() != kCloseBlock && Peek() != '\0') {
    char c = Peek();
    if (c == kOpenBlock && IsOperand(Peek(1)) && Peek(2) == kCloseBlock) {
      // The piece's state is not read, so 1[0]1 gives And(1, 1) = 1 although the middle piece is
      // missing.
      Advance(), Advance(), Advance();  // optional: the value stays
    } else if (c == kOpenBlock) {
      Advance();
      int block = ParseExpression();
      if (Peek() != kCloseBlock) return SyntaxError();
      Advance();
      value = tri::And(value, block);
    } else if (c == kAlternative) {
      Advance();
      value = tri::Or(value, ParsePrimary());
    } else if (c == kExcept) {
      Advance();
      value = ApplyExclusive(value, ParsePrimary());
    } else {
      value = tri::And(value, ParsePrimary());
    }
  }
  return value;
}

int CKeyInLogic::ParsePrimary() {
  CDepthGuard guard(*this);
  if (guard.TooDeep()) return guard.Refuse();
  char c = Peek();
  if (c == kOpenBlock) {
    Advance();
    int value = ParseExpression();
    // After an early false the cursor stands short of ']', and testing for it would record a fault
    // the text does not have.
    if (Stopped()) return value;
    if (Peek() != kCloseBlock) return SyntaxError();
    Advance();
    return value;
  }
  if (c == kAlternative) {
    Advance();
    return ParsePrimary();
  }
  if (c == kExcept) {
    Advance();
    return ExceptAlone(ParsePrimary());
  }
  if (IsOperand(c)) {
    Advance();
    return c - '0';
  }
  return SyntaxError();
}

// An excluded part that is present makes the keyword false at once.
int CKeyInLogic::ApplyExclusive(int a, int b) {
  if (b == tri::kTrue) return EarlyFalse();
  // 1^2 stays unknown until the excluded piece has been searched; 1^0 then gives 1.
  return b == tri::kFalse ? a : tri::kUnknown;
}

int CKeyInLogic::ExceptAlone(int b) { return b == tri::kTrue ? EarlyFalse() : tri::Not(b); }

// Sets every piece to '0' and evaluates: ^2 becomes ^0 and holds. The operand states are lost and
// the walk returns to the last piece, so during layout call it only while standing there.
bool CKeyInLogic::HoldsWithNothingFound() {
  for (char& c : tokens_) {
    if (IsOperand(c)) c = '0';
  }
  cached_ = tri::kUnknown;
  bool holds = Evaluate() != tri::kFalse;
  StartAttempt();
  return holds;
}

void CKeyInLogic::StartAttempt() {
  ResetStates();
  walk_ = LastOperand();
}

void CKeyInLogic::Record(bool found, int length) {
  tokens_[walk_] = found ? kFound : '0';
  if (found) lengths_[walk_] = length;
}

int CKeyInLogic::OpenOfBlockAround(int index) const {
  int depth = 0;
  for (int j = index - 1; j >= 0; --j) {
    if (tokens_[j] == kCloseBlock) {
      ++depth;
    } else if (tokens_[j] == kOpenBlock && depth-- == 0) {
      // Inner blocks cancel out through depth: in [2[2]|2] the search from the '|' passes the
      // inner pair and returns 0.
      return j;
    }
  }
  return -1;
}

int CKeyInLogic::CloseOfBlockAround(int index) const {
  int depth = 0;
  for (int j = index + 1; j < TokenCount(); ++j) {
    if (tokens_[j] == kOpenBlock) {
      ++depth;
    } else if (tokens_[j] == kCloseBlock && depth-- == 0) {
      return j;
    }
  }
  return TokenCount();
}

// In 2[2|1] with the last piece found over 3 bytes, the walk meets '|', jumps before the '[' to
// index 0 and sets required to 3. Had that piece failed, index 2 would be next with required 0. A
// found alternative outside any block ends the walk.
bool CKeyInLogic::StepLeft(int& required) {
  bool found = tokens_[walk_] == kFound;
  int j = walk_ - 1;
  while (j >= 0 && !IsOperand(tokens_[j])) {
    // One found alternative is enough: the rest of its block is passed over.
    j = found && tokens_[j] == kAlternative ? OpenOfBlockAround(j) - 1 : j - 1;
  }
  if (j < 0) return false;
  walk_ = j;
  required = 0;
  for (int k = j + 1; k < TokenCount(); ++k) {
    if (tokens_[k] == kFound) {
      required = lengths_[k];
      break;
    }
  }
  return true;
}

// Relies on the pieces to the right being laid out already. In 2[2|2] with alternatives of 5 and 3
// bytes, the first piece gets offset 3, the shorter one.
int CKeyInLogic::OffsetRightOf(int index) const {
  int j = index + 1;
  while (j < TokenCount()) {
    char c = tokens_[j];
    if (IsOperand(c)) return lengths_[j];
    if (c == kAlternative || c == kExcept) {
      j = CloseOfBlockAround(j) + 1;
    } else if (c == kOpenBlock) {
      // A block of two or more pieces holds at least its shortest piece; a
      // block of one is optional and adds nothing.
      int close = CloseOfBlockAround(j);
      int operands = 0, shortest = INT_MAX;
      for (int k = j + 1; k < close; ++k) {
        if (!IsOperand(tokens_[k])) continue;
        ++operands;
        if (lengths_[k] > 0) shortest = std::min(shortest, lengths_[k]);
      }
      if (operands >= 2 && shortest != INT_MAX) return shortest;
      j = close + 1;
    } else {
      ++j;
    }
  }
  return 0;
}

bool CKeyInLogic::StepLeftForLayout(int& length) {
  // Stored before moving, since OffsetRightOf reads it for the next piece; the caller has already
  // added this piece's tail.
  lengths_[walk_] = length;
  int previous = OperandLeftOf(walk_);
  if (previous < 0) return false;
  walk_ = previous;
  length = OffsetRightOf(previous);
  return true;
}
