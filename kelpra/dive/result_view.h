// CResultView: the result list's view model. The list shows one item per
// visible entry, in display order; which entries are visible follows the
// display type (folders shown, files shown) and the open flags of the
// entries. Items carry only the entry index; the cells are formatted when an
// item is drawn (result_cells.h).
#pragma once

#include <string>
#include <vector>

#include "kelpra/dive/find_list.h"

// The four display types, as the pair (folders shown, files shown).
enum class CDisplayType { kTree, kFolderGrouped, kFileGrouped, kList };
CDisplayType DisplayTypeOf(bool showFolders, bool showFiles);
bool ShowsFolders(CDisplayType type);
bool ShowsFiles(CDisplayType type);

// The key that activates an item; kNone is a double-click.
enum class CActivateKey { kNone, kEnter, kSpace, kLeft, kRight };

// What activating an item did or asks for.
struct CActivation {
  enum class Action { kNothing, kOpened, kClosed, kTagJump } action = Action::kNothing;
  std::string paneText;  // pane 0 after opening or closing
};

class CResultView {
 public:
  explicit CResultView(CFindList& list) : list_(list) {}

  CDisplayType Type() const { return type_; }
  // Sets the type without rebuilding.
  void SetType(CDisplayType type) { type_ = type; }

  int ItemCount() const { return static_cast<int>(items_.size()); }
  int EntryAt(int item) const { return items_[static_cast<size_t>(item)]; }
  // The item showing entry, or -1.
  int ItemOf(int entry) const;

  // Appends an item for entry when the visibility rules show it, continuing
  // the hiding state of the items before it. Returns the item, or -1.
  int ShowEntry(int entry);
  // Empties the list and shows every entry again in display order.
  void Rebuild();
  // Every entry index in display order: the order found, or with a sort key
  // the folders by rank, each followed by its files by rank (with folders
  // hidden, all files by rank), each followed by its hit lines.
  std::vector<int> DisplayOrder() const;

  // Opening inserts the entry's visible children after the item and returns
  // how many; closing removes them and returns how many.
  int Open(int item);
  int Close(int item);
  // The user's open, close or tag jump on an item.
  CActivation Activate(int item, CActivateKey key, bool ctrlHeld, bool shiftHeld);

  // Sets every folder's open flag to folders and every file's to files
  // (1 for a file without hit lines, and in a file listing) and rebuilds.
  // Returns the counts for pane 0.
  std::string SetAllOpenFlags(int folders, int files);

 private:
  // The file entries of a folder, or the hit lines of a file, in display order.
  std::vector<int> Children(int entry) const;
  bool HasHitLines(int fileEntry) const;
  // A binary file's hit lines show as one item, its first line's.
  bool HiddenInBinaryFile(int hitLine) const;
  bool IsShown(int entry);

  CFindList& list_;
  CDisplayType type_ = CDisplayType::kTree;
  std::vector<int> items_;
  // Bit 0: under a closed folder; bit 1: under a closed file.
  int hiding_ = 0;
};
