/*
 * Puts a header bar above a list view and keeps three layers in step: view_ holds the items,
 * model_ tells Qt how many there are, and delegate_ holds the style and column widths. Changes run
 * in that order: view_ changes first, then model_ announces or resets, and only then can a row be
 * selected. Keys, double-clicks and drags arrive as signals from CResultListView and end in
 * Activate or StartDrag. A change of selection, style or display type leads to UpdateHeader, and a
 * header section dragged by the user writes its width back into options_.
 */
#include "kelpra/gui/result_list.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdint>

#include "kelpra/common/dive_state.h"
#include "kelpra/dive/find_list.h"
#include "kelpra/gui/result_delegate.h"
#include "kelpra/gui/result_model.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/list_display.h"

namespace {

// Pixels given to a kRest column, so that it runs past the right edge of any narrower window
// instead of ending inside it.
constexpr int kLastColumnWidth = 5000;

}  // namespace

// The current row counts only while something is selected; otherwise item is -1 and the handled
// keys do nothing. These keys never reach QListView, so Left and Right do not move or scroll the
// list.
void CResultListView::keyPressEvent(QKeyEvent* event) {
  int item = currentIndex().isValid() && selectionModel()->hasSelection() ? currentIndex().row() : -1;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (item >= 0) emit Activated(item, CActivateKey::kEnter);
      return;
    case Qt::Key_Space:
      if (item >= 0) emit Activated(item, CActivateKey::kSpace);
      return;
    case Qt::Key_Left:
      if (item >= 0) emit Activated(item, CActivateKey::kLeft);
      return;
    case Qt::Key_Right:
      if (item >= 0) emit Activated(item, CActivateKey::kRight);
      return;
    default:
      QListView::keyPressEvent(event);
  }
}

// The base handler is not called, so QListView's own doubleClicked and activated signals are not
// sent. kNone tells the receiver that no key was involved.
void CResultListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) emit Activated(index.row(), CActivateKey::kNone);
}

// Replaces the base's drag, which would ask the model for its data; CResultList builds a file URL
// instead.
void CResultListView::startDrag(Qt::DropActions) { emit DragRequested(); }

CResultList::CResultList(CFindList& list, COptionRecord& options, QWidget* parent)
    : QWidget(parent), list_(list), options_(options), view_(list) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  header_ = new QHeaderView(Qt::Horizontal, this);
  // One column from the start: section 0 stands before the columns of every layout.
  headerModel_ = new QStandardItemModel(0, 1, header_);
  header_->setModel(headerModel_);
  header_->setSectionsClickable(true);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setStretchLastSection(false);
  header_->setHighlightSections(false);
  header_->setMinimumSectionSize(4);
  header_->setFixedHeight(header_->fontMetrics().height() + 6);
  listView_ = new CResultListView(this);
  model_ = new CResultModel(view_, this);
  delegate_ = new CResultDelegate(list, view_, options, this);
  // The model goes in before selectionModel() is connected below, because setModel gives the view
  // a new selection model and a connection to an earlier one would be lost.
  listView_->setModel(model_);
  listView_->setItemDelegate(delegate_);
  listView_->setUniformItemSizes(true);
  listView_->setSelectionMode(QAbstractItemView::SingleSelection);
  listView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listView_->setDragEnabled(options.fDragServer != 0);
  listView_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(header_);
  layout->addWidget(listView_, 1);
  setFocusProxy(listView_);
  header_->setVisible(options.HeaderBar != 0);
  view_.SetType(DisplayTypeOf(options.fDir != 0, options.fFile != 0));
  // Ends in UpdateHeader, which reads the view's type, the selection and the delegate's widths, so
  // all of these must be set up by now.
  ApplyStyle();

  connect(listView_, &CResultListView::Activated, this, &CResultList::Activate);
  connect(listView_, &CResultListView::DragRequested, this, &CResultList::StartDrag);
  // The selection, not the current row, says which entry the header and the
  // commands are for: a mouse click moves the current row before it selects.
  connect(listView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateHeader(); });
  connect(header_, &QHeaderView::sectionResized, this, &CResultList::HeaderResized);
  connect(header_, &QHeaderView::sectionClicked, this, &CResultList::HeaderClicked);
  connect(listView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QModelIndex index = listView_->indexAt(at);
    // The item under the mouse is selected first, so that the menu's commands find it as the
    // selected entry. A click beside the items still opens the menu.
    if (index.isValid()) SelectItem(index.row());
    if (contextMenu) contextMenu->popup(listView_->viewport()->mapToGlobal(at));
  });
}

CResultList::~CResultList() = default;

