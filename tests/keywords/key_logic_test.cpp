/*
 * Checks how keyword expressions become token strings and pieces, and how the walk over those
 * pieces reaches a verdict. CompileExpression answers 0 or a message code, and the same logic
 * object is then asked for its tokens, counts or fault text. The walk tests call ResetForFile
 * after compiling and play the matcher themselves: they report a match or a failure for the
 * current piece, and the returned code tells where to go next. The walk runs backwards, from the
 * last piece of the expression to the first. Finish closes the file before Evaluate gives the
 * final verdict.
 */
#include <gtest/gtest.h>

#include <string>

#include "kelpra/common/messages.h"
#include "kelpra/keywords/key_out_logic.h"
#include "kelpra/keywords/meta_string_array.h"
#include "kelpra/keywords/syntax_fault.h"
#include "platform/codepage.h"
#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::Sjis;

// Turns the UTF-8 literal into double-byte text before compiling, so the tests can be written
// readably while the compiler sees lead and trail bytes. With registered left null, [[ and ]] are
// read as nested block symbols and not as a reference.
int Compile(CKeyOutLogic& logic, const std::string& utf8, const CMetaChars& meta = CMetaChars(),
            const CMetaStringArray* registered = nullptr) {
  return logic.CompileExpression(CDString(Sjis(utf8)), meta, registered);
}

TEST(CompileExpression, OperatorsWithOrWithoutBlanksGiveTheSameTokens) {
  CKeyOutLogic spaced, joined;
  EXPECT_EQ(Compile(spaced, "A && B"), 0);
  EXPECT_EQ(Compile(joined, "A&&B"), 0);
  EXPECT_EQ(spaced.TokenString(), "2&2");
  EXPECT_EQ(joined.TokenString(), spaced.TokenString());
}

