// What the result list draws in its cells: a path or a name too wide for its
// column keeps its start and its end, the name column at its default width
// holds an archive chain of three members, and a backslash is drawn as a
// backslash.
#include <QFontDatabase>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "kelpra/dive/find_list.h"
#include "kelpra/dive/result_cells.h"
#include "kelpra/shell/list_display.h"
#include "kelpra/gui/result_delegate.h"
#include "kelpra/gui/search_log_dialog.h"
#include "kelpra/gui/text_codec.h"
#include "platform/codepage.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

// A paint device that keeps the texts drawn on it, in order.
class CTextRecorder : public QPaintDevice {
 public:
  // paintEngine() is const but has to hand out a non-const pointer, which is why engine_ is
  // mutable.
  QPaintEngine* paintEngine() const override { return &engine_; }
  const std::vector<QString>& Texts() const { return engine_.texts; }

 protected:
  // Fixed answers for size and resolution, so the recorder needs no real surface; the width of
  // 2000 leaves room for the 1000 pixels that DrawnTexts paints into.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return 2000;
      case PdmHeight: return 100;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      // Qt passes this ratio as a scaled integer, so a plain 1 would be read as nearly zero.
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  struct Engine : QPaintEngine {
    // QPainter becomes active only if begin returns true; without it nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // Keeps the characters of each text item in drawing order. The base implementation would turn
    // the glyphs into paths, and the text would be lost.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.push_back(item.text()); }
    Type type() const override { return QPaintEngine::User; }
    std::vector<QString> texts;
  };
  mutable Engine engine_;
};

class ListCellsTest : public WindowTest {
 protected:
  // The texts the list draws for an item, the list 1000 pixels wide.
  std::vector<QString> DrawnTexts(int item) {
    CTextRecorder recorder;
    QPainter painter(&recorder);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 1000, List().Delegate().Style().itemHeight);
    // One paint call with the index of column 0 draws the item's whole row, so the texts of its
    // columns are recorded one after the other.
    List().Delegate().paint(&painter, option, List().ListView().model()->index(item, 0));
    painter.end();
    return recorder.Texts();
  }
  // EntryAt turns a row of the view into the index of a result entry, which is what Entries()
  // needs. Returns -1 when no hit line is shown.
  int FirstHitLine() {
    for (int item = 0; item < List().View().ItemCount(); ++item)
      if (app->Result().Entries()[List().View().EntryAt(item)].IsHitLine()) return item;
    return -1;
  }
};

TEST_F(ListCellsTest, APathAndANameTooWideForTheirColumnsKeepTheirStartsAndTheirEnds) {
  const std::string folder = "docs/a_folder_with_a_rather_long_name/and_one_more_level_below_it";
  const std::string name = "a_file_name_far_longer_than_the_name_column_is_wide_at_the_end.txt";
  env.tree.Write(folder + "/" + name, platform::Utf8ToCp932("検索\n"));
  Start({"-K:検索", "-P:" + env.tree.Path(folder), "-S1", "-D"});
  ASSERT_TRUE(DiveEnds());
  List().SetDisplayType(CDisplayType::kList);  // a hit line shows Path, Name, Line and Text
  int item = FirstHitLine();
  ASSERT_GE(item, 0);
  std::vector<QString> texts = DrawnTexts(item);
  int entry = List().View().EntryAt(item);
  const QString path = FromUtf8(CellText(app->Result(), entry, CColumn::kPath, CellOptionsOf(app->Options())));
  const QString file = FromUtf8(CellText(app->Result(), entry, CColumn::kName, CellOptionsOf(app->Options())));
  // CellText still holds the full path; the shortening happens when the cell is painted.
  ASSERT_TRUE(path.contains("and_one_more_level_below_it")) << path.toStdString();
  ASSERT_EQ(file, FromName(name));
  auto isStartOf = [](const QString& whole) {
    // Strictly shorter than the whole, so a text drawn uncut does not count as its start; the copy
    // of whole keeps the returned lambda valid.
    return [whole](const QString& text) { return !text.isEmpty() && text.size() < whole.size() && whole.startsWith(text); };
  };
  auto isEndOf = [](const QString& whole) {
    return [whole](const QString& text) { return !text.isEmpty() && text.size() < whole.size() && whole.endsWith(text); };
  };
  // The pieces come as path start, path end, name start and name end, at indexes 0 to 3.
  ASSERT_GE(texts.size(), 4u) << "the path and the name in two pieces each";
  EXPECT_TRUE(isStartOf(path)(texts[0])) << texts[0].toStdString();
  EXPECT_TRUE(isEndOf(path)(texts[1])) << texts[1].toStdString();
  EXPECT_TRUE(isStartOf(file)(texts[2])) << texts[2].toStdString();
  EXPECT_TRUE(isEndOf(file)(texts[3])) << texts[3].toStdString();
  EXPECT_TRUE(texts[3].endsWith("_end.txt")) << texts[3].toStdString();
}

