/*
 * Turns the stored display settings into the result list's font, colours, column widths and row
 * height. ListStyleOf gets its font family from ListFontFamily, which turns to fontconfig's
 * Japanese families when the face is missing or draws a yen sign for a backslash. Those families
 * are looked up once and kept in statics, so a font installed while the program runs does not
 * become a fallback.
 */
#include "kelpra/gui/list_style.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainterPath>
#include <QRawFont>
#include <algorithm>
#include <cstdlib>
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

// The families fontconfig offers for Japanese sans text, best first.
QStringList JapaneseSansFamilies() {
  QStringList families;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  if (!pattern) return families;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  // Untrimmed, so a family that adds no new characters remains a candidate.
  if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
    for (int i = 0; i < sorted->nfont; ++i) {
      FcLangSet* languages = nullptr;
      FcChar8* name = nullptr;
      // FcLangEqual asks for ja itself; fonts without language data are skipped as well.
      if (FcPatternGetLangSet(sorted->fonts[i], FC_LANG, 0, &languages) != FcResultMatch ||
          FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) != FcLangEqual)
        continue;
      if (FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch) continue;
      QString family = QString::fromUtf8(reinterpret_cast<const char*>(name));
      // A family comes up once for each of its faces; its first, best place counts.
      if (!families.contains(family)) families.push_back(family);
    }
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(pattern);
  return families;
}

// The family's first choice of a face among those fontconfig offers.
QString FirstJapaneseSansFamily() {
  static const QStringList families = JapaneseSansFamilies();
  return families.isEmpty() ? QString() : families.front();
}

}  // namespace

bool DrawsBackslashAsYen(const QString& family) {
  QFont font(family);
  font.setPixelSize(32);
  QRawFont raw = QRawFont::fromFont(font);
  // A family without a backslash of its own gets one from a fallback face.
  if (!raw.isValid() || !raw.supportsCharacter(QLatin1Char('\\')) || !raw.supportsCharacter(QChar(0x00A5)))
    return false;
  QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("\\\u00A5"));
  if (glyphs.size() != 2) return false;
  // A font can map both characters to one glyph, or hold the same outline under two numbers.
  return glyphs[0] == glyphs[1] || raw.pathForGlyph(glyphs[0]) == raw.pathForGlyph(glyphs[1]);
}

QString ListFontFamily(const QString& face) {
  QString family = QFontDatabase::families().contains(face) ? face : FirstJapaneseSansFamily();
  // With no Japanese family either, the name stays and Qt picks a substitute.
  if (family.isEmpty()) family = face;
  if (!DrawsBackslashAsYen(family)) return family;
  // Paths hold backslashes; a yen sign in their place misleads.
  static const QStringList candidates = JapaneseSansFamilies();
  for (const QString& candidate : candidates)
    if (!DrawsBackslashAsYen(candidate)) return candidate;
  // All candidates draw the yen sign, so the first choice stands.
  return family;
}

// A height of 0 gives 13 pixels, -20 gives 20 and -900 is clamped to 500. The clamp precedes abs,
// which would overflow on the smallest int.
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
  // The ratio adds a percentage to the row: base 20 with ratio 25 gives 20 * 125 / 100 = 25.
  style.itemHeight = base * (100 + std::clamp(options.ratioBetweenLine, 0, 100)) / 100;
  return style;
}
