// The two-level token structure of a keyword expression and its three-valued
// evaluation. Level 1 (CKeyOutLogic) joins keywords with AND, OR, exclusive
// OR, NOT and parentheses; level 2 (CKeyInLogic) joins the pieces of one
// keyword with string blocks. Each level keeps one character per token:
// an operand's state ('0', '1', '2') or an operator's canonical character.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelpra/common/dstring.h"
#include "kelpra/keywords/grep_pattern.h"
#include "kelpra/keywords/metachars.h"
#include "kelpra/keywords/tri_state.h"

class CKeyInLogic;

// Why an expression failed its syntax check, and where: the token at which
// the parse could not go on (the token count when the text ran out).
struct CSyntaxFault {
  enum Kind {
    kNone,
    kOperandExpected,  // a keyword, an opening parenthesis or NOT
    kCloseExpected,    // the closing parenthesis of an open one
    kOperatorMissing,  // two operands without an operator between them
    kNothingToClose,   // a closing parenthesis without an open one
    kBadKeyword,       // a keyword whose string blocks are malformed
    kTooDeep,          // parentheses or blocks nested beyond the limit
  };
  Kind kind = kNone;
  size_t token = 0;
};

// One token: a keyword piece (level 2), a keyword (level 1) or an operator.
class CKeyBlock {
 public:
  enum Kind { kPiece = 0, kKeyword = 1, kOperator = 2 };

  CKeyBlock();
  ~CKeyBlock();
  CKeyBlock(CKeyBlock&&) noexcept;
  CKeyBlock& operator=(CKeyBlock&&) noexcept;

  static CKeyBlock Piece(const CDString& text);
  static CKeyBlock Keyword(std::unique_ptr<CKeyInLogic> keyword);

  int kind = kOperator;
  std::unique_ptr<CGrepPattern> piece;
  std::unique_ptr<CKeyInLogic> keyword;
};

class CKeyLogic {
 public:
  CKeyLogic() = default;
  CKeyLogic(const CKeyLogic&) = delete;
  CKeyLogic& operator=(const CKeyLogic&) = delete;
  virtual ~CKeyLogic();

  // The value of the token string: cached once settled (0 or 1, or -1 for
  // an error); 2 is computed afresh each time.
  int Evaluate();
  const std::string& TokenString() const { return tokens_; }
  int TokenCount() const { return static_cast<int>(tokens_.size()); }
  // The token at index: an operand's keyword or piece, or an operator. For
  // readers of a compiled expression's structure (the index's queries).
  const CKeyBlock& Block(int index) const { return blocks_[index]; }
  // Releases every token.
  void Clear();

 protected:
  static constexpr char kFound = '1';
  static constexpr char kUnknownOperand = '2';
  static bool IsOperand(char c) { return c >= '0' && c <= '2'; }
  // Deeper nesting of parentheses or blocks than this is refused as a
  // syntax error, which keeps the recursive parse bounded.
  static constexpr int kMaxDepth = 200;

  virtual int ParseExpression() = 0;
  virtual int ParsePrimary() = 0;
  // Exclusive OR at level 1, except at level 2.
  virtual int ApplyExclusive(int a, int b) = 0;
  // Adds the level's operand token for text; false when it cannot be made.
  virtual bool AddOperand(const CDString& text, const CMetaChars& metaChars) = 0;

  // Appends the tokens of one blank-free part that begins at byte `at` of
  // the expression; false when a token fails.
  bool Tokenize(int level, std::string_view part, const CMetaChars& metaChars, size_t at = 0);
  // One '2' tentative flag per token, zeroed lengths.
  void RebuildFlags();
  // Every operand back to '2', values unsettled, walk before the start.
  void ResetStates();

  // Parser helpers over the token string.
  char Peek(int ahead = 0) const {
    size_t at = cursor_ + ahead;
    return at < tokens_.size() ? tokens_[at] : '\0';
  }
  void Advance() { ++cursor_; }
  int SyntaxError(CSyntaxFault::Kind kind = CSyntaxFault::kOperandExpected) {
    if (!syntaxError_) fault_ = {kind, cursor_};
    syntaxError_ = true;
    return tri::kError;
  }
  bool Stopped() const { return syntaxError_ || earlyFalse_; }
  int EarlyFalse() {
    earlyFalse_ = true;
    return tri::kFalse;
  }
  // Counts nesting for the lifetime of a parse call.
  class CDepthGuard {
   public:
    explicit CDepthGuard(CKeyLogic& logic) : logic_(logic) { ++logic_.depth_; }
    ~CDepthGuard() { --logic_.depth_; }
    bool TooDeep() const { return logic_.depth_ > kMaxDepth; }
    int Refuse() { return logic_.SyntaxError(CSyntaxFault::kTooDeep); }

   private:
    CKeyLogic& logic_;
  };

  // The nearest operand left of index, or -1.
  int OperandLeftOf(int index) const;
  int LastOperand() const { return lastOperand_; }

  std::vector<int> lengths_;
  std::string tokens_;
  std::vector<size_t> tokenStarts_;  // each token's first byte in the expression
  CSyntaxFault fault_;
  std::string tentative_;
  int cached_ = tri::kUnknown;
  std::vector<CKeyBlock> blocks_;
  int walk_ = 0;

 private:
  int lastOperand_ = -1;
  size_t cursor_ = 0;
  bool syntaxError_ = false;
  bool earlyFalse_ = false;
  int depth_ = 0;
};
