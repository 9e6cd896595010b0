// The result list's header and its files: clicking a title sorts, the date
// column is wide enough for a whole date unless the user chose its width,
// and dragging an entry carries the URL of its file.
#include <QHeaderView>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "kelpra/dive/find_list.h"
#include "kelpra/dive/result_cells.h"
#include "kelpra/gui/result_delegate.h"
#include "kelpra/gui/text_codec.h"
#include "kelpra/shell/list_display.h"
#include "platform/file.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

// The helpers use two numberings: an item is a position in the list as shown, an entry is an index
// into the result's entries, and View().EntryAt turns the first into the second. Sorting moves
// items but not entry numbers.
class ListHeaderTest : public WindowTest {
 protected:
  // Three files whose names, sizes and finding order differ.
  void DiveSortFolder() {
    // In CP932 the keyword takes 4 bytes, so m.txt has 306 bytes, z.txt 5 and a.txt 106. By name
    // the order is a, m, z and by size z, a, m, so a sort by the wrong column shows up.
    env.tree.Write("sort/m.txt", platform::Utf8ToCp932("検索\n" + std::string(300, 'x') + "\n"));
    env.tree.Write("sort/z.txt", platform::Utf8ToCp932("検索\n"));
    env.tree.Write("sort/a.txt", platform::Utf8ToCp932("検索\n" + std::string(100, 'x') + "\n"));
    Start({"-K:検索", "-P:" + env.tree.Path("sort"), "-S1", "-D"});
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_TRUE(DiveEnds());
  }
  // The names of the file entries shown, in list order.
  std::vector<std::string> FileNames() {
    std::vector<std::string> names;
    const CResultView& view = List().View();
    for (int item = 0; item < view.ItemCount(); ++item) {
      int entry = view.EntryAt(item);
      if (IsFile(app->Result().Entries()[entry]))
        names.push_back(CellText(app->Result(), entry, CColumn::kName, CellOptionsOf(app->Options())));
    }
    return names;
  }
  // These are static so that their addresses fit the plain function pointer ItemOfKind takes.
  static bool IsFile(const CListEntry& e) { return !e.IsFolder() && !e.IsHitLine(); }
  static bool IsHitLine(const CListEntry& e) { return e.IsHitLine(); }
  static bool IsFolder(const CListEntry& e) { return e.IsFolder(); }
  // The first item whose entry is of a kind.
  int ItemOfKind(bool (*is)(const CListEntry&)) {
    const CResultView& view = List().View();
    for (int item = 0; item < view.ItemCount(); ++item)
      if (is(app->Result().Entries()[view.EntryAt(item)])) return item;
    // With no such entry shown the answer is -1, which is no valid item.
    return -1;
  }
  void ClickTitle(const QString& title) {
    QHeaderView& header = List().Header();
    for (int section = 1; section < header.count(); ++section) {
      if (header.model()->headerData(section, Qt::Horizontal).toString() != title) continue;
      // The viewport position already allows for horizontal scrolling. A section at 100 that is 60
      // wide is clicked at 130, its middle, well away from the edges that would start a resize.
      int x = header.sectionViewportPosition(section) + header.sectionSize(section) / 2;
      QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header.height() / 2));
      return;
    }
    ADD_FAILURE() << "no title " << title.toStdString();
  }
  // Gives the width in pixels, not the section's number, and -1 without a Date title. The titles
  // follow the selection, so a file has to be selected first.
  int DateSection() {
    QHeaderView& header = List().Header();
    for (int section = 1; section < header.count(); ++section)
      if (header.model()->headerData(section, Qt::Horizontal).toString() == "Date") return header.sectionSize(section);
    return -1;
  }
  // Whether the date of a file entry is drawn whole in a column shown width
  // pixels wide: the list cuts a text wider than the column less 9 pixels.
  bool DateFits(int width) {
    // Measured in the font the rows are drawn with. A column of 100 leaves 91 pixels for the text.
    QFontMetrics metrics(List().Delegate().Style().font);
    int file = List().View().EntryAt(ItemOfKind(&IsFile));
    QString date = FromUtf8(CellText(app->Result(), file, CColumn::kDate, CellOptionsOf(app->Options())));
    return metrics.horizontalAdvance(date) <= width - 9;
  }
};

TEST_F(ListHeaderTest, ClickingATitleSortsByItAndAgainTheOtherWay) {
  DiveSortFolder();
  std::vector<std::string> found = FileNames();
  ASSERT_EQ(found.size(), 3u);
  // Selecting a file puts the file titles, Name among them, into the header.
  List().SelectItem(ItemOfKind(&IsFile));
  // The entry is remembered rather than the item, because the sort may move the row while the
  // selection must stay on the same file.
  int selected = List().SelectedEntry();
  ClickTitle("Name");
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.txt", "m.txt", "z.txt"}));
  EXPECT_EQ(List().SelectedEntry(), selected);
  ClickTitle("Name");
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"z.txt", "m.txt", "a.txt"}));
  // A new title starts ascending, although the last click left Name descending.
  ClickTitle("Size");
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"z.txt", "a.txt", "m.txt"}));
  ClickTitle("Attr");  // sorts nothing
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"z.txt", "a.txt", "m.txt"}));
}

