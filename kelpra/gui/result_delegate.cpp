/*
 * Paints a result row as a bitmap in the indent followed by text cells from left to right. paint
 * turns the model index into a list entry, asks for the entry's column layout and passes each cell
 * to DrawPath or DrawText. Both measure with the font in style_ and shorten what doesn't fit,
 * using binary searches over the text length. ShownWidth supplies the fixed column widths, so its
 * margins and those of the drawing methods have to agree.
 */
#include "kelpra/gui/result_delegate.h"

#include <QApplication>
#include <QPainter>

#include "kelpra/dive/find_list.h"
#include "kelpra/dive/result_view.h"
#include "kelpra/gui/icons.h"
#include "kelpra/gui/result_model.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/list_display.h"

namespace {

constexpr int kTextInset = 6;     // text starts this far inside its column
constexpr int kCutMargin = 9;     // a text wider than the column less this is cut
constexpr int kBitmapInset = 19;  // the bitmap's left edge before the indent's end
constexpr int kEllipsisWidth = 12;  // four dots two pixels apart, and a pixel before them

// With x at 100 the dots fall on 101, 104, 107 and 110, which leaves one free pixel inside
// kEllipsisWidth.
void DrawEllipsis(QPainter& p, int x, const QRect& item, const QColor& ink) {
  p.setPen(ink);
  int y = item.bottom() - 4;
  for (int dot = 0; dot < 4; ++dot) p.drawPoint(x + 1 + dot * 3, y);
}

}  // namespace

