/*
 * Turns expression text into a string with one character per token and evaluates it through the
 * parse functions of the derived level. Operand states are written straight into tokens_, and
 * Evaluate parses the string again on each call until the value settles. From then on new states
 * have no effect until cached_ is reset, as ResetStates and Clear do.
 */
#include "kelpra/keywords/key_logic.h"

#include "kelpra/keywords/char_forms.h"
#include "kelpra/keywords/key_in_logic.h"
#include "platform/codepage.h"

// Defined here, not in the header, because destroying the unique_ptr to CKeyInLogic needs the
// complete type, which the header only declares.
CKeyBlock::CKeyBlock() = default;
CKeyBlock::~CKeyBlock() = default;
CKeyBlock::CKeyBlock(CKeyBlock&&) noexcept = default;
CKeyBlock& CKeyBlock::operator=(CKeyBlock&&) noexcept = default;

CKeyBlock CKeyBlock::Piece(const CDString& text) {
  CKeyBlock block;
  block.kind = kPiece;
  block.piece = std::make_unique<CGrepPattern>(text);
  return block;
}

CKeyBlock CKeyBlock::Keyword(std::unique_ptr<CKeyInLogic> keyword) {
  CKeyBlock block;
  block.kind = kKeyword;
  block.keyword = std::move(keyword);
  return block;
}

CKeyLogic::~CKeyLogic() = default;

void CKeyLogic::Clear() {
  blocks_.clear();
  tokens_.clear();
  tokenStarts_.clear();
  fault_ = {};
  tentative_.clear();
  // One entry more than there are tokens, as in RebuildFlags, so index TokenCount() exists too.
  lengths_.assign(1, 0);
  cached_ = tri::kUnknown;
  walk_ = 0;
  lastOperand_ = -1;
}

namespace {

unsigned char FoldAscii(unsigned char b) { return charforms::IsAsciiUpper(b) ? charforms::OtherCase(b) : b; }

// Whether symbol stands in text at pos, letters compared without regard to
// case (single-byte and full-width alike).
bool SymbolAt(std::string_view text, size_t pos, const CDString& symbol) {
  // An empty symbol would match everywhere, and Tokenize would then advance by 0 bytes forever.
  if (symbol.empty() || pos + symbol.size() > text.size()) return false;
  for (size_t j = 0; j < symbol.size(); ++j) {
    unsigned char s = symbol[j], t = static_cast<unsigned char>(text[pos + j]);
    // A pair is compared as one code, since its second byte can lie in the ASCII letter range and
    // must not be folded by itself.
    if (platform::IsSjisLead(s) && j + 1 < symbol.size()) {
      auto code = [](unsigned char lead, unsigned char trail) { return static_cast<uint16_t>(lead << 8 | trail); };
      uint16_t sc = code(s, symbol[j + 1]);
      uint16_t tc = code(t, static_cast<unsigned char>(text[pos + j + 1]));
      if (sc != tc && charforms::OtherCaseDouble(sc) != tc) return false;
      ++j;
    } else if (FoldAscii(s) != FoldAscii(t)) {
      return false;
    }
  }
  return true;
}

// The canonical token character of each slot.
constexpr char kCanonical[CMetaChars::kSlotCount + 1] = "?*&|%!()\\[]|^";

}  // namespace

// With "[" and "]" as symbols, ab[c] at byte 10 becomes 2[2] with token starts 10, 12, 13 and 14.
// Operands are collected byte by byte and closed when a symbol or the end arrives.
bool CKeyLogic::Tokenize(int level, std::string_view part, const CMetaChars& metaChars, size_t at) {
  const CDString& escape = metaChars.Escape();
  std::string operand;
  size_t operandStart = 0;
  auto close = [&]() {
    if (operand.empty()) return true;
    tokenStarts_.push_back(at + operandStart);
    bool made = AddOperand(CDString(operand), metaChars);
    // The start was pushed before AddOperand ran, so the last index names the failing operand.
    if (!made) fault_ = {CSyntaxFault::kBadKeyword, tokenStarts_.size() - 1};
    operand.clear();
    return made;
  };
  // Whether the byte before the position is an escape symbol of its own
  // (not the second byte of a double-byte character).
  bool escaped = false;
  size_t i = 0;
  while (i < part.size()) {
    auto b = static_cast<unsigned char>(part[i]);
    // Symbols are tried at every character's start, never inside one.
    int slot = -1;
    if (!escaped) {
      for (int s = 0; s < CMetaChars::kSlotCount; ++s) {
        if (metaChars[s].level == level && SymbolAt(part, i, metaChars[s].text)) {
          slot = s;
          break;
        }
      }
    }
    if (slot < 0 && operand.empty()) operandStart = i;
    if (slot < 0 && platform::IsSjisLead(b) && i + 1 < part.size()) {
      operand.append(part.substr(i, 2));
      i += 2;
      escaped = false;
      continue;
    }
    if (slot < 0) {
      operand.push_back(static_cast<char>(b));
      // The escape byte stays in the operand's text; here it only keeps the next character from
      // being tried as a symbol.
      escaped = !escape.empty() && b == escape[0];
      ++i;
      continue;
    }
    if (!close()) return false;
    blocks_.emplace_back();
    tokens_.push_back(kCanonical[slot]);
    tokenStarts_.push_back(at + i);
    i += metaChars[slot].text.size();
    escaped = false;
  }
  if (!close()) return false;
  // Resets all lengths, so any layout has to come after the last Tokenize call.
  RebuildFlags();
  return true;
}

void CKeyLogic::RebuildFlags() {
  tentative_.assign(tokens_.size(), kUnknownOperand);
  lengths_.assign(tokens_.size() + 1, 0);
  lastOperand_ = OperandLeftOf(TokenCount());
}

void CKeyLogic::ResetStates() {
  for (char& c : tokens_) {
    if (IsOperand(c)) c = kUnknownOperand;
  }
  cached_ = tri::kUnknown;
  walk_ = TokenCount();
}

int CKeyLogic::Evaluate() {
  if (cached_ != tri::kUnknown) return cached_;
  cursor_ = 0;
  syntaxError_ = earlyFalse_ = false;
  depth_ = 0;
  int value = ParseExpression();
  // Tested first: an early false abandons the parse midway, so unread tokens or an error raised
  // while unwinding say nothing about the syntax.
  if (earlyFalse_) {
    value = tri::kFalse;
  } else if (syntaxError_) {
    value = tri::kError;
  } else if (cursor_ != tokens_.size()) {
    // The parse ended before the tokens did: what stands there follows an
    // operand with nothing to join it.
    SyntaxError(IsOperand(Peek()) || Peek() == '(' || Peek() == '!' ? CSyntaxFault::kOperatorMissing
                                                                     : CSyntaxFault::kNothingToClose);
    value = tri::kError;
  }
  // Storing 2 equals storing nothing, so an unknown value is parsed again next time, while 0, 1
  // and an error stick.
  cached_ = value;
  return value;
}

// The index itself is excluded, so passing TokenCount() yields the last operand.
int CKeyLogic::OperandLeftOf(int index) const {
  for (int j = index - 1; j >= 0; --j) {
    if (IsOperand(tokens_[j])) return j;
  }
  return -1;
}
