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
  if (more_.size() == more_.capacity()) more_.reserve(more_.size() + std::clamp<size_t>(count_ / 8, 4, 1024));
  more_.push_back(mark);
}

CEntryKind CListEntry::Kind() const {
  if (IsHitLine()) return CEntryKind::kHitLine;
  if (IsFolder()) return CEntryKind::kFolder;
  if (path.attributes & platform::kAttrSystem) return CEntryKind::kSystem;
  if (IsProgramFile(path.Path())) return CEntryKind::kProgram;
  return CEntryKind::kDocument;
}

void CListEntry::CopyFrom(const CListEntry& other) {
  path.SetPath(other.path.Path());
  path.attributes = other.path.attributes;
  path.writeTime = other.path.writeTime;
  path.sizeHigh = other.path.sizeHigh;
  path.sizeLow = other.path.sizeLow;
  path.detailsPending = other.path.detailsPending;
  text = other.text.view();
  marks.Assign(other.marks);
  numberA = other.numberA;
  numberB = other.numberB;
  binary = other.binary;
}

bool CListEntryArray::Reserve(int n) {
  if (static_cast<size_t>(n) <= slots_.size()) return true;
  size_t room = n <= 4095 ? 4096 : static_cast<size_t>(n) + 256;
  try {
    slots_.resize(room);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

CListEntry* CListEntryArray::Append() {
  if (!Reserve(count_ + 1)) return nullptr;
  return &slots_[static_cast<size_t>(count_++)];
}