// A keyword gives one 2 however many pieces it has, so M[J]K is a single 2. Parentheses and
// repeated negations are kept, not reduced, and a tab or a full-width blank separates like a plain
// blank.
TEST(CompileExpression, TokensOfEveryOperator) {
  struct Case {
    const char* expression;
    const char* tokens;
  } cases[] = {
      {"A || B", "2|2"},           {"A % B", "2%2"},
      {"! A", "!2"},               {"A && (B || C)", "2&(2|2)"},
      {"A　&&　B", "2&2"},         {"A\t||\tB", "2|2"},
      {"M[J]K", "2"},              {"[[x]]", "2"},  // no registered list: block symbols
      {"(((A)))", "(((2)))"},      {"!!A", "!!2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    CKeyOutLogic logic;
    EXPECT_EQ(Compile(logic, c.expression), 0);
    EXPECT_EQ(logic.TokenString(), c.tokens);
  }
}

// Faults of quite different kinds share one message code. An escaped symbol is text, so A \&& B is
// two keywords with no operator between them, and an empty block or empty alternative is refused
// just like an unclosed one.
TEST(CompileExpression, SyntaxErrors) {
  for (const char* expression : {"A B", "(A", "A &&", "[AB", "A[]B", "A \\&& B", "", "   ", "()", "!", "A)", "&& A",
                                 "A[J", "A]J", "[|]", "A[^]"}) {
    SCOPED_TRACE(expression);
    CKeyOutLogic logic;
    EXPECT_EQ(Compile(logic, expression), msg::kKeywordSyntaxError);
  }
}

// Positions start at 1 and count characters, not bytes: in 開発 者 the last character is number 4
// although it begins at byte 6. A block fault points to the start of its keyword, not to the
// bracket, so (A) 検索[]B gives 5 while the [ is character 7.
TEST(CompileExpression, SyntaxErrorsSayWhatWasExpectedAndWhere) {
  struct Case {
    const char* expression;
    const char* why;
  } cases[] = {
      {"開発 者", "an operator (&&, || or %) is missing before character 4 in 開発 者"},
      {"A B", "an operator (&&, || or %) is missing before character 3 in A B"},
      {"A (B)", "an operator (&&, || or %) is missing before character 3 in A (B)"},
      {"(A", "a closing ) was expected at the end in (A"},
      {"A || (B && C", "a closing ) was expected at the end in A || (B && C"},
      {"A &&", "a keyword, ( or ! was expected at the end in A &&"},
      {"A && )", "a keyword, ( or ! was expected at character 6 in A && )"},
      {"&& A", "a keyword, ( or ! was expected at character 1 in && A"},
      {"", "a keyword, ( or ! was expected at the end in "},
      {"A)", ") at character 2 closes no ( in A)"},
      {"A && [AB", "the string blocks ([ ]) of the keyword at character 6 are not well formed in A && [AB"},
      {"(A) 検索[]B", "the string blocks ([ ]) of the keyword at character 5 are not well formed in (A) 検索[]B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    CKeyOutLogic logic;
    EXPECT_EQ(Compile(logic, c.expression), msg::kKeywordSyntaxError);
    // The logic object keeps the fault of its last compile, and the symbols passed here supply the
    // operator names in the text.
    EXPECT_EQ(SyntaxFaultText(logic, CMetaChars()), c.why);
  }
  CKeyOutLogic words;
  CMetaChars wordStyle;
  wordStyle.SetWordStyle();
  EXPECT_EQ(Compile(words, "A B", wordStyle), msg::kKeywordSyntaxError);
  // The operators are named as the user has to type them, so the same fault reads differently once
  // the word symbols are in force.
  EXPECT_EQ(SyntaxFaultText(words, wordStyle), "an operator (AND, OR or XOR) is missing before character 3 in A B");
  CKeyOutLogic good;
  EXPECT_EQ(Compile(good, "A && B"), 0);
  EXPECT_EQ(SyntaxFaultText(good, CMetaChars()), "");
}

// Pins a depth limit somewhere between 20 and 5000 levels, for parentheses and for blocks, so that
// long nested input ends in a syntax error and not in an exhausted stack. The last compile also
// shows that a refused expression leaves the object usable.
TEST(CompileExpression, DeepNestingIsRefusedNotOverflowed) {
  CKeyOutLogic logic;
  std::string deep = std::string(5000, '(') + "A" + std::string(5000, ')');
  EXPECT_EQ(Compile(logic, deep), msg::kKeywordSyntaxError);
  std::string blocks = "A" + std::string(5000, '[') + "B" + std::string(5000, ']');
  EXPECT_EQ(Compile(logic, blocks), msg::kKeywordSyntaxError);
  EXPECT_EQ(Compile(logic, std::string(20, '(') + "A" + std::string(20, ')')), 0);
}

TEST(CompileExpression, EscapedSymbolsStayInOneKeyword) {
  struct Case {
    const char* expression;
    const char* pieceText;
  } cases[] = {
      {"A\\&&B", "A\\&&B"},
      // Only the one byte before a symbol is looked at.
      {"A\\\\&&B", "A\\\\&&B"},
      {"a\\[b\\]", "a\\[b\\]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    CKeyOutLogic logic;
    ASSERT_EQ(Compile(logic, c.expression), 0);
    EXPECT_EQ(logic.KeywordCount(), 1);
    ASSERT_NE(logic.SinglePiece(), nullptr);
    // The escape symbol stays in the piece text at this stage; compiling the expression does not
    // strip it.
    EXPECT_EQ(logic.SinglePiece()->text, c.pieceText);
  }
}

TEST(CompileExpression, SecondByteOfADoubleByteCharacterIsNoEscape) {
  // 表 is 0x95 0x5C: its second byte is the escape symbol's byte.
  CKeyOutLogic logic;
  ASSERT_EQ(Compile(logic, "表&&B"), 0);
  // Were the second byte of 表 taken as an escape, && would become text and this would be one
  // keyword.
  EXPECT_EQ(logic.KeywordCount(), 2);
  // A double-byte character is never searched for symbols: ｜ holds no |.
  ASSERT_EQ(Compile(logic, "A｜｜B"), 0);
  EXPECT_EQ(logic.KeywordCount(), 1);
}

// The five pieces are ab, cd, ef, gh and x: each alternative counts on its own, and so does the
// text on both sides of the block. SinglePiece answers null as soon as there is more than one.
TEST(CompileExpression, PiecesOfAKeyword) {
  CKeyOutLogic logic;
  ASSERT_EQ(Compile(logic, "ab[cd|ef]gh && x"), 0);
  EXPECT_EQ(logic.KeywordCount(), 2);
  EXPECT_EQ(logic.PieceCount(), 5);
  EXPECT_EQ(logic.SinglePiece(), nullptr);
}

// Word symbols are found without regard to case or word boundaries. In apple AND orange the OR is
// cut out of orange and stands where a keyword is due, hence the syntax error. Token strings keep
// the same operator characters whichever symbols are in force.
TEST(CompileExpression, WordStylePreset) {
  CMetaChars words;
  words.SetWordStyle();
  CKeyOutLogic logic;
  // "orange" begins with OR.
  EXPECT_EQ(Compile(logic, "apple AND orange", words), msg::kKeywordSyntaxError);
  EXPECT_EQ(Compile(logic, "a and b", words), 0);
  EXPECT_EQ(logic.TokenString(), "2&2");
  EXPECT_EQ(Compile(logic, "A AND NOT B XOR C", words), 0);
  EXPECT_EQ(logic.TokenString(), "2&!2%2");
  // The standard symbols are plain text now.
  EXPECT_EQ(Compile(logic, "a&&b", words), 0);
  EXPECT_EQ(logic.KeywordCount(), 1);
}

// Case folding has to cover double-byte letters too: the symbol is set in capitals, the expression
// has it in small letters, and it still splits x from y.
TEST(CompileExpression, FullWidthLetterSymbolsIgnoreCase) {
  CMetaChars meta;
  meta[CMetaChars::kAnd].text = Sjis("ＡＮ");
  ASSERT_EQ(meta.Validate(), 0);
  CKeyOutLogic logic;
  EXPECT_EQ(Compile(logic, "xａｎy", meta), 0);
  EXPECT_EQ(logic.TokenString(), "2&2");
}

// B and C refer to each other, S refers to itself and E has no content, so none of them can be
// expanded; [[a]] fails because names are case-sensitive. The code differs from the syntax error,
// which is kept for a reference that expands well but stands in the wrong place.
TEST(CompileExpression, RegisteredKeywordsExpandInParentheses) {
  CMetaStringArray list;
  list.Add("A", "x || y");
  list.Add("B", "[[C]]");
  list.Add("C", "[[B]]");
  list.Add("S", "s || [[S]]");
  list.Add("E", "");
  CKeyOutLogic logic;
  EXPECT_EQ(Compile(logic, "[[A]] && z", CMetaChars(), &list), 0);
  EXPECT_EQ(logic.TokenString(), "(2|2)&2");
  // Using an entry twice side by side is no cycle; only a reference met inside its own expansion
  // is.
  EXPECT_EQ(Compile(logic, "[[A]] || [[A]]", CMetaChars(), &list), 0);
  EXPECT_EQ(logic.TokenString(), "(2|2)|(2|2)");
  for (const char* refused : {"[[B]]", "z || [[C]]", "[[S]]", "[[missing]]", "[[E]]", "[[a]]"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(Compile(logic, refused, CMetaChars(), &list), msg::kKeywordUnexpandable);
  }
  // A reference where no operand may stand.
  EXPECT_EQ(Compile(logic, "x[[A]]", CMetaChars(), &list), msg::kKeywordSyntaxError);
}

// The walk the matcher follows, driven by hand.
TEST(KeyOutLogic, ReportCodesOfAConjunction) {
  CKeyOutLogic logic;
  ASSERT_EQ(Compile(logic, "A && B"), 0);
  logic.ResetForFile();
  // The index is a position in the token string 2&2, so B is 2, the operator 1 and A 0.
  EXPECT_EQ(logic.CurrentKeywordIndex(), 2);
  int length = 1, state = -1, verdict = -1;
  EXPECT_EQ(logic.Report(CKeyOutLogic::kMatched, length, state, verdict), CKeyOutLogic::kPreviousKeyword);
  EXPECT_EQ(state, tri::kTrue);
  // B alone cannot settle a conjunction, so the verdict stays open until A is known.
  EXPECT_EQ(verdict, tri::kUnknown);
  EXPECT_EQ(logic.CurrentKeywordIndex(), 0);
  length = 0;
  // A was the last keyword left to try at this place, so its failure sends the walk back to the
  // start.
  EXPECT_EQ(logic.Report(CKeyOutLogic::kFailed, length, state, verdict), CKeyOutLogic::kRestartWalk);
  EXPECT_EQ(state, tri::kFalse);
  logic.Restart();
  EXPECT_EQ(logic.CurrentKeywordIndex(), 2);
  logic.Finish();
  EXPECT_EQ(logic.Evaluate(), tri::kFalse);
}

TEST(KeyOutLogic, AlternativesAndTheRequiredEnd) {
  CKeyOutLogic logic;
  ASSERT_EQ(Compile(logic, "M[J|K]"), 0);
  logic.ResetForFile();
  EXPECT_EQ(logic.CurrentPiece().text, "K");
  // K fails: J is tried at the same end.
  int length = 0, state = -1, verdict = -1;
  EXPECT_EQ(logic.Report(CKeyOutLogic::kFailed, length, state, verdict), CKeyOutLogic::kPreviousPiece);
  EXPECT_EQ(logic.CurrentPiece().text, "J");
  EXPECT_EQ(length, 0);
  // J matches 1 byte: M must end right before it.
  length = 1;
  EXPECT_EQ(logic.Report(CKeyOutLogic::kMatched, length, state, verdict), CKeyOutLogic::kPreviousPiece);
  EXPECT_EQ(logic.CurrentPiece().text, "M");
  EXPECT_EQ(length, 1);
  // M and J together cover 2 bytes: the length reported is counted from the end of the keyword,
  // not for the piece alone.
  length = 2;
  EXPECT_EQ(logic.Report(CKeyOutLogic::kMatched, length, state, verdict), CKeyOutLogic::kRestartWalk);
  EXPECT_EQ(state, tri::kTrue);
  EXPECT_EQ(verdict, tri::kTrue);

  // A found alternative passes over the rest of its block.
  logic.Restart();
  length = 1;
  EXPECT_EQ(logic.Report(CKeyOutLogic::kMatched, length, state, verdict), CKeyOutLogic::kPreviousPiece);
  EXPECT_EQ(logic.CurrentPiece().text, "M");
}

TEST(KeyOutLogic, ExceptHoldsTentativelyUntilTheEndOfTheFile) {
  CKeyOutLogic logic;
  ASSERT_EQ(Compile(logic, "M[^J]"), 0);
  logic.ResetForFile();
  int length = 0, state = -1, verdict = -1;
  // Inside an except block a failure is the good outcome: J is absent, so the walk moves on to M.
  EXPECT_EQ(logic.Report(CKeyOutLogic::kFailed, length, state, verdict), CKeyOutLogic::kPreviousPiece);
  length = 1;
  EXPECT_EQ(logic.Report(CKeyOutLogic::kMatched, length, state, verdict), CKeyOutLogic::kRestartWalk);
  EXPECT_EQ(state, tri::kTrue);
  EXPECT_EQ(verdict, tri::kUnknown);  // only tentatively found
  logic.Restart();
  // J right behind: the keyword fails at once.
  length = 1;
  EXPECT_EQ(logic.Report(CKeyOutLogic::kMatched, length, state, verdict), CKeyOutLogic::kRestartWalk);
  EXPECT_EQ(state, tri::kFalse);
  // The earlier tentative match is taken back once; a second call has nothing left to withdraw and
  // answers 0. One M followed by J is thus enough to make the keyword false for the file.
  EXPECT_EQ(logic.WithdrawTentative(0), 1);
  EXPECT_EQ(logic.WithdrawTentative(0), 0);
  logic.Finish();
  EXPECT_EQ(logic.Evaluate(), tri::kFalse);
}

TEST(KeyOutLogic, LayoutGivesOffsetsAndTheShortestKeyword) {
  CKeyOutLogic logic;
  ASSERT_EQ(Compile(logic, "ab[cd]ef || xyz"), 0);
  logic.FirstPiece();
  // Tails as if compiled: every piece's text length.
  std::vector<std::pair<std::string, int>> offsets;
  int length = 0, step = 0;
  do {
    offsets.emplace_back(logic.CurrentPiece().text.str(), length);
    length += static_cast<int>(logic.CurrentPiece().text.size());
    // NextPiece takes the length by reference and rewrites it for the piece it moves to: after xyz
    // it goes from 3 back to 0, because ef ends another keyword. A result of 2 means no piece is
    // left.
    step = logic.NextPiece(length);
  } while (step != 2);
  // A block adds nothing to the offset of the text before it: ab is placed at 2, the length of ef,
  // and not at 4.
  EXPECT_EQ(offsets, (std::vector<std::pair<std::string, int>>{{"xyz", 0}, {"ef", 0}, {"cd", 2}, {"ab", 2}}));
  EXPECT_EQ(logic.ShortestKeyword(), 3);  // xyz; ab[cd]ef is at least abef
}

}  // namespace
