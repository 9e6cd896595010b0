// Draws one item of the result list: the bitmap at the end of the indent
// column, then the columns of the entry's layout, texts cut with an ellipsis
// of four dots (paths and archive chains in their middle), the hits of a
// hit line drawn twice so that they are bold.
#pragma once

#include <QStyledItemDelegate>
#include <vector>

#include "kelpra/dive/result_cells.h"
#include "kelpra/gui/list_style.h"

class CFindList;
class CResultView;
class COptionRecord;

class CResultDelegate : public QStyledItemDelegate {
 public:
  CResultDelegate(const CFindList& list, const CResultView& view, COptionRecord& options, QObject* parent);

  void SetStyle(const CListStyle& style) { style_ = style; }
  const CListStyle& Style() const { return style_; }
  // The width a column is drawn with: the stored one, except that the date
  // and name columns at their default widths grow to hold a whole date and
  // an archive chain of three members in the list font; a width the user
  // chose stays as it is.
  int ShownWidth(CWidthKey key) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void DrawText(QPainter& p, const QRect& cell, const std::vector<CTextSegment>& segments, bool rightAligned,
                const QColor& ink) const;
  // A path too wide for its cell loses its middle.
  void DrawPath(QPainter& p, const QRect& cell, const std::vector<CTextSegment>& segments, const QColor& ink) const;

  const CFindList& list_;
  const CResultView& view_;
  COptionRecord& options_;
  CListStyle style_;
};

// Where the text of a column is cut: the number of characters of text that
// fit into width pixels, all of them when the text fits.
int FittingLength(const QFontMetrics& metrics, const QString& text, int width);

// A path cut in its middle to fit into width pixels, ellipsis aside: the
// number of characters kept from its start and from its end.
struct CMiddleCut {
  int head = 0;
  int tail = 0;
};
CMiddleCut MiddleCut(const QFontMetrics& metrics, const QString& text, int width);
