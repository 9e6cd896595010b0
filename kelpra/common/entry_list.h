// The editing of a list of entries that the list editors share (the options
// pages, the registered keywords, the search methods): add, insert, change,
// remove and move, with the current index following the entry.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

template <typename Entry>
struct CEntryListOf {
  std::vector<Entry> entries;
  int current = -1;  // -1: none
  // At most this many entries; 0: no limit.
  size_t limit = 0;
  // Removing may not leave the list empty.
  bool keepLast = false;

  bool CanAdd() const { return limit == 0 || entries.size() < limit; }
  bool CanRemove() const { return current >= 0 && (!keepLast || entries.size() > 1); }

  // Appends (or inserts before the current entry) and makes it current.
  bool Add(Entry entry, bool insert) {
    if (!CanAdd()) return false;
    size_t at = insert && current >= 0 ? static_cast<size_t>(current) : entries.size();
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    current = static_cast<int>(at);
    return true;
  }
  bool Change(Entry entry) {
    if (current < 0) return false;
    entries[static_cast<size_t>(current)] = std::move(entry);
    return true;
  }
  bool Remove() {
    if (!CanRemove()) return false;
    entries.erase(entries.begin() + current);
    if (current >= static_cast<int>(entries.size())) current = static_cast<int>(entries.size()) - 1;
    return true;
  }
  // Swaps the current entry with its neighbour above (-1) or below (+1).
  bool Move(int direction) {
    int other = current + direction;
    if (current < 0 || other < 0 || other >= static_cast<int>(entries.size())) return false;
    std::swap(entries[static_cast<size_t>(current)], entries[static_cast<size_t>(other)]);
    current = other;
    return true;
  }
};

using CEntryList = CEntryListOf<std::string>;
