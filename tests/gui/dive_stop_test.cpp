#include <QTest>
#include <QTimer>
#include <filesystem>

#include "kelpra/common/dive_state.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

// Esc pressed while a dive lists its first hits ends the dive there: the
// list keeps what was found, the window takes commands again.
TEST_F(WindowTest, EscDuringADiveStopsIt) {
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i)
    env.tree.Write("many/f" + std::to_string(i) + ".txt", platform::Utf8ToCp932("検索\n"));
  Start({"-K:検索", "-P:" + env.tree.Path("many"), "-S1", "-D"});
  bool escPressed = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (escPressed || !IsDiveRunning() || List().View().ItemCount() == 0) return;
    escPressed = true;
    QTest::keyClick(window.get(), Qt::Key_Escape);
  });
  watcher.start(1);
  ASSERT_TRUE(DiveEnds());
  EXPECT_TRUE(escPressed);
  EXPECT_FALSE(IsDiveRunning());
  int files = window->PaneText(2).trimmed().toInt();
  EXPECT_GT(files, 0);
  EXPECT_LT(files, kFiles);
}

// Archives extracted before Esc leave nothing in the work folder once the
// window is closed, not even an empty folder.
TEST_F(WindowTest, ADiveStoppedInArchivesLeavesNothingInTheWorkFolder) {
  std::string note = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/note.txt.gz";
  constexpr int kArchives = 400;
  for (int i = 0; i < kArchives; ++i) {
    std::string copy = env.tree.Path("gz/d" + std::to_string(i % 20) + "/n" + std::to_string(i) + ".txt.gz");
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path());
    std::filesystem::copy_file(note, copy);
  }
  Start({"-K:note", "-F:*.txt", "-C1", "-P:" + env.tree.Path("gz"), "-S1", "-D"});
  // Esc goes in as the first hits are listed: a dive over members read in
  // memory may end before a timer's turn comes.
  bool escPressed = false;
  QObject::connect(List().ListView().model(), &QAbstractItemModel::rowsInserted, [&] {
    if (escPressed || !IsDiveRunning()) return;
    escPressed = true;
    QTest::keyClick(window.get(), Qt::Key_Escape);
  });
  ASSERT_TRUE(DiveEnds());
  EXPECT_TRUE(escPressed);
  EXPECT_LT(window->PaneText(2).trimmed().toInt(), kArchives);
  Stop();
  std::error_code error;
  EXPECT_TRUE(!std::filesystem::exists(env.WorkFolder()) || std::filesystem::is_empty(env.WorkFolder(), error))
      << env.WorkFolder();
}

}  // namespace
