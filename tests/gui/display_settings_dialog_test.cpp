// The list display settings: colour rows changed through the colour dialog,
// the line spacing, OK storing and applying them, an unreadable stored
// colour refused.
#include "kelpra/gui/display_settings_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "kelpra/gui/result_delegate.h"
#include "kelpra/gui/result_list.h"
#include "tests/gui/window_fixture.h"

namespace {

using testing_support::WindowTest;

class DisplaySettingsTest : public WindowTest {
 protected:
  // Plays the user: work runs in place of the dialog's own loop and must end it with accept or
  // reject, whose result goes back to the command. The return value counts the messages of all
  // calls in the test so far, not just of this one.
  int RunCommand(std::function<void(CDisplaySettingsDialog&)> work) {
    window->runDisplaySettingsDialog = [this, work](CDisplaySettingsDialog& dialog) {
      dialog.showMessage = [this](const QString& text) { messages.push_back(text); };
      // The colour offered is ignored, so each change yields 10,20,30.
      dialog.chooseColor = [](const QColor&) { return QColor(10, 20, 30); };
      work(dialog);
      return dialog.result();
    };
    window->DisplaySettingsCommand();
    return static_cast<int>(messages.size());
  }
  std::vector<QString> messages;
};

TEST_F(DisplaySettingsTest, RowsShowTheStoredColoursAndChangeOnlyWithARowChosen) {
  Start();
  RunCommand([](CDisplaySettingsDialog& dialog) {
    // A row reads as its number, its label and then the stored colour text.
    EXPECT_EQ(dialog.Rows().item(0)->text(), QStringLiteral("1,テキストカラー,0,0,0"));
    EXPECT_EQ(dialog.Rows().item(1)->text(), QStringLiteral("2,背景色,255,255,255"));
    EXPECT_EQ(dialog.LineSpacing().value(), 30);
    EXPECT_FALSE(dialog.ChangeButton().isEnabled());
    dialog.Rows().setCurrentRow(1);
    EXPECT_TRUE(dialog.ChangeButton().isEnabled());
    dialog.reject();
  });
}

TEST_F(DisplaySettingsTest, OkStoresAndAppliesTheColourAndSpacing) {
  Start();
  // Taken before the command runs, as the height has no fixed expected value: it only has to grow
  // when the spacing goes from 30 to 100.
  int before = List().Delegate().Style().itemHeight;
  RunCommand([](CDisplaySettingsDialog& dialog) {
    dialog.Rows().setCurrentRow(1);
    // The click returns after the colour hook has answered, so the row can be read at once.
    dialog.ChangeButton().click();
    EXPECT_EQ(dialog.Rows().item(1)->text(), QStringLiteral("2,背景色,10,20,30"));
    dialog.LineSpacing().setValue(100);
    dialog.accept();
  });
  EXPECT_EQ(app->Options().bkColor, "10,20,30");
  // Only the second row was changed; the text colour must come through OK untouched.
  EXPECT_EQ(app->Options().frColor, "0,0,0");
  EXPECT_EQ(app->Options().ratioBetweenLine, 100);
  EXPECT_EQ(List().Delegate().Style().background, QColor(10, 20, 30));
  EXPECT_GT(List().Delegate().Style().itemHeight, before);
}

TEST_F(DisplaySettingsTest, AnUnreadableColourIsRefusedAndTheRowsReloaded) {
  Start();
  // Set behind the dialog's back, since the dialog itself only yields numeric colours. A colour
  // has to read as three numbers such as 0,0,0.
  app->Options().frColor = "red";
  int shown = RunCommand([](CDisplaySettingsDialog& dialog) {
    dialog.LineSpacing().setValue(70);
    // The refused OK leaves the dialog's result at Rejected, so work still has to close it with
    // reject below.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Rows().item(0)->text(), QStringLiteral("1,テキストカラー,red"));
    dialog.reject();
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(messages.at(0), QStringLiteral("設定エラー：設定できませんでした。"));
  // The spacing of 70 was acceptable by itself, but one unreadable colour keeps the whole set from
  // being stored.
  EXPECT_EQ(app->Options().ratioBetweenLine, 30);
}

}  // namespace