TEST_F(ListCellsTest, AMiddleCutFitsItsWidthAndNeverSplitsASurrogatePair) {
  Start();
  QFontMetrics metrics(List().Delegate().Style().font);
  const QString astral = QString::fromUcs4(U"\U00020B9F");  // 𠮟, two UTF-16 units
  struct Case {
    QString text;
    int width;
  };
  // The x in front shifts the pairs by one unit: a head of two units would be x and half a
  // character, so the cut has to fall elsewhere. With width 0 nothing fits and both ends are
  // empty, which drops all of abc.
  for (const Case& c : {Case{"/home/user/some/deep/folder/file.txt", 80}, Case{astral.repeated(40), 90},
                        Case{"x" + astral.repeated(30) + "y", 61}, Case{"abc", 0}}) {
    CMiddleCut cut = MiddleCut(metrics, c.text, c.width);
    QString head = c.text.left(cut.head), tail = c.text.right(cut.tail);
    EXPECT_LE(metrics.horizontalAdvance(head) + metrics.horizontalAdvance(tail), c.width) << c.text.toStdString();
    // Strictly less: each text is too wide for its width, so the middle has to lose at least one
    // unit.
    EXPECT_LT(cut.head + cut.tail, c.text.size()) << c.text.toStdString();
    EXPECT_FALSE(!head.isEmpty() && head.back().isHighSurrogate()) << c.text.toStdString();
    EXPECT_FALSE(!tail.isEmpty() && tail.front().isLowSurrogate()) << c.text.toStdString();
  }
  // An empty cut would pass the limits above, so here, with plenty of width, both ends must hold
  // something.
  CMiddleCut wide = MiddleCut(metrics, "/a/long/path/to/a/file.txt", 1000);
  EXPECT_GT(wide.head, 0);
  EXPECT_GT(wide.tail, 0);
}

TEST_F(ListCellsTest, TheNameColumnAtItsDefaultWidthHoldsAChainOfThreeMembersAndAChosenWidthIsKept) {
  Start();
  QFontMetrics metrics(List().Delegate().Style().font);
  int shown = List().Delegate().ShownWidth(CWidthKey::kName);
  EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(kThreeMemberChain)), shown - 9);
  EXPECT_EQ(app->Options().cxName, COptionRecord::kDefaultNameWidth) << "the setting keeps following the font";
  // Until now cxName held the default constant and the shown width came from the font; a width of
  // the user's own, such as 150, is used as it is.
  app->Options().cxName = 150;
  EXPECT_EQ(List().Delegate().ShownWidth(CWidthKey::kName), 150);
}

// The fixture font draws U+005C as a yen sign, as IPAGothic does.
TEST_F(ListCellsTest, AFaceThatDrawsABackslashAsAYenSignGivesWayToOneThatDrawsABackslash) {
  // KELPRA_SOURCE must name the root of the source tree, below which the test font lies.
  std::string fixture = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/fonts/yen-backslash.ttf";
  int id = QFontDatabase::addApplicationFont(QString::fromStdString(fixture));
  ASSERT_GE(id, 0) << fixture;
  const QString yenFace = QFontDatabase::applicationFontFamilies(id).front();
  ASSERT_TRUE(DrawsBackslashAsYen(yenFace)) << "the fixture is the fault to avoid";
  // Written before Start, so that the face is already the user's setting when the window comes up;
  // the family name comes from the font file itself.
  env.tree.Write("config/kelpra/kelpra.ini", "[DispOption]\nlfFaceName=" + yenFace.toStdString() + "\n");
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  const QString shown = List().Delegate().Style().font.family();
  EXPECT_NE(shown, yenFace);
  EXPECT_FALSE(DrawsBackslashAsYen(shown)) << shown.toStdString();
  EXPECT_EQ(List().ListView().font().family(), shown);
  CSearchLogDialog log(app->Result().Log(), shown, window.get());
  EXPECT_EQ(log.ShownFont().family(), shown);
  EXPECT_EQ(app->Options().lfFaceName, yenFace.toStdString()) << "the setting stays the user's";
  // A face that draws a backslash stays.
  for (const QString& face : QFontDatabase::families())
    if (face != yenFace && !DrawsBackslashAsYen(face) && QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese)) {
      // The first Japanese face that draws a backslash is enough, hence the break.
      EXPECT_EQ(ListFontFamily(face), face);
      break;
    }
  // Application fonts belong to the whole process; left registered, the yen face would be there
  // for the tests that follow.
  QFontDatabase::removeApplicationFont(id);
}

}  // namespace
