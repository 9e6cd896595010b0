#include "kelpra/gui/list_style.h"

#include <QFontDatabase>
#include <algorithm>
#include <cstdlib>
#include <QFontMetrics>
#include <fontconfig/fontconfig.h>

#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/list_display.h"

namespace {

constexpr int kBitmapHeight = 16;
constexpr int kLargestPixelSize = 500;

QColor ColorOf(const std::string& text, QColor fallback) {
  int rgb[3];
  return ParseRgb(text, rgb) ? QColor(rgb[0], rgb[1], rgb[2]) : fallback;
}

QString JapaneseSansFamily() {
  QString family;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  if (!pattern) return family;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
      family = QString::fromUtf8(reinterpret_cast<const char*>(name));
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return family;
}

}  // namespace

QString ListFontFamily(const QString& face) {
  if (QFontDatabase::families().contains(face)) return face;
  static const QString fallback = JapaneseSansFamily();
  return fallback.isEmpty() ? face : fallback;
}

CListStyle ListStyleOf(const COptionRecord& options) {
  CListStyle style;
  style.font = QFont(ListFontFamily(FromUtf8(options.lfFaceName)));
  // A negative height is a character height, as zooming stores it.
  style.font.setPixelSize(options.lfHeight != 0 ? std::max(std::abs(std::clamp(options.lfHeight, -kLargestPixelSize, kLargestPixelSize)), 1) : 13);
  style.font.setWeight(QFont::Normal);
  style.text = ColorOf(options.frColor, Qt::black);
  style.background = ColorOf(options.bkColor, Qt::white);
  QFontMetrics metrics(style.font);
  style.dateWidth = metrics.horizontalAdvance(QStringLiteral("0000/00/00 00:00"));
  style.chainWidth = metrics.horizontalAdvance(QString::fromLatin1(kThreeMemberChain));
  int base = std::max(metrics.height(), kBitmapHeight);
  style.itemHeight = base * (100 + std::clamp(options.ratioBetweenLine, 0, 100)) / 100;
  return style;
}
