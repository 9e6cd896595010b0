/*
 * Paints the program's icons with QPainter at run time instead of loading image files. A few shape
 * helpers, for the folder, page, magnifier, row layout and arrow, take a rectangle or end points
 * and are combined by DrawTool and DrawEntry. ToolIcon and ProgramIcon paint anew at each call,
 * while EntryBitmap keeps what it has painted. Pixmaps need a running QGuiApplication, so none is
 * made before the first call.
 */
#include "kelpra/gui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

constexpr int kToolSize = 24;

const QColor kFolderYellow(0xF2, 0xC1, 0x4E);
const QColor kFolderEdge(0xA6, 0x7C, 0x1B);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kInk(0x33, 0x33, 0x33);
const QColor kSea(0x1F, 0x6F, 0xB5);

QPixmap Canvas(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap's contents are undefined, so it is cleared before anything is painted on it.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// The tab and the back are painted first and the lighter front covers them. When open, the front
// leans right past r by a tenth of its width: for a width of 20 from x 2 its upper edge runs from
// 6 to 24, so callers leave room there.
void DrawFolder(QPainter& p, QRectF r, bool open) {
  p.setPen(QPen(kFolderEdge, 1));
  p.setBrush(kFolderYellow.darker(110));
  QRectF tab(r.left(), r.top(), r.width() * 0.4, r.height() * 0.2);
  p.drawRect(tab);
  QRectF body(r.left(), r.top() + r.height() * 0.15, r.width(), r.height() * 0.85);
  p.drawRect(body);
  if (open) {
    p.setBrush(kFolderYellow.lighter(115));
    QPolygonF flap;
    flap << QPointF(body.left() + r.width() * 0.2, body.top() + body.height() * 0.35)
         << QPointF(body.right() + r.width() * 0.1, body.top() + body.height() * 0.35) << body.bottomRight()
         << body.bottomLeft();
    p.drawPolygon(flap);
  } else {
    p.setBrush(kFolderYellow);
    p.drawRect(body.adjusted(0, body.height() * 0.2, 0, 0));
  }
}

void DrawPage(QPainter& p, QRectF r, const QColor& fold, int lines) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  QPolygonF page;
  double corner = r.width() * 0.35;
  page << r.topLeft() << QPointF(r.right() - corner, r.top()) << QPointF(r.right(), r.top() + corner)
       << r.bottomRight() << r.bottomLeft();
  p.drawPolygon(page);
  p.setBrush(fold);
  QPolygonF ear;
  ear << QPointF(r.right() - corner, r.top()) << QPointF(r.right() - corner, r.top() + corner)
      << QPointF(r.right(), r.top() + corner);
  p.drawPolygon(ear);
  p.setPen(QPen(fold.darker(130), 1));
  for (int i = 0; i < lines; ++i) {
    // Spreads the lines over the height below the folded corner. A page 14 by 18 at y 2 has a
    // corner of 4.9, so three lines fall at about 8.9, 12.3 and 15.6, above the lower edge at 20.
    double y = r.top() + corner + 2 + i * (r.height() - corner - 3) / std::max(lines, 1);
    p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
  }
}

void DrawMagnifier(QPainter& p, QRectF r) {
  double d = r.width() * 0.6;
  p.setPen(QPen(kInk, r.width() / 10));
  p.setBrush(QColor(0xCF, 0xE8, 0xFF));
  p.drawEllipse(QRectF(r.left(), r.top(), d, d));
  p.setPen(QPen(kInk, r.width() / 6, Qt::SolidLine, Qt::RoundCap));
  // At 0.85 of the diameter the handle starts on the lens's rim, since a circle's lower right
  // point at 45 degrees lies at about 0.854.
  p.drawLine(QPointF(r.left() + d * 0.85, r.top() + d * 0.85), r.bottomRight());
}

// Rows of small boxes: the shape of each display type.
void DrawLayout(QPainter& p, QRectF r, const std::array<int, 4>& indents, const std::array<bool, 4>& folders) {
  double rowHeight = r.height() / 4;
  for (int i = 0; i < 4; ++i) {
    double y = r.top() + i * rowHeight + 1;
    // An indent counts eighths of the width: in the 20 wide tool rectangle at x 2, indents 0, 1
    // and 2 start at 2, 4.5 and 7. The bar beside the box shortens by as much, so the rows end at
    // the same right edge.
    double x = r.left() + indents[static_cast<size_t>(i)] * r.width() / 8;
    p.setPen(Qt::NoPen);
    p.setBrush(folders[static_cast<size_t>(i)] ? kFolderYellow : kSea);
    p.drawRect(QRectF(x, y, rowHeight - 2, rowHeight - 2));
    p.setBrush(kInk);
    p.drawRect(QRectF(x + rowHeight, y + rowHeight / 3, r.right() - x - rowHeight, rowHeight / 4));
  }
}

