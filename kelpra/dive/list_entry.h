// Result entries: a folder entry, the file entries found in it, each
// followed by its hit lines. The container creates entry slots in batches and
// reuses them, and keeps the entries' texts in its text store, so adding an
// entry normally allocates nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "kelpra/common/dfile.h"
#include "kelpra/dive/entry_text.h"
#include "kelpra/dive/text_store.h"

// One hit inside a hit line's text.
struct MARK_FIND {
  int32_t start;   // bytes from the start of the line's text
  int32_t length;  // bytes
};

// The hits of one line in the order found. Nearly every line has one: it
// is held in place, so a stored line costs no allocation for its marks.
// The others grow by an eighth of their count, at least 4 and at most 1024
// elements at a time.
class CMarkFinds {
 public:
  void Add(MARK_FIND mark);
  void Clear() {
    count_ = 0;
    more_.clear();
  }
  // Drops the mark added last.
  void RemoveLast() {
    if (count_ == 0) return;
    if (--count_ > 0) more_.pop_back();
  }
  size_t Count() const { return count_; }
  const MARK_FIND& operator[](size_t i) const { return i == 0 ? first_ : more_[i - 1]; }
  void Assign(const CMarkFinds& other) {
    first_ = other.first_;
    count_ = other.count_;
    more_.assign(other.more_.begin(), other.more_.end());
  }

 private:
  MARK_FIND first_{};
  std::vector<MARK_FIND> more_;  // the marks after the first
  size_t count_ = 0;
};

enum class CEntryKind { kHitLine = 0, kProgram = 1, kSystem = 2, kDocument = 3, kOther = 4, kFolder = 5 };

struct CListEntry {
  CDFileExp path;   // hit line: empty; file: its name or display chain; folder: the folder with '/'
  CEntryText text;  // hit line: its text; file: the extraction chain of an archive member
  CMarkFinds marks;
  int numberA = 0;  // hit line: line number; file and folder: open flag
  int numberB = -1; // hit line: file offset of its first hit; file and folder: sort rank
  // File: a block holding one of its hits held NUL bytes, so its lines are
  // no text to show. Kept in memory only: a tag file has no room for it.
  bool binary = false;
  // File: an archive member, its path a display chain whose links the
  // program joined with '>'; a real name may hold '>' too.
  bool member = false;

  CEntryKind Kind() const;
  bool IsHitLine() const { return path.IsEmpty(); }
  bool IsFolder() const { return !path.IsEmpty() && path.Path().back() == CDFile::kSeparator; }
};

class CListEntryArray {
 public:
  int Count() const { return count_; }
  CListEntry& operator[](int index) { return slots_[static_cast<size_t>(index)]; }
  const CListEntry& operator[](int index) const { return slots_[static_cast<size_t>(index)]; }
  // Makes room for n entries; false when memory runs out.
  bool Reserve(int n);
  // Raises the count by one, growing when needed; nullptr when it cannot grow.
  CListEntry* Append() {
    if (count_ >= room_ && !Reserve(count_ + 1)) return nullptr;
    return &slots_[static_cast<size_t>(count_++)];
  }
  // Appends a copy of entry's values with text as its text, kept in the
  // text store; nullptr when memory runs out.
  CListEntry* Append(const CListEntry& entry, std::string_view text);
  // Appends a hit line of line number line, its first hit at offset and
  // marked by mark, text kept in the text store: the values of a hit line
  // only, as a dense result appends one per line. nullptr when memory runs out.
  CListEntry* AppendHitLine(int line, int offset, MARK_FIND mark, std::string_view text);
  // Removing entries only lowers the count; the slots stay for reuse, and the
  // texts they kept leave the store.
  void SetCount(int count);
  // Removes the entries marked in dropped (one flag per entry), the others
  // keeping their order. The removed texts stay in the store until the
  // result is emptied, since kept entries may follow them there.
  void Remove(const std::vector<bool>& dropped);

  int sortKey = 0;        // 0 none, 1 name, 2 extension, 3 size, 4 date
  int sortDirection = 1;  // 1 first order, 0 reversed

 private:
  // Gives slot the values of entry but its text.
  static void CopyValues(CListEntry& slot, const CListEntry& entry);
  // A new slot whose text is text, kept in the store; nullptr when memory runs out.
  CListEntry* AppendWithText(std::string_view text);

  // A deque never moves its slots, so growing keeps every entry in place.
  std::deque<CListEntry> slots_;
  int count_ = 0;
  int room_ = 0;  // slots_.size(), asked at every append
  // Texts are kept in the order of their entries, so removing entries from
  // the end releases the store from the first kept text among them.
  CTextStore texts_;
};
