/*
 * Stores the result's entries in reusable slots whose texts mostly lie in a shared text store.
 * Appending keeps the text first, then takes a slot and refers it to the kept text. Slots are
 * reused without being reset, so an append must overwrite each value an earlier entry may have
 * left. Texts stand in the store in entry order, and both removal functions depend on that or
 * preserve it.
 */
#include "kelpra/dive/list_entry.h"

#include <algorithm>
#include <new>

#include "kelpra/dive/file_condition.h"
#include "platform/find.h"

void CMarkFinds::Add(MARK_FIND mark) {
  if (count_++ == 0) {
    first_ = mark;
    return;
  }
  // Reserving here keeps push_back from choosing its own, larger growth: the 800th mark asks for
  // room for 100 more.
  if (more_.size() == more_.capacity()) more_.reserve(more_.size() + std::clamp<size_t>(count_ / 8, 4, 1024));
  more_.push_back(mark);
}

// The order of the tests matters: an empty path means a hit line whatever else is set, and the
// system attribute wins over a program's name.
CEntryKind CListEntry::Kind() const {
  if (IsHitLine()) return CEntryKind::kHitLine;
  if (IsFolder()) return CEntryKind::kFolder;
  if (path.attributes & platform::kAttrSystem) return CEntryKind::kSystem;
  if (IsProgramFile(path.Path())) return CEntryKind::kProgram;
  return CEntryKind::kDocument;
}

bool CListEntryArray::Reserve(int n) {
  if (static_cast<size_t>(n) <= slots_.size()) return true;
  // A few slots first: a front end that takes entries out as they settle
  // never needs more, and a large batch costs its memory at once.
  size_t room = n <= 63 ? 64 : n <= 4095 ? 4096 : static_cast<size_t>(n) + 256;
  try {
    slots_.resize(room);
    room_ = static_cast<int>(room);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

CListEntry* CListEntryArray::AppendWithText(std::string_view text) {
  std::string_view kept;
  try {
    kept = texts_.Keep(text);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  CListEntry* slot = Append();
  if (!slot) {
    // Without a slot no entry would own this text, so it leaves the store again.
    if (!kept.empty()) texts_.ReleaseFrom(kept.data());
    return nullptr;
  }
  slot->text.Refer(kept);
  return slot;
}

CListEntry* CListEntryArray::Append(const CListEntry& entry, std::string_view text) {
  CListEntry* slot = AppendWithText(text);
  if (slot) CopyValues(*slot, entry);
  return slot;
}

CListEntry* CListEntryArray::AppendHitLine(int line, int offset, MARK_FIND mark, std::string_view text) {
  CListEntry* slot = AppendWithText(text);
  if (!slot) return nullptr;
  // A slot used before may have held a file or folder entry.
  CDFileExp& path = slot->path;
  // The empty path is what makes the slot a hit line; slots already without one skip the call.
  if (!path.IsEmpty()) path.SetPath({});
  path.attributes = 0;
  path.writeTime = 0;
  path.sizeHigh = path.sizeLow = 0;
  path.detailsPending = false;
  slot->marks.Clear();
  slot->marks.Add(mark);
  slot->numberA = line;
  slot->numberB = offset;
  slot->binary = false;
  slot->member = false;
  return slot;
}

void CListEntryArray::CopyValues(CListEntry& slot, const CListEntry& entry) {
  slot.path.SetPath(entry.path.Path());
  slot.path.attributes = entry.path.attributes;
  slot.path.writeTime = entry.path.writeTime;
  slot.path.sizeHigh = entry.path.sizeHigh;
  slot.path.sizeLow = entry.path.sizeLow;
  slot.path.detailsPending = entry.path.detailsPending;
  slot.marks.Assign(entry.marks);
  slot.numberA = entry.numberA;
  slot.numberB = entry.numberB;
  slot.binary = entry.binary;
  slot.member = entry.member;
}

// Moves kept entries down over dropped ones: with the middle of three dropped, entry 2 is copied
// to slot 1 and the count becomes 2. Since kept never passes i, no entry is overwritten before it
// was read. dropped needs a flag for each entry.
void CListEntryArray::Remove(const std::vector<bool>& dropped) {
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    if (dropped[static_cast<size_t>(i)]) continue;
    if (kept != i) {
      CListEntry& slot = slots_[static_cast<size_t>(kept)];
      const CListEntry& entry = slots_[static_cast<size_t>(i)];
      CopyValues(slot, entry);
      if (entry.text.Refers())
        slot.text.Refer(entry.text.view());
      else
        slot.text = entry.text.view();
    }
    ++kept;
  }
  // The slots left behind must not release texts that kept entries share.
  for (int i = kept; i < count_; ++i) slots_[static_cast<size_t>(i)].text.clear();
  count_ = kept;
}

void CListEntryArray::SetCount(int count) {
  bool released = false;
  for (int i = count; i < count_; ++i) {
    CEntryText& text = slots_[static_cast<size_t>(i)].text;
    if (!text.Refers()) continue;
    // Once is enough: the first text found lies before those of the later entries, and releasing
    // from it covers them too.
    if (!released) texts_.ReleaseFrom(text.view().data());
    released = true;
    text.clear();
  }
  count_ = count;
}
