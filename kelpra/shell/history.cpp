/*
 * Moves a capped list of texts between memory, where the front is the newest, and numbered keys of
 * one settings section. Loading replaces the whole list, and saving also clears the keys left over
 * from a longer one.
 */
#include "kelpra/shell/history.h"

#include <algorithm>

#include "kelpra/shell/profile_text.h"
#include "platform/codepage.h"

std::string CHistory::KeyAt(size_t place) const {
  return keyBase_ + std::to_string(static_cast<size_t>(firstNumber_) + place);
}

void CHistory::PutAtHead(const std::string& text) {
  if (text.empty()) return;
  if (!items_.empty() && items_.front() == text) return;
  auto found = std::find(items_.begin(), items_.end(), text);
  // Taking out the old copy already frees a place, so the oldest entry is dropped only for a new
  // text.
  if (found != items_.end())
    items_.erase(found);
  else if (items_.size() >= capacity_)
    items_.pop_back();
  items_.insert(items_.begin(), text);
}

void CHistory::Remove(const std::string& text) { std::erase(items_, text); }

void CHistory::Load(const platform::Profile& profile, const std::string& section) {
  items_.clear();
  for (size_t i = 0; i < capacity_; ++i) {
    std::string value = ReadValue(profile, section, KeyAt(i));
    // Gaps close up: values under the first and third keys become places 0 and 1.
    if (value.empty()) continue;
    items_.push_back(encoding_ == Encoding::kShiftJis ? platform::Utf8ToCp932(value) : value);
  }
}

bool CHistory::Save(const platform::Profile& profile, const std::string& section) const {
  bool ok = true;
  for (size_t i = 0; i < items_.size(); ++i) {
    const std::string& item = items_[i];
    std::string stored = encoding_ == Encoding::kShiftJis ? platform::Cp932ToUtf8(item) : item;
    // The write stands before && ok, so one failure does not keep later entries from being
    // written.
    ok = WriteValue(profile, section, KeyAt(i), stored) && ok;
  }
  for (size_t i = items_.size(); i < capacity_; ++i)
    if (!ReadValue(profile, section, KeyAt(i)).empty()) ok = WriteValue(profile, section, KeyAt(i), "") && ok;
  return ok;
}
