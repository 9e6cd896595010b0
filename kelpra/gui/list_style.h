// How the result list looks, from the display settings: font, colours and
// item height.
#pragma once

#include <QColor>
#include <QFont>

#include "kelpra/shell/option_record.h"

struct CListStyle {
  QFont font;
  QColor text;
  QColor background;
  int itemHeight = 16;
  // How wide a date ("%Y/%m/%d %H:%M") is drawn in the font.
  int dateWidth = 0;
  // How wide an archive chain of three members is drawn in the font.
  int chainWidth = 0;
};

// The name column at its default width holds a chain like this one.
inline constexpr const char* kThreeMemberChain = "outer.tar.gz>inner.zip>notes.lzh>memo.txt";

CListStyle ListStyleOf(const COptionRecord& options);
// The family the font face names, or a Japanese sans family fontconfig finds
// when that face is not installed; when that family draws a backslash as a
// yen sign, as many Japanese fonts do, the first Japanese sans family that
// draws a backslash.
QString ListFontFamily(const QString& face);
bool DrawsBackslashAsYen(const QString& family);
