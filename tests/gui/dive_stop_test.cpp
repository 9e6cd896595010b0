#include <QTest>
#include <QTimer>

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

}  // namespace