// Searches for the longest start that fits, relying on width growing with length. With ten
// characters of 8 pixels and a width of 50 it tries 5 (40, fits), 8 (64), 6 (48, fits) and 7 (56),
// and returns 6. A negative width gives 0.
int FittingLength(const QFontMetrics& metrics, const QString& text, int width) {
  if (metrics.horizontalAdvance(text) <= width) return static_cast<int>(text.size());
  int low = 0, high = static_cast<int>(text.size());
  while (low < high) {
    // Rounded up so that low = middle always advances; rounded down, low 3 and high 4 would repeat
    // forever.
    int middle = (low + high + 1) / 2;
    if (metrics.horizontalAdvance(text.left(middle)) <= width)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

// The same search measured from the end of the text.
int FittingTailLength(const QFontMetrics& metrics, const QString& text, int width) {
  int low = 0, high = static_cast<int>(text.size());
  while (low < high) {
    int middle = (low + high + 1) / 2;
    if (metrics.horizontalAdvance(text.right(middle)) <= width)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

// Meant for text wider than width; in a shorter one the two parts could overlap.
CMiddleCut MiddleCut(const QFontMetrics& metrics, const QString& text, int width) {
  int head = FittingLength(metrics, text, width / 2);
  // Neither part ends inside a surrogate pair.
  if (head > 0 && text[head - 1].isHighSurrogate()) --head;
  // The tail gets everything the head left over, not just the other half. With 8-pixel characters
  // and a width of 100, the head takes 6 of its 50 pixels' worth (48), and the tail fits 6 into
  // the remaining 52.
  int tail = FittingTailLength(metrics, text, width - metrics.horizontalAdvance(text.left(head)));
  if (tail > 0 && text[text.size() - tail].isLowSurrogate()) --tail;
  return {head, tail};
}

CResultDelegate::CResultDelegate(const CFindList& list, const CResultView& view, COptionRecord& options,
                                 QObject* parent)
    : QStyledItemDelegate(parent), list_(list), view_(view), options_(options) {}

// A stored width equal to the default is the only sign that the user hasn't chosen one. kCutMargin
// is added because DrawText cuts anything wider than the cell less that margin: a date of 110
// pixels needs 119.
int CResultDelegate::ShownWidth(CWidthKey key) const {
  int stored = ColumnWidth(options_, key);
  // The defaults were measured for a narrower face than most Japanese fonts
  // here and for names without archive chains: the time and the members
  // would be cut off.
  if (key == CWidthKey::kDate && stored == COptionRecord::kDefaultDateWidth)
    return std::max(stored, style_.dateWidth + kCutMargin);
  if (key == CWidthKey::kName && stored == COptionRecord::kDefaultNameWidth)
    return std::max(stored, style_.chainWidth + kCutMargin);
  return stored;
}

// The same for each row, so no text has to be measured for it.
QSize CResultDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {5000, style_.itemHeight};
}

void CResultDelegate::DrawText(QPainter& p, const QRect& cell, const std::vector<CTextSegment>& segments,
                               bool rightAligned, const QColor& ink) const {
  QFontMetrics metrics(style_.font);
  QString whole;
  for (const CTextSegment& segment : segments) whole += FromUtf8(segment.text);
  bool cut = metrics.horizontalAdvance(whole) > cell.width() - kCutMargin;
  // A cut text also has to leave room for the dots. In a cell of 100 pixels a text of 91 is drawn
  // whole, while one of 95 is cut to fit 82.
  int fits = cut ? FittingLength(metrics, whole, cell.width() - kTextInset - kEllipsisWidth)
                 : static_cast<int>(whole.size());
  int textWidth = metrics.horizontalAdvance(whole.left(fits));
  // A cut text starts at the left even in a right-aligned column, so its beginning stays visible.
  int x = rightAligned && !cut ? cell.right() - kTextInset - textWidth : cell.left() + kTextInset;
  int baseline = cell.top() + (cell.height() + metrics.ascent() - metrics.descent()) / 2;
  p.setPen(ink);
  // Characters still to draw, counted across segments. With 6 fitting and segments of 4, 3 and 5,
  // the first is drawn whole, two characters of the second follow, and the third is skipped.
  int left = fits;
  for (const CTextSegment& segment : segments) {
    if (left <= 0) break;
    QString piece = FromUtf8(segment.text).left(left);
    left -= static_cast<int>(piece.size());
    p.drawText(x, baseline, piece);
    // A hit is drawn once more one pixel to the right: bold.
    if (segment.hit) p.drawText(x + 1, baseline, piece);
    // The extra pixel of a bold hit is not added, so the text keeps the width measured above.
    x += metrics.horizontalAdvance(piece);
  }
  if (cut) DrawEllipsis(p, x, cell, ink);
}

void CResultDelegate::DrawPath(QPainter& p, const QRect& cell, const std::vector<CTextSegment>& segments,
                               const QColor& ink) const {
  QFontMetrics metrics(style_.font);
  QString path;
  for (const CTextSegment& segment : segments) path += FromUtf8(segment.text);
  if (metrics.horizontalAdvance(path) <= cell.width() - kCutMargin) {
    DrawText(p, cell, segments, false, ink);
    return;
  }
  // Both insets and the dots are taken off first: a cell of 200 leaves 176 for head and tail. The
  // segments are joined here, so a shortened path shows no bold hits.
  CMiddleCut cut = MiddleCut(metrics, path, cell.width() - 2 * kTextInset - kEllipsisWidth);
  int baseline = cell.top() + (cell.height() + metrics.ascent() - metrics.descent()) / 2;
  int x = cell.left() + kTextInset;
  p.setPen(ink);
  QString head = path.left(cut.head);
  p.drawText(x, baseline, head);
  x += metrics.horizontalAdvance(head);
  DrawEllipsis(p, x, cell, ink);
  p.setPen(ink);
  p.drawText(x + kEllipsisWidth, baseline, path.right(cut.tail));
}

void CResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  bool ok = false;
  int entry = index.data(CResultModel::kEntryRole).toInt(&ok);
  // Returns before save(), so the painter's save and restore stay paired.
  if (!ok || entry < 0 || entry >= list_.Entries().Count()) return;
  // Comes before the entry is read, since the cells below are built from it.
  list_.FillPendingDetails(entry);
  const CListEntry& e = list_.Entries()[entry];
  QPainter& p = *painter;
  p.save();
  p.setFont(style_.font);
  bool selected = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  p.fillRect(option.rect, selected ? palette.color(QPalette::Highlight) : style_.background);
  QColor ink = selected ? palette.color(QPalette::HighlightedText) : style_.text;

  CHeaderLayout layout = HeaderLayout(view_.Type(), LayoutKindOf(e));
  int x = option.rect.left() + ShownWidth(layout.indent);
  const QPixmap& bitmap = EntryBitmap(e.Kind(), e.numberA != 0 && !e.IsHitLine());
  p.drawPixmap(x - kBitmapInset, option.rect.top() + (option.rect.height() - bitmap.height()) / 2, bitmap);
  CCellOptions cellOptions = CellOptionsOf(options_);
  for (const CHeaderColumn& column : layout.columns) {
    // A kRest column runs to the row's right edge, so any column after it would have no room.
    int width = column.width == CWidthKey::kRest ? option.rect.right() - x : ShownWidth(column.width);
    QRect cell(x, option.rect.top(), width, option.rect.height());
    std::vector<CTextSegment> segments =
        column.column == CColumn::kText ? TextCellSegments(list_, entry, cellOptions)
                                        : std::vector<CTextSegment>{{CellText(list_, entry, column.column, cellOptions), false}};
    // Dots and insets are drawn even in a very narrow cell; the clip keeps them out of the next
    // column.
    p.setClipRect(cell);
    // A path or an archive chain keeps its start and its end, where the
    // file's own name is.
    if (column.column == CColumn::kPath || column.column == CColumn::kName)
      DrawPath(p, cell, segments, ink);
    else
      DrawText(p, cell, segments, column.rightAligned, ink);
    p.setClipping(false);
    x += width;
  }
  if (option.state & QStyle::State_HasFocus) {
    p.setPen(QPen(ink, 1, Qt::DotLine));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's size each way,
    // hence the reduction.
    p.drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  p.restore();
}
