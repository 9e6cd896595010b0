/*
 * Builds from a grep request a Xapian query that may let through texts the dive then rejects, but
 * must not leave out one it would match. A plain keyword goes straight to Piece; an expression is
 * walked by Level1 and Primary1 over its keywords, then by Level2 and Primary2 over the pieces
 * inside each, down to Piece. What cannot be narrowed becomes the "everything" value, which And
 * drops and Or passes on.
 */
#include "kelpra/index/candidate_query.h"

#include <vector>

#include "kelpra/index/index_fold.h"
#include "kelpra/index/index_terms.h"
#include "kelpra/keywords/key_in_logic.h"
#include "kelpra/keywords/key_out_logic.h"
#include "kelpra/keywords/pattern_compiler.h"

namespace kindex {
namespace {

CCandidateQuery Everything() { return {}; }
CCandidateQuery Only(Xapian::Query query) { return {false, std::move(query)}; }

// Both sides must hold, so a side that prunes nothing can be left out: the other still bounds the
// result.
CCandidateQuery And(CCandidateQuery a, CCandidateQuery b) {
  if (a.everything) return b;
  if (b.everything) return a;
  return Only(Xapian::Query(Xapian::Query::OP_AND, a.query, b.query));
}

// A text may match through the side that prunes nothing alone, so the whole then prunes nothing.
CCandidateQuery Or(CCandidateQuery a, CCandidateQuery b) {
  if (a.everything || b.everything) return Everything();
  return Only(Xapian::Query(Xapian::Query::OP_OR, a.query, b.query));
}

// A run folded to a, b, c asks for the pairs ab and bc, so "bcab" is a candidate though it lacks
// "abc". A run of one character has no pair and asks for its single term.
CCandidateQuery RunQuery(const std::vector<FoldedChar>& run) {
  if (run.empty()) return Everything();
  if (run.size() == 1) return Only(Xapian::Query(SingleTerm(run[0])));
  std::vector<Xapian::Query> pairs;
  for (size_t i = 0; i + 1 < run.size(); ++i) pairs.emplace_back(PairTerm(run[i], run[i + 1]));
  if (pairs.size() == 1) return Only(pairs[0]);
  // Every pair, wherever it stands: the dive's matcher sees whether they
  // stand together.
  return Only(Xapian::Query(Xapian::Query::OP_AND, pairs.begin(), pairs.end()));
}

int FirstByteOrNone(const CDString& symbol) { return symbol.empty() ? CCompileOptions::kNoSymbol : symbol[0]; }

class CQueryBuilder {
 public:
  explicit CQueryBuilder(const CGrepRequest& request) : request_(request) {}

  // A piece's fixed runs, split where a wildcard or a line break stands.
  CCandidateQuery Piece(const CDString& text) const {
    CCompileOptions options;
    options.expressionMode = request_.expressionMode;
    options.anyOneChar = FirstByteOrNone(request_.metaChars.AnyOneChar());
    options.anyString = FirstByteOrNone(request_.metaChars.AnyString());
    options.escape = FirstByteOrNone(request_.metaChars.Escape());
    CGrepPattern pattern(text);
    // A piece that does not compile prunes nothing, rather than yielding no candidates.
    if (!CompilePattern(pattern, options, true, true)) return Everything();
    CCandidateQuery query;
    std::string run;
    // Bytes are gathered for a whole run before folding, as a character may take several. With a
    // marked unit between "ab" and "cd", the result is ab AND cd. An empty run, from a mark at
    // either end or two in a row, gives "everything", which And drops.
    auto endRun = [&] {
      query = And(std::move(query), RunQuery(FoldText(run)));
      run.clear();
    };
    for (int u = 0; u < pattern.unitCount; ++u) {
      if (pattern.marks[u] != 0) {
        endRun();
      } else {
        run.push_back(static_cast<char>(pattern.Form(0, u)));
      }
    }
    // The last run has no mark after it to end it.
    endRun();
    return query;
  }

  CCandidateQuery Expression() {
    CKeyOutLogic logic;
    if (logic.CompileExpression(request_.keyword, request_.metaChars, nullptr) != 0) return Everything();
    CTokenWalk walk{logic, 0};
    return Level1(walk);
  }

