// Level 2: one keyword, its pieces joined by string blocks: "[" "]" group,
// a block of one piece is optional, "|" gives alternatives and "^" excludes.
// Besides evaluating, it walks its pieces right to left for the matcher.
#pragma once

#include "kelpra/keywords/key_logic.h"

class CKeyInLogic : public CKeyLogic {
 public:
  // Tokenizes one keyword's text; false when a piece cannot be made.
  bool Build(std::string_view text, const CMetaChars& metaChars);

  int PieceCount() const;
  CGrepPattern& Piece(int index) { return *blocks_[index].piece; }
  int CurrentIndex() const { return walk_; }
  CGrepPattern& CurrentPiece() { return Piece(walk_); }
  bool AtFirstPiece() const { return OperandLeftOf(walk_) < 0; }
  bool AtLastPiece() const { return walk_ == LastOperand(); }
  bool HasExcept() const;
  // Whether the keyword holds when none of its pieces is found.
  bool HoldsWithNothingFound();

  // Operand states back to unknown, the walk on the last piece.
  void StartAttempt();

  // Matching: records the current piece as found with the bytes matched
  // from the keyword's right end through it, or as not found.
  void Record(bool found, int length);
  // Moves to the piece to search next; false when there is none. A found
  // alternative passes over the rest of its block. required: bytes from the
  // keyword's right end at which the new piece must end.
  bool StepLeft(int& required);

  // Layout of the skip table: stores the running length of the current
  // piece, moves one piece left and gives the new piece its offset; false
  // when the current piece was the first.
  bool StepLeftForLayout(int& length);

 protected:
  int ParseExpression() override;
  int ParsePrimary() override;
  int ApplyExclusive(int a, int b) override;
  bool AddOperand(const CDString& text, const CMetaChars& metaChars) override;

 private:
  static constexpr char kOpenBlock = '[';
  static constexpr char kCloseBlock = ']';
  static constexpr char kAlternative = '|';
  static constexpr char kExcept = '^';

  int ExceptAlone(int b);
  // The '[' of the block around index, or -1; the ']' of it, or the count.
  int OpenOfBlockAround(int index) const;
  int CloseOfBlockAround(int index) const;
  // The least bytes that the tokens right of index occupy.
  int OffsetRightOf(int index) const;
};