void DrawArrow(QPainter& p, QPointF from, QPointF to) {
  p.setPen(QPen(kSea, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  // Runs from the tip back to the start. setAngle and setLength keep a line's first point, so both
  // wings stay at the tip, 5 long whatever the length of the shaft.
  QLineF line(to, from);
  QLineF wing1 = line, wing2 = line;
  wing1.setAngle(line.angle() + 35);
  wing1.setLength(5);
  wing2.setAngle(line.angle() - 35);
  wing2.setLength(5);
  p.drawLine(wing1);
  p.drawLine(wing2);
}

QPixmap DrawTool(CToolIcon icon) {
  QPixmap pixmap = Canvas(kToolSize);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF r(2, 3, 20, 18);
  switch (icon) {
    case CToolIcon::kFolder: DrawFolder(p, r, true); break;
    case CToolIcon::kDive:
      DrawPage(p, QRectF(2, 2, 14, 18), QColor(0xDD, 0xDD, 0xDD), 3);
      DrawMagnifier(p, QRectF(9, 9, 13, 13));
      break;
    case CToolIcon::kStop: {
      p.setPen(QPen(QColor(0x80, 0, 0), 1));
      p.setBrush(QColor(0xD9, 0x2B, 0x2B));
      QPolygonF octagon;
      for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts flat sides, not corners, at the top, bottom, left and
        // right.
        double a = (22.5 + 45 * i) * M_PI / 180;
        octagon << QPointF(12 + 10 * std::cos(a), 12 + 10 * std::sin(a));
      }
      p.drawPolygon(octagon);
      p.setPen(QPen(Qt::white, 2.5));
      p.drawLine(QPointF(8, 12), QPointF(16, 12));
      break;
    }
    case CToolIcon::kTree: DrawLayout(p, r, {0, 1, 2, 2}, {true, false, false, false}); break;
    case CToolIcon::kFolderGrouped: DrawLayout(p, r, {0, 2, 2, 0}, {true, false, false, true}); break;
    case CToolIcon::kFileGrouped: DrawLayout(p, r, {0, 2, 2, 0}, {false, false, false, false}); break;
    case CToolIcon::kList: DrawLayout(p, r, {0, 0, 0, 0}, {false, false, false, false}); break;
    case CToolIcon::kOpen:
      DrawFolder(p, QRectF(2, 7, 18, 14), true);
      DrawArrow(p, QPointF(16, 11), QPointF(16, 2));
      break;
    case CToolIcon::kSave:
      DrawPage(p, QRectF(3, 2, 15, 20), QColor(0xCF, 0xE8, 0xFF), 4);
      DrawArrow(p, QPointF(19, 4), QPointF(19, 20));
      break;
  }
  return pixmap;
}

QPixmap DrawEntry(CEntryKind kind, bool open) {
  QPixmap pixmap = Canvas(16);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (kind) {
    case CEntryKind::kHitLine:
      p.setPen(Qt::NoPen);
      p.setBrush(kSea);
      p.drawEllipse(QRectF(5, 5, 6, 6));
      break;
    case CEntryKind::kFolder: DrawFolder(p, QRectF(1, 2, 14, 12), open); break;
    case CEntryKind::kProgram:
      DrawPage(p, QRectF(2, 1, 11, 14), QColor(0x9B, 0xD0, 0x8C), 0);
      p.setPen(QPen(kInk, 1.2));
      p.drawText(QRectF(2, 4, 11, 11), Qt::AlignCenter, QStringLiteral("⚙"));
      break;
    case CEntryKind::kSystem: DrawPage(p, QRectF(2, 1, 11, 14), QColor(0xC8, 0x8C, 0xD0), 2); break;
    case CEntryKind::kDocument: DrawPage(p, QRectF(2, 1, 11, 14), QColor(0xCF, 0xE8, 0xFF), 3); break;
    case CEntryKind::kOther: DrawPage(p, QRectF(2, 1, 11, 14), QColor(0xDD, 0xDD, 0xDD), 1); break;
  }
  // An open page gets a small plus at its lower right. A folder already shows its open form, and a
  // hit line looks the same either way.
  if (open && kind != CEntryKind::kFolder && kind != CEntryKind::kHitLine) {
    p.setPen(QPen(kSea, 1.5));
    p.drawLine(QPointF(12, 12), QPointF(15, 12));
    p.drawLine(QPointF(13.5, 10.5), QPointF(13.5, 13.5));
  }
  return pixmap;
}

}  // namespace

QIcon ToolIcon(CToolIcon icon) { return QIcon(DrawTool(icon)); }

// Returns a reference into a static cache, which stays valid until the program ends. Each kind has
// two neighbouring slots, closed then open: kind value 2 uses slots 4 and 5. The twelve slots hold
// kind values 0 to 5, so a further kind needs a larger array.
const QPixmap& EntryBitmap(CEntryKind kind, bool open) {
  static std::array<QPixmap, 12> bitmaps;
  size_t slot = static_cast<size_t>(kind) * 2 + (open ? 1 : 0);
  // A null pixmap marks a slot not painted yet.
  if (bitmaps[slot].isNull()) bitmaps[slot] = DrawEntry(kind, open);
  return bitmaps[slot];
}

QIcon ProgramIcon() {
  QPixmap pixmap = Canvas(64);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The page goes first, as the blue figure is laid over it and reaches past its right edge at 46
  // to 62, within the 64 of the canvas.
  DrawPage(p, QRectF(6, 4, 40, 52), QColor(0xCF, 0xE8, 0xFF), 5);
  QPainterPath dolphin;
  dolphin.moveTo(18, 48);
  dolphin.cubicTo(26, 26, 46, 20, 58, 30);
  dolphin.lineTo(62, 28);
  dolphin.lineTo(58, 34);
  dolphin.cubicTo(46, 28, 34, 36, 28, 50);
  dolphin.closeSubpath();
  p.setPen(QPen(kSea.darker(130), 1.5));
  p.setBrush(kSea);
  p.drawPath(dolphin);
  return QIcon(pixmap);
}