 private:
  // A position in one logic's token string. Peek gives '\0' past the end, which ends the loops of
  // Level1 and Level2.
  struct CTokenWalk {
    const CKeyLogic& logic;
    int at;
    char Peek() const { return at < logic.TokenCount() ? logic.TokenString()[static_cast<size_t>(at)] : '\0'; }
  };
  static bool IsOperand(char c) { return c >= '0' && c <= '2'; }

  // Keywords joined by '&', '|' and '%' (exclusive OR: one of them), left to right.
  CCandidateQuery Level1(CTokenWalk& walk) {
    CCandidateQuery value = Primary1(walk);
    for (char c = walk.Peek(); c == '&' || c == '|' || c == '%'; c = walk.Peek()) {
      ++walk.at;
      CCandidateQuery next = Primary1(walk);
      // There is no precedence: a|b&c becomes And(Or(a, b), c).
      value = c == '&' ? And(std::move(value), std::move(next)) : Or(std::move(value), std::move(next));
    }
    return value;
  }

  CCandidateQuery Primary1(CTokenWalk& walk) {
    char c = walk.Peek();
    ++walk.at;
    if (c == '(') {
      CCandidateQuery value = Level1(walk);
      ++walk.at;  // ')'
      return value;
    }
    if (c == '!') {
      // Called only to move walk past the operand. Its query cannot be negated: a text holding all
      // the pairs of "abc" may still lack "abc" and so satisfy the NOT.
      Primary1(walk);
      return Everything();
    }
    if (!IsOperand(c)) return Everything();
    // walk.at is already past the operand, hence the - 1. The keyword has tokens of its own,
    // walked from 0.
    const CKeyInLogic& keyword = *walk.logic.Block(walk.at - 1).keyword;
    CTokenWalk inner{keyword, 0};
    return Level2(inner);
  }

  // Pieces side by side all hold; "[x]" is optional, "|" an alternative,
  // "^" an exclusion, which leaves the candidates of what it follows.
  CCandidateQuery Level2(CTokenWalk& walk) {
    CCandidateQuery value = Primary2(walk);
    for (char c = walk.Peek(); c != ']' && c != '\0'; c = walk.Peek()) {
      if (c == '[' && IsOperandAt(walk, 1) && PeekAt(walk, 2) == ']') {
        // The text can match without the bracketed piece, so its three tokens are passed and value
        // stays as it is.
        walk.at += 3;
      } else if (c == '|') {
        ++walk.at;
        // The alternative applies to all gathered so far: a, b, then |c gives Or(And(a, b), c).
        value = Or(std::move(value), Primary2(walk));
      } else if (c == '^') {
        ++walk.at;
        // Parsed only to advance; narrowing by the excluded piece would lose texts that match
        // without it.
        Primary2(walk);
      } else {
        value = And(std::move(value), Primary2(walk));
      }
    }
    return value;
  }

  CCandidateQuery Primary2(CTokenWalk& walk) {
    char c = walk.Peek();
    ++walk.at;
    if (c == '[') {
      CCandidateQuery value = Level2(walk);
      ++walk.at;  // ']'
      return value;
    }
    if (c == '|') return Primary2(walk);
    if (c == '^') {
      Primary2(walk);
      // An exclusion with nothing before it has no candidates to keep, so it prunes nothing.
      return Everything();
    }
    if (!IsOperand(c)) return Everything();
    return Piece(walk.logic.Block(walk.at - 1).piece->text);
  }

  static char PeekAt(const CTokenWalk& walk, int ahead) {
    int at = walk.at + ahead;
    return at < walk.logic.TokenCount() ? walk.logic.TokenString()[static_cast<size_t>(at)] : '\0';
  }
  static bool IsOperandAt(const CTokenWalk& walk, int ahead) { return IsOperand(PeekAt(walk, ahead)); }

  const CGrepRequest& request_;
};

}  // namespace

CCandidateQuery CandidateQuery(const CGrepRequest& request) {
  // A method of bytes finds keywords across character boundaries, and one
  // that skips other characters finds them across those: the index's
  // character pairs know neither.
  if (!request.method.IsJapanese() || !request.method.otherIgnored.empty()) return Everything();
  CQueryBuilder builder(request);
  return request.expressionMode ? builder.Expression() : builder.Piece(request.keyword);
}

}  // namespace kindex
