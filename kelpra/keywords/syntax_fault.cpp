/*
 * Turns the fault held by the logic into one UTF-8 sentence: the position is put into words first,
 * the fault's kind then chooses the phrase, and the expanded expression is appended. Symbols come
 * from the metacharacter table passed in, so the message shows the ones the user types.
 */
#include "kelpra/keywords/syntax_fault.h"

#include "platform/codepage.h"

namespace {

std::string Symbol(const CMetaChars& metaChars, int slot) {
  return platform::Cp932ToUtf8(metaChars[slot].text.view());
}

}  // namespace

std::string SyntaxFaultText(const CKeyOutLogic& logic, const CMetaChars& metaChars) {
  const CSyntaxFault& fault = logic.Fault();
  const CDString& expression = logic.Expanded();
  size_t character = logic.FaultCharacter();
  // A fault past the last character has nothing to point at: with four characters, position 5
  // reads "at the end". The count is in characters, not bytes, so a double-byte character counts
  // once.
  bool atEnd = fault.kind != CSyntaxFault::kNone && character > expression.CharCount();
  std::string where = atEnd ? "at the end" : "at character " + std::to_string(character);
  std::string operators = Symbol(metaChars, CMetaChars::kAnd) + ", " + Symbol(metaChars, CMetaChars::kOr) + " or " +
                          Symbol(metaChars, CMetaChars::kExclusiveOr);
  std::string text;
  switch (fault.kind) {
    // Returns before the expression is appended, so that no fault gives an empty string.
    case CSyntaxFault::kNone: return {};
    case CSyntaxFault::kOperandExpected:
      text = "a keyword, " + Symbol(metaChars, CMetaChars::kOpenParen) + " or " + Symbol(metaChars, CMetaChars::kNot) +
             " was expected " + where;
      break;
    case CSyntaxFault::kCloseExpected:
      text = "a closing " + Symbol(metaChars, CMetaChars::kCloseParen) + " was expected " + where;
      break;
    case CSyntaxFault::kOperatorMissing:
      text = "an operator (" + operators + ") is missing before character " + std::to_string(character);
      // Uses the number itself, since "before" does not fit the wording in where.
      break;
    case CSyntaxFault::kNothingToClose:
      text = Symbol(metaChars, CMetaChars::kCloseParen) + " " + where + " closes no " +
             Symbol(metaChars, CMetaChars::kOpenParen);
      break;
    case CSyntaxFault::kBadKeyword:
      text = "the string blocks (" + Symbol(metaChars, CMetaChars::kOpenBlock) + " " +
             Symbol(metaChars, CMetaChars::kCloseBlock) + ") of the keyword " + where + " are not well formed";
      break;
    case CSyntaxFault::kTooDeep: text = "parentheses or blocks nest too deep " + where; break;
  }
  // Expanded registered keywords make the positions those of the expanded text.
  return text + " in " + platform::Cp932ToUtf8(expression.view());
}