// The delegate takes the new style first, because the list's background and font are then read
// back from it.
void CResultList::ApplyStyle() {
  delegate_->SetStyle(ListStyleOf(options_));
  QPalette palette = listView_->palette();
  palette.setColor(QPalette::Base, delegate_->Style().background);
  listView_->setPalette(palette);
  listView_->setFont(delegate_->Style().font);
  // With uniform item sizes the view reuses the height of one row, so a new font needs a fresh
  // layout.
  listView_->doItemsLayout();
  listView_->viewport()->update();
  // The date column's width may follow the font.
  RelayoutHeader();
}

// UpdateHeader compares layouts, not pixels. Clearing layoutShown_ makes it set the widths again
// even when the layout is the same and only a setting or the font has changed.
void CResultList::RelayoutHeader() {
  layoutShown_ = false;
  UpdateHeader();
}

bool CResultList::ShowEntry(int entry) {
  AddEntry(entry);
  AnnounceAppended();
  return true;
}

// Changes view_ alone. Until AnnounceAppended runs, Qt does not know the new rows, so ViewFull
// does not count them and SelectItem cannot reach them.
bool CResultList::AddEntry(int entry) {
  view_.ShowEntry(entry);
  return true;
}

void CResultList::AnnounceAppended() { model_->AnnounceAppended(); }

bool CResultList::ViewFull() const {
  int rows = model_->rowCount();
  // Rows have one height.
  int rowHeight = rows > 0 ? listView_->sizeHintForRow(0) : 0;
  // 40 rows of 18 pixels make 720, which fills a viewport of 700; an exact fit counts as full, and
  // an empty list has row height 0 and is never full. The product is taken in 64 bits because a
  // long list times its row height could overflow an int.
  return rowHeight > 0 && static_cast<int64_t>(rows) * rowHeight >= listView_->viewport()->height();
}

void CResultList::Rebuild(bool keepSelection) {
  // The entry is remembered, not the item, since item numbers may shift in the rebuild. It has to
  // be read before view_ changes.
  int remembered = keepSelection ? SelectedEntry() : -1;
  view_.Rebuild();
  model_->Reset();
  if (keepSelection)
    Reselect(remembered);
  else
    UpdateHeader();
}

void CResultList::Reselect(int entry) {
  int item = entry >= 0 ? view_.ItemOf(entry) : -1;
  // On an empty list item 0 is out of range too, and SelectItem clears the selection. If nothing
  // was selected before, no signal follows, hence the direct call of UpdateHeader.
  SelectItem(item >= 0 ? item : 0);
  UpdateHeader();
}

// Follows new rows only while nothing is selected, so that the user's selected entry does not
// scroll away.
void CResultList::ScrollToEnd() {
  if (!listView_->selectionModel()->hasSelection()) listView_->scrollToBottom();
}

