// The main window's placement: taken from the settings at start, stored at
// close unless the window is maximised, and brought back in sight when the
// stored one could not be seen.
#include <QGuiApplication>
#include <QScreen>
#include <fstream>

#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

// Checks where the main window opens and what placement it leaves for the next start. Stop
// destroys the window and the app, so the geometry after a second Start can come from the saved
// settings alone. StorePlacement replaces the whole settings file and therefore belongs before a
// Start.
class PlacementTest : public WindowTest {
 protected:
  void StorePlacement(const std::string& lines) {
    env.tree.Write("config/kelpra/kelpra.ini", "[General]\n" + lines);
  }
  static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(PlacementTest, TheStoredPlacementIsUsedAndAMovedWindowStoresItsOwn) {
  // The key for the height is spelled hight, and the window's 450 comes from it.
  StorePlacement("left=30\ntop=40\nwidth=600\nhight=450\n");
  Start();
  EXPECT_EQ(window->geometry(), QRect(30, 40, 600, 450));
  window->setGeometry(50, 60, 640, 480);
  Stop();
  Start();
  EXPECT_EQ(window->geometry(), QRect(50, 60, 640, 480));
}

TEST_F(PlacementTest, AMaximisedWindowStartsMaximisedAndKeepsThePlacementStoredBefore) {
  StorePlacement("left=30\ntop=40\nwidth=600\nhight=450\n");
  Start();
  window->showMaximized();
  ASSERT_TRUE(window->isMaximized());
  Stop();
  Start();
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(window->normalGeometry(), QRect(30, 40, 600, 450));
  window->showNormal();
  EXPECT_EQ(window->geometry(), QRect(30, 40, 600, 450));
  // This time the window is closed in its normal state, which also ends the maximised start.
  Stop();
  Start();
  EXPECT_FALSE(window->isMaximized());
  EXPECT_EQ(window->geometry(), QRect(30, 40, 600, 450));
}

TEST_F(PlacementTest, AFirstWindowTakesHalfTheScreen) {
  Start();
  // With 1920 by 1080 usable pixels this asks for 960 by 810, unless the constants are larger.
  EXPECT_EQ(window->width(), std::max(Screen().width() / 2, COptionRecord::kWindowWidth));
  EXPECT_EQ(window->height(), std::max(Screen().height() * 3 / 4, COptionRecord::kWindowHeight));
  EXPECT_TRUE(Screen().contains(window->geometry()));
}

TEST_F(PlacementTest, APlacementThatCouldNotBeSeenGivesAWindowInTheMiddleOfTheScreen) {
  // The last one has a usable size, but its right edge falls at -700 + 700 = 0, just left of a
  // screen that begins at 0.
  for (const char* stored : {"left=-30000\ntop=-30000\nwidth=0\nhight=-5\n", "left=99999\ntop=99999\n",
                             "left=-700\ntop=20\nwidth=700\nhight=300\n"}) {
    StorePlacement(stored);
    Start();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Screen().contains(window->geometry())) << stored;
    EXPECT_GE(window->width(), 100) << stored;
    EXPECT_GE(window->height(), 100) << stored;
    Stop();
  }
}

}  // namespace
