// A history of texts, most recent first, as the search dialog keeps them for
// keyword expressions, file types and areas, and the File menu its recently
// used tag files.
#pragma once

#include <string>
#include <vector>

#include "platform/profile.h"

class CHistory {
 public:
  static constexpr size_t kDialogCapacity = 21;

  // Text encoding of the stored items: Shift_JIS in memory for keyword
  // expressions (UTF-8 in the file), file-system names otherwise.
  enum class Encoding { kName, kShiftJis };

  // Entries are stored under keyBase followed by firstNumber, firstNumber+1, ...
  CHistory(std::string keyBase, Encoding encoding, size_t capacity = kDialogCapacity, int firstNumber = 0)
      : keyBase_(std::move(keyBase)), encoding_(encoding), capacity_(capacity), firstNumber_(firstNumber) {}

  // Makes text the head: an empty text changes nothing; the head stays;
  // an entry further down moves up; otherwise the oldest entry gives way
  // when the history is full.
  void PutAtHead(const std::string& text);
  // Takes text off the history; the entries below it move up.
  void Remove(const std::string& text);

  const std::vector<std::string>& Items() const { return items_; }
  // The head, or empty.
  std::string Head() const { return items_.empty() ? std::string() : items_.front(); }

  // One key per place, keeping the non-empty values in order.
  void Load(const platform::Profile& profile, const std::string& section);
  // Each entry under its number; the places below the last entry are
  // emptied, so that a removed entry does not come back. Returns whether
  // every write succeeded.
  bool Save(const platform::Profile& profile, const std::string& section) const;

 private:
  std::string KeyAt(size_t place) const;

  std::string keyBase_;
  Encoding encoding_;
  size_t capacity_;
  int firstNumber_;
  std::vector<std::string> items_;
};
