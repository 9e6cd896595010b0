// Level 1: the whole keyword expression, keywords joined by AND, OR,
// exclusive OR (same precedence, left to right), NOT and parentheses. It
// compiles the expression, walks the pieces for the matcher (right to left,
// last keyword first) and keeps each keyword's state per file.
#pragma once

#include "kelpra/keywords/key_in_logic.h"
#include "kelpra/keywords/key_logic.h"

class CMetaStringArray;

class CKeyOutLogic : public CKeyLogic {
 public:
  // What the matcher tells about the current piece.
  enum ReportKind { kFailed = 0, kMatched = 1, kRanIntoStart = 2 };
  // What it is to do next.
  enum ReportCode {
    kPreviousPiece = 0,    // search the new piece, ending at the returned length
    kPreviousKeyword = 1,  // the keyword is settled here; try the previous one here
    kRestartWalk = 2,      // the first keyword is settled; move on from the last
    kVerdictFalse = 3,     // the file can no longer be listed
  };

  // Expands registered keywords (when a list is given), splits at blanks,
  // tokenizes and checks. Returns 0 when the expression is usable, else the
  // message number: 613 syntax, 614 never true, 615 always true, 656 a
  // reference that is missing or expands endlessly.
  int CompileExpression(const CDString& text, const CMetaChars& metaChars, const CMetaStringArray* registered);

  // After a syntax error (613): what went wrong, and the character (from 1,
  // one past the last at the end) of the expanded expression where it did.
  const CSyntaxFault& Fault() const { return fault_; }
  size_t FaultCharacter() const;
  const CDString& Expanded() const { return expanded_; }

  int KeywordCount() const;
  int PieceCount() const;
  // The only piece of an expression of one keyword with one piece, or null.
  const CGrepPattern* SinglePiece();

  // The piece walk: the last piece of the last keyword first.
  void FirstPiece();
  CGrepPattern& CurrentPiece() { return CurrentKeyword().CurrentPiece(); }
  int CurrentKeywordIndex() const { return walk_; }
  int FirstKeywordIndex() const;
  bool CurrentPieceIsFirstOfKeyword() { return CurrentKeyword().AtFirstPiece(); }
  bool CurrentPieceIsLastOfKeyword() { return CurrentKeyword().AtLastPiece(); }

  // Skip-table layout: records length (offset + tail of the current piece),
  // moves to the next piece and sets length to its offset. Returns 2 when
  // the walk has passed the first piece.
  int NextPiece(int& length);
  // The smallest keyword length between 1 and 4094, 0 when there is none.
  int ShortestKeyword() const;

  // Matching, per file.
  void ResetForFile();
  // length: in, the bytes matched from the keyword's right end; out, where
  // the new piece must end (code 0). keywordState: 1 when the keyword holds
  // here. verdict: the file's value so far.
  int Report(int kind, int& length, int& keywordState, int& verdict);
  void Restart();
  // Leaves the current keyword as it is, as when none of its pieces can
  // end here: code 1 or 2.
  int PassKeyword();
  // Whether a keyword may hold with none of its pieces found (it has an
  // excluded part alone); such a keyword is never passed.
  bool CanHoldWithoutPieces(int keywordIndex);
  // Clears a keyword's tentative state: 1 when it had one.
  int WithdrawTentative(int keywordIndex);
  // Undecided keywords count as not found, tentative ones as found.
  void Finish();

 protected:
  int ParseExpression() override;
  int ParsePrimary() override;
  int ApplyExclusive(int a, int b) override;
  bool AddOperand(const CDString& text, const CMetaChars& metaChars) override;

 private:
  static constexpr char kAnd = '&';
  static constexpr char kOr = '|';
  static constexpr char kExclusiveOr = '%';
  static constexpr char kNot = '!';
  static constexpr char kOpen = '(';
  static constexpr char kClose = ')';
  CDString expanded_;  // the expression with registered keywords expanded
  static constexpr int kLongestKeyword = 4094;

  CKeyInLogic& Keyword(int index) { return *blocks_[index].keyword; }
  CKeyInLogic& CurrentKeyword() { return Keyword(walk_); }
  // Moves to the previous keyword's last piece: false after the first.
  bool StepToPreviousKeyword();
};