TEST_F(ListHeaderTest, ThePathTitleOfTheFileGroupedTypeGoesBackToTheOrderFound) {
  DiveSortFolder();
  std::vector<std::string> found = FileNames();
  List().SetDisplayType(CDisplayType::kFileGrouped);
  List().SelectItem(ItemOfKind(&IsFile));
  ClickTitle("Name");
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.txt", "m.txt", "z.txt"}));
  // The order found is compared with itself as recorded before the sort, so the test does not
  // depend on how the folder was read.
  ClickTitle("Path");
  EXPECT_EQ(FileNames(), found);
}

TEST_F(ListHeaderTest, TheDefaultDateWidthGrowsToShowAWholeDateInALargeFont) {
  // Written before Start, so that the window comes up with the large font.
  env.tree.Write("config/kelpra/kelpra.ini", "[DispOption]\nlfHeight=-24\n");
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  List().SelectItem(ItemOfKind(&IsFile));
  int shown = DateSection();
  EXPECT_GT(shown, 100);
  EXPECT_EQ(List().Delegate().ShownWidth(CWidthKey::kDate), shown);
  EXPECT_TRUE(DateFits(shown));
  // The setting keeps the default, so that the width follows the font.
  EXPECT_EQ(app->Options().cxDate, 100);
  QFont small(List().Delegate().Style().font.family());
  small.setPixelSize(8);
  // A whole date in 8 pixel type needs less than the default, and the width falls back to 100 but
  // not below it.
  window->SetListFont(small);
  EXPECT_EQ(DateSection(), 100);
}

TEST_F(ListHeaderTest, ADateWidthTheUserChoseIsKept) {
  // 80 is narrower than the default of 100, and the font is large: neither may widen a width found
  // in the settings.
  env.tree.Write("config/kelpra/kelpra.ini", "[DispOption]\nlfHeight=-24\ncxDate=80\n");
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  List().SelectItem(ItemOfKind(&IsFile));
  EXPECT_EQ(DateSection(), 80);
  QHeaderView& header = List().Header();
  header.resizeSection(3, 90);  // Name, Size, Date
  EXPECT_EQ(app->Options().cxDate, 90);
  EXPECT_EQ(DateSection(), 90);
  Stop();
  // No dive is asked for here; the rows come back from the tag file written at close.
  Start();
  List().SelectItem(ItemOfKind(&IsFile));
  EXPECT_EQ(DateSection(), 90);
}

TEST_F(ListHeaderTest, DraggingAFileOrHitLineCarriesTheFilesUrlAndAFolderNothing) {
  Start(DiveArguments());
  ASSERT_TRUE(DiveEnds());
  // The first file and the first hit line shown both belong to docs/a.txt, so one URL answers for
  // both kinds, with Ctrl held or not.
  QUrl a = QUrl::fromLocalFile(FromName(env.tree.Path("docs/a.txt")));
  for (bool ctrlHeld : {false, true}) {
    for (auto kind : {&IsFile, &IsHitLine}) {
      std::unique_ptr<QMimeData> data = List().FileDragData(List().View().EntryAt(ItemOfKind(kind)), ctrlHeld);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(data->urls(), QList<QUrl>{a});
    }
  }
  EXPECT_EQ(List().FileDragData(List().View().EntryAt(ItemOfKind(&IsFolder)), false), nullptr);
  // -1 stands for no entry and gives no drag data either.
  EXPECT_EQ(List().FileDragData(-1, false), nullptr);
}

TEST_F(ListHeaderTest, DraggingAnArchiveMemberCarriesItsExtractedFile) {
  std::string fixture = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/sjis.zip";
  // copy_file does not make the folder it copies into.
  std::filesystem::create_directories(env.tree.Path("arc"));
  std::filesystem::copy_file(fixture, env.tree.Path("arc/sjis.zip"));
  Start({"-K:検索", "-P:" + env.tree.Path("arc"), "-F:*.*", "-S1", "-C1", "-D"});
  ASSERT_TRUE(DiveEnds());
  int hit = ItemOfKind(&IsHitLine);
  ASSERT_GE(hit, 0) << "no hit in the member";
  std::unique_ptr<QMimeData> data = List().FileDragData(List().View().EntryAt(hit), false);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->urls().size(), 1);
  QUrl url = data->urls().front();
  ASSERT_TRUE(url.isLocalFile());
  std::string path = ToName(url.toLocalFile());
  EXPECT_TRUE(path.ends_with("/メモ.txt")) << path;
  EXPECT_EQ(path.find('>'), std::string::npos) << path;
  EXPECT_FALSE(path.starts_with(env.tree.Path("arc"))) << "the member is extracted into the work area";
  std::string text;
  // The extracted file has to be on disk once the drag data exists, with the member's bytes still
  // in CP932.
  ASSERT_TRUE(platform::ReadWholeFile(path, text)) << path;
  EXPECT_NE(text.find(platform::Utf8ToCp932("検索")), std::string::npos);
}

}  // namespace
