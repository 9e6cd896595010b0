/*
 * Keeps paths and their stamps in three parts: blocks of path bytes, a list of entries pointing
 * into them, and a hash table of entry numbers. Add writes to all three, while Find goes from slot
 * to entry. The table is kept at most half full, which keeps probing short and makes sure that it
 * ends.
 */
#include "kelpra/index/known_files.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace kindex {
namespace {

constexpr size_t kBlockBytes = 256 * 1024;

}  // namespace

CKnownFiles::CKnownFiles(const CStampMap& stamps) {
  Reserve(stamps.size());
  for (const auto& [path, stamp] : stamps) Add(path, stamp);
}

void CKnownFiles::Reserve(size_t count) {
  entries_.reserve(count);
  // At most half full: short probe runs.
  if (count * 2 > slots_.size()) Rehash(std::bit_ceil(count * 2));
}

void CKnownFiles::Add(std::string_view path, const CFileStamp& stamp) {
  // Grows before the slot is sought, since growing moves entries to other slots. With 16 slots the
  // ninth entry makes it 32.
  if ((entries_.size() + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(16, slots_.size() * 2));
  size_t hash = std::hash<std::string_view>{}(path);
  size_t slot = SlotOf(path, hash);
  if (slots_[slot]) return;
  char* room = RoomFor(path.size());
  std::copy(path.begin(), path.end(), room);
  entries_.push_back({hash, room, static_cast<uint32_t>(path.size()), stamp});
  slots_[slot] = static_cast<uint32_t>(entries_.size());
}

const CFileStamp* CKnownFiles::Find(std::string_view path) const {
  if (slots_.empty()) return nullptr;
  uint32_t held = slots_[SlotOf(path, std::hash<std::string_view>{}(path))];
  return held ? &entries_[held - 1].stamp : nullptr;
}

size_t CKnownFiles::SlotOf(std::string_view path, size_t hash) const {
  size_t mask = slots_.size() - 1;
  // The mask wraps the probe round the table, and an empty slot ends it: one with no slots must
  // not come here.
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    uint32_t held = slots_[slot];
    if (!held) return slot;
    const CEntry& entry = entries_[held - 1];
    if (entry.hash == hash && Path(held - 1) == path) return slot;
  }
}

char* CKnownFiles::RoomFor(size_t length) {
  // A path longer than a block has one of its own; a table moved from has
  // no block left.
  if (blocks_.empty() || length > blockLeft_) {
    // What is left of the block before goes unused.
    size_t size = std::max(length, kBlockBytes);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    blockNext_ = blocks_.back().get();
    blockLeft_ = size;
  }
  char* room = blockNext_;
  blockNext_ += length;
  blockLeft_ -= length;
  return room;
}

void CKnownFiles::Rehash(size_t slots) {
  slots_.assign(slots, 0);
  size_t mask = slots - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = entries_[i].hash & mask;
    while (slots_[slot]) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(i + 1);
  }
}

}  // namespace kindex
