// The main window's client area: the header bar over the result list. The
// header follows the selected entry's layout; its column widths go back into
// the settings as the user drags them. Keys, double-clicks and the context
// menu reach the view model's activate; a file or hit line can be dragged to
// another program as a file URL.
#pragma once

#include <QListView>
#include <QWidget>
#include <functional>
#include <memory>

#include "kelpra/dive/result_cells.h"
#include "kelpra/dive/result_view.h"

class QHeaderView;
class QStandardItemModel;
class QMenu;
class QMimeData;
class CFindList;
class COptionRecord;
class CResultDelegate;
class CResultModel;

class CResultListView : public QListView {
  Q_OBJECT
 public:
  using QListView::QListView;

 signals:
  void Activated(int item, CActivateKey key);
  void DragRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions actions) override;
};

class CResultList : public QWidget {
  Q_OBJECT
 public:
  CResultList(CFindList& list, COptionRecord& options, QWidget* parent);
  ~CResultList() override;

  CResultView& View() { return view_; }
  CResultListView& ListView() { return *listView_; }
  const CResultDelegate& Delegate() const { return *delegate_; }
  QHeaderView& Header() { return *header_; }
  const CHeaderLayout& Layout() const { return layout_; }

  // The display calls of a dive.
  bool ShowEntry(int entry);
  // ShowEntry in two steps: the entry joins the view, and the rows the
  // view gained since the last announcement are shown.
  bool AddEntry(int entry);
  void AnnounceAppended();
  // Whether the rows shown fill the list's height, so that a row added
  // after them is out of sight.
  bool ViewFull() const;
  void Rebuild(bool keepSelection);
  void ScrollToEnd();

  // The entry of the selected item, or -1.
  int SelectedEntry() const;
  int SelectedItem() const;
  void SelectItem(int item);
  // Applies font, colours and spacing from the settings, and lays the
  // header out again.
  void ApplyStyle();
  // Switches the display type and rebuilds keeping the selection.
  void SetDisplayType(CDisplayType type);
  // Sorts by key (0 back to the order found) and rebuilds.
  void SortBy(int key);

  // What dragging an entry carries: the URL of the file it resolves to;
  // null for a folder or when no file is found.
  std::unique_ptr<QMimeData> FileDragData(int entry, bool ctrlHeld) const;

  // What pane 0 should show after opening or closing; the window sets it.
  std::function<void(const std::string&)> showMessage;
  // The display-type and sort menu the header's first item opens.
  QMenu* displayMenu = nullptr;
  // The context menu of an item.
  QMenu* contextMenu = nullptr;
  // Runs the tag jump on an entry.
  std::function<void(int entry)> tagJump;
  // The file an entry stands for, to drag; empty: none.
  std::function<std::string(int entry, bool ctrlHeld)> resolveFile;

 private:
  void UpdateHeader();
  // Selects the item of entry, or the first item when it has none.
  void Reselect(int entry);
  // Lays the header out again from the settings' widths.
  void RelayoutHeader();
  void Activate(int item, CActivateKey key);
  void HeaderResized(int section, int oldSize, int newSize);
  void HeaderClicked(int section);
  void StartDrag();

  CFindList& list_;
  COptionRecord& options_;
  CResultView view_;
  CHeaderLayout layout_;
  bool layoutShown_ = false;
  bool applyingLayout_ = false;
  CResultListView* listView_;
  QHeaderView* header_;
  QStandardItemModel* headerModel_;
  CResultModel* model_;
  CResultDelegate* delegate_;
};