int CResultList::SelectedItem() const {
  QModelIndexList selected = listView_->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

int CResultList::SelectedEntry() const {
  int item = SelectedItem();
  // Between a change of view_ and the model's reset the selected row can lie past the view's end:
  // row 12 of a view that now has 5 items gives -1 instead of a read out of range.
  return item < 0 || item >= view_.ItemCount() ? -1 : view_.EntryAt(item);
}

void CResultList::SelectItem(int item) {
  // The limit is the model's row count, the rows Qt knows, so AnnounceAppended or Reset must come
  // before selecting a new item. An item out of range, such as -1, clears both the selection and
  // the current row.
  if (item < 0 || item >= model_->rowCount()) {
    listView_->selectionModel()->clear();
    return;
  }
  QModelIndex index = model_->index(item);
  listView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  listView_->scrollTo(index);
}

void CResultList::SetDisplayType(CDisplayType type) {
  // The type is kept in the settings as two flags, the same two from which the constructor derives
  // the view's type.
  options_.fDir = ShowsFolders(type);
  options_.fFile = ShowsFiles(type);
  list_.Entries().sortKey = 0;
  list_.Entries().sortDirection = 1;
  view_.SetType(type);
  layoutShown_ = false;
  Rebuild(true);
}

void CResultList::SortBy(int key) {
  // A request made during a dive is dropped, not kept for later.
  if (IsDiveRunning()) return;
  if (key == 0) {
    // Key 0 does not go through list_.Sort: the sort state is set here and the display rebuilt
    // directly.
    list_.Entries().sortKey = 0;
    list_.Entries().sortDirection = 1;
    Rebuild(true);
  } else {
    // Sorting rebuilds the display through the hooks; the selected entry
    // stays selected.
    int selected = SelectedEntry();
    list_.Sort(key);
    Reselect(selected);
  }
}

void CResultList::UpdateHeader() {
  int entry = SelectedEntry();
  CLayoutKind kind = entry < 0 ? CLayoutKind::kNone : LayoutKindOf(list_.Entries()[entry]);
  CHeaderLayout layout = HeaderLayout(view_.Type(), kind);
  // Moving between entries of the same layout ends here, without rebuilding the header's items.
  if (layoutShown_ && layout == layout_) return;
  layout_ = layout;
  layoutShown_ = true;
  // resizeSection sends sectionResized just as a drag by the user does. While this flag is set
  // HeaderResized ignores it, so laying out never writes widths into the settings.
  applyingLayout_ = true;
  // Section 0 is the indent and columns[i] sits in section i + 1, so three columns make four
  // sections. The sections must exist before they can be resized.
  headerModel_->setColumnCount(static_cast<int>(layout_.columns.size()) + 1);
  headerModel_->setHorizontalHeaderItem(0, new QStandardItem(QString()));
  header_->resizeSection(0, delegate_->ShownWidth(layout_.indent));
  for (size_t i = 0; i < layout_.columns.size(); ++i) {
    const CHeaderColumn& column = layout_.columns[i];
    int section = static_cast<int>(i) + 1;
    auto* title = new QStandardItem(QString::fromLatin1(ColumnTitle(column.column)));
    title->setTextAlignment(column.rightAligned ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    headerModel_->setHorizontalHeaderItem(section, title);
    header_->resizeSection(section,
                           column.width == CWidthKey::kRest ? kLastColumnWidth : delegate_->ShownWidth(column.width));
  }
  applyingLayout_ = false;
}

// Section 2 stands for columns[1]. The width is stored under the column's width key, so layouts
// that use the same key share it. A kRest column has no setting and returns before the write.
void CResultList::HeaderResized(int section, int, int newSize) {
  if (applyingLayout_) return;
  if (section == 0) {
    ColumnWidth(options_, layout_.indent) = newSize;
  } else if (static_cast<size_t>(section) <= layout_.columns.size()) {
    CWidthKey key = layout_.columns[static_cast<size_t>(section) - 1].width;
    if (key == CWidthKey::kRest) return;
    ColumnWidth(options_, key) = newSize;
  }
  // The delegate was built on the same options_, so the rows are repainted to follow the new
  // width.
  listView_->viewport()->update();
}

void CResultList::HeaderClicked(int section) {
  if (section == 0) {
    if (displayMenu) displayMenu->popup(header_->mapToGlobal(QPoint(0, header_->height())));
    return;
  }
  if (static_cast<size_t>(section) > layout_.columns.size()) return;
  // A negative sort key marks a column whose title does nothing when clicked.
  int key = layout_.columns[static_cast<size_t>(section) - 1].sortKey;
  if (key >= 0) SortBy(key);
}

// The signal carries no modifiers, so Ctrl and Shift are read from the application at this moment.
void CResultList::Activate(int item, CActivateKey key) {
  Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
  CActivation result =
      view_.Activate(item, key, modifiers & Qt::ControlModifier, modifiers & Qt::ShiftModifier);
  if (result.action == CActivation::Action::kOpened || result.action == CActivation::Action::kClosed) {
    // view_ has already opened or closed the entry, so the model is reset before anything reads
    // its rows. The reset loses the selection, and the row of the same number is selected again.
    model_->Reset();
    SelectItem(item);
    if (showMessage) showMessage(result.paneText);
  } else if (result.action == CActivation::Action::kTagJump && tagJump) {
    tagJump(view_.EntryAt(item));
  }
}

std::unique_ptr<QMimeData> CResultList::FileDragData(int entry, bool ctrlHeld) const {
  // The range is tested before the entry is read, since SelectedEntry gives -1 when nothing is
  // selected. An unset resolveFile also means there is nothing to drag.
  if (entry < 0 || entry >= list_.Entries().Count() || list_.Entries()[entry].IsFolder() || !resolveFile)
    return nullptr;
  std::string path = resolveFile(entry, ctrlHeld);
  if (path.empty()) return nullptr;
  auto data = std::make_unique<QMimeData>();
  data->setUrls({QUrl::fromLocalFile(FromName(path))});
  return data;
}

void CResultList::StartDrag() {
  std::unique_ptr<QMimeData> data =
      FileDragData(SelectedEntry(), QApplication::keyboardModifiers() & Qt::ControlModifier);
  if (!data) return;
  auto* drag = new QDrag(listView_);
  // The drag takes ownership of the data, and Qt deletes the drag object itself after exec. Copy
  // is the only action offered, so the target is not invited to move the file.
  drag->setMimeData(data.release());
  drag->exec(Qt::CopyAction);
}
