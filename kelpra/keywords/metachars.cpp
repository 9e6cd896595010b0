/*
 * Fills the symbol slots from one of two built-in sets or from the settings, and checks and saves
 * them. Load overwrites the slots first and validates afterwards, so a single invalid symbol gives
 * up the whole stored set for the standard one. A slot can also be changed unchecked through
 * operator[]; Validate must follow, as it checks the texts and restores the fixed levels.
 */
#include "kelpra/keywords/metachars.h"

#include "platform/codepage.h"
#include "platform/profile.h"

namespace {
constexpr std::array<const char*, CMetaChars::kSlotCount> kStandardSymbols = {
    "?", "*", "&&", "||", "%", "!", "(", ")", "\\", "[", "]", "|", "^"};
constexpr std::array<const char*, CMetaChars::kSlotCount> kWordStyleSymbols = {
    "?", "*", "AND", "OR", "XOR", "NOT", "(", ")", "\\", "[", "]", "|", "^"};

// The one-character slots take an ASCII symbol: no letter, digit, space or
// double-byte character.
bool IsAsciiSymbol(unsigned char b) {
  return (b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
         (b >= 0x7B && b <= 0x7E);
}
}  // namespace

CMetaChars::CMetaChars() { SetStandard(); }

void CMetaChars::Set(const std::array<const char*, kSlotCount>& symbols) {
  for (int slot = 0; slot < kSlotCount; ++slot) slots_[slot] = {CDString(symbols[slot]), kLevels[slot]};
}

void CMetaChars::SetStandard() { Set(kStandardSymbols); }
void CMetaChars::SetWordStyle() { Set(kWordStyleSymbols); }

// The length counts characters, so a slot of three accepts three double-byte characters, six
// bytes; a one-character slot must hold a single ASCII symbol byte.
bool CMetaChars::SlotIsValid(int slot, const CDString& symbol) {
  if (symbol.empty() || symbol.CharCount() > static_cast<size_t>(kMaxChars[slot])) return false;
  return kMaxChars[slot] != 1 || (symbol.size() == 1 && IsAsciiSymbol(symbol[0]));
}

int CMetaChars::Validate() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Counting from 1 keeps a fault in slot 0 apart from success; the levels are left alone in
    // that case.
    if (!SlotIsValid(slot, slots_[slot].text)) return slot + 1;
  }
  for (int slot = 0; slot < kSlotCount; ++slot) slots_[slot].level = kLevels[slot];
  return 0;
}

void CMetaChars::Load(const platform::Profile& profile) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    slots_[slot].text = platform::Utf8ToCp932(profile.GetString(kSection, KeyOf(slot)));
  }
  if (Validate() != 0) SetStandard();
}

bool CMetaChars::Save(const platform::Profile& profile) const {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (!profile.WriteString(kSection, KeyOf(slot), platform::Cp932ToUtf8(slots_[slot].text.view()))) return false;
  }
  return true;
}
