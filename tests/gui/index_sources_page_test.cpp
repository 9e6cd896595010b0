// The options page of the index sources: it shows what kelpra.ini holds,
// refuses a source kelpra-cli would refuse (with the parser's reason), and
// writes what kelpra-cli then dives through.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>

#include "kelpra/index/sources/source_settings.h"
#include "kelpra/index/watch/watch_settings.h"
#include "platform/xdg.h"
#include "tests/gui/options_dialog_fixture.h"
#include "tests/support/run_command.h"

namespace {

// Zero-based position of the page among the dialog's tabs, used both to open it and to see whether
// it was left; a tab inserted before it shifts the number.
constexpr int kSourcesTab = 5;

class IndexSourcesPageTest : public testing_support::OptionsDialogFixture {
 protected:
  // The dialog opened on the sources' page.
  void WorkPage(std::function<void(COptionsDialog&)> work) {
    WorkDialog([work](COptionsDialog& dialog) {
      dialog.Tabs().setCurrentIndex(kSourcesTab);
      work(dialog);
    });
  }
  // Widgets are looked up by object name. addSource adds the text to the list, while changeSource
  // applies it to the selected row.
  static void Enter(COptionsDialog& dialog, const QString& source, const char* button) {
    Find<QLineEdit>(dialog, "sourceText")->setText(source);
    Find<QPushButton>(dialog, button)->click();
  }
  static QStringList Listed(COptionsDialog& dialog) {
    QStringList shown;
    auto* list = Find<QListWidget>(dialog, "sources");
    for (int row = 0; row < list->count(); ++row) shown << list->item(row)->text();
    return shown;
  }
  // Reads kelpra.ini through a new Profile, so the tests compare what was written and not what the
  // page holds.
  kindex::CSourceSettings Stored() {
    return kindex::LoadSourceSettings(platform::Profile(env.SettingsFolder() + "/kelpra.ini"));
  }
};

TEST_F(IndexSourcesPageTest, ShowsTheStoredSourcesAndRefusesABadOneWithTheParsersReason) {
  // The ini is written before Start so that the dialog finds the sources in it; its folder is
  // created first.
  std::filesystem::create_directories(env.SettingsFolder());
  ASSERT_TRUE(kindex::SaveSourceSettings(platform::Profile(env.SettingsFolder() + "/kelpra.ini"),
                                         {{"tcp:fs1:33333", "ssh:fs2:/srv/index"}, {{"fs1:/srv/share", "/mnt/share"}}}));
  Start();
  WorkPage([&](COptionsDialog& dialog) {
    EXPECT_EQ(Listed(dialog), (QStringList{"tcp:fs1:33333", "ssh:fs2:/srv/index"}));
    auto* mappings = Find<QTableWidget>(dialog, "mappings");
    ASSERT_EQ(mappings->rowCount(), 1);
    EXPECT_EQ(mappings->item(0, 0)->text(), "fs1:/srv/share");
    EXPECT_EQ(mappings->item(0, 1)->text(), "/mnt/share");

    struct Refused {
      const char* text;
      const char* button;
      const char* reason;
    };
    // The reasons are compared as beginnings of the message. The refused text is put in front, so
    // the empty source gives a message that starts with the reason itself. In ssh:fs3:index the
    // part after the host lacks its slash, and in tcp:fs3:http the last part is no number.
    const Refused refused[] = {
        {"ssh:fs3:index", "addSource", "ssh:fs3:index: the server's path must be absolute"},
        {"tcp:fs3:http", "addSource", "tcp:fs3:http: not a port: http"},
        {"ssh:fs3:/srv/$(reboot)", "addSource", "ssh:fs3:/srv/$(reboot): the server's path must be absolute"},
        {"relative/index", "addSource", "relative/index: an index source is"},
        {"", "addSource", "an index source is"},
    };
    for (const Refused& r : refused) {
      // Cleared for each source, so a count of one belongs to this source alone. A failing ASSERT
      // leaves only this lambda; the checks after WorkPage still run.
      messages.clear();
      Enter(dialog, QString::fromUtf8(r.text), r.button);
      ASSERT_EQ(messages.size(), 1u) << r.text;
      EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(r.reason))) << messages[0].toStdString();
    }
    // A bad change leaves the line as it was.
    messages.clear();
    // Selecting a row copies its text into the edit field, from where changeSource would write it
    // back to that row.
    Find<QListWidget>(dialog, "sources")->setCurrentRow(1);
    EXPECT_EQ(Find<QLineEdit>(dialog, "sourceText")->text(), "ssh:fs2:/srv/index");
    Enter(dialog, "ssh:fs2:srv", "changeSource");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Listed(dialog), (QStringList{"tcp:fs1:33333", "ssh:fs2:/srv/index"}));
    dialog.accept();
  });
  kindex::CSourceSettings stored = Stored();
  EXPECT_EQ(stored.sources, (std::vector<std::string>{"tcp:fs1:33333", "ssh:fs2:/srv/index"}));
  ASSERT_EQ(stored.mappings.size(), 1u);
}

TEST_F(IndexSourcesPageTest, ABadPathMapKeepsThePageAndCancelWritesNothing) {
  Start();
  WorkPage([&](COptionsDialog& dialog) {
    Enter(dialog, "tcp:fs1:33333", "addSource");
    auto* mappings = Find<QTableWidget>(dialog, "mappings");
    Find<QPushButton>(dialog, "addMapping")->click();
    Find<QPushButton>(dialog, "addMapping")->click();  // left empty: no mapping
    mappings->setItem(0, 0, new QTableWidgetItem("fs1:/srv/share"));
    mappings->setItem(0, 1, new QTableWidgetItem("mnt/share"));
    // Leaving the page runs the check too: the dialog turns back to the sources' tab with one
    // message, and accept gives the second, which makes the two counted below.
    dialog.Tabs().setCurrentIndex(0);
    EXPECT_EQ(dialog.Tabs().currentIndex(), kSourcesTab);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.reject();
  });
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[0].startsWith("fs1:/srv/share: a path map leads to an absolute folder")) << messages[0].toStdString();
  EXPECT_TRUE(Stored().sources.empty());
}

TEST_F(IndexSourcesPageTest, ShowsAndWritesTheWatchsScheduleAndRefusesOneThatCannotBeKept) {
  std::filesystem::create_directories(env.SettingsFolder());
  platform::Profile settings(env.SettingsFolder() + "/kelpra.ini");
  // Only the quiet time is stored, so 7 shows that the ini is read, while 60 and 900 are the
  // defaults for absent keys.
  ASSERT_TRUE(settings.WriteInt("Index", "iWatchSettle", 7));
  Start();
  WorkPage([&](COptionsDialog& dialog) {
    EXPECT_EQ(Find<QSpinBox>(dialog, "watchSettle")->value(), 7);
    EXPECT_EQ(Find<QSpinBox>(dialog, "watchLongest")->value(), 60) << "a key not written shows its default";
    EXPECT_EQ(Find<QSpinBox>(dialog, "watchWhole")->value(), 900);
    // 5 is below the quiet time of 7, a pair that accept refuses; the 120 set afterwards is above
    // it and goes through.
    Find<QSpinBox>(dialog, "watchLongest")->setValue(5);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "a quiet time longer than a change may wait";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].indexOf("longer than it lets a change wait"), -1) << messages[0].toStdString();
    Find<QSpinBox>(dialog, "watchLongest")->setValue(120);
    Find<QSpinBox>(dialog, "watchWhole")->setValue(0);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  });
  kindex::CWatchSchedule stored = kindex::LoadWatchSchedule(settings);
  EXPECT_EQ(stored.settle.count(), 7);
  EXPECT_EQ(stored.longest.count(), 120);
  EXPECT_EQ(stored.gap.count(), 5);
  EXPECT_EQ(stored.whole.count(), 0);
}

TEST_F(IndexSourcesPageTest, WritesWhatKelpraCliThenDivesThrough) {
  std::string cli = platform::ExecutableFolder() + "/kelpra-cli";
  std::string database = env.tree.Path("served index");
  // A real index of docs is built first, because the page's source is searched at the end. The
  // database name holds a space, hence the quotes, and 2>&1 puts error text into the output.
  ASSERT_EQ(testing_support::RunCommand(cli + " --index --index-db '" + database + "' '" + env.tree.Path("docs") +
                                        "' 2>&1")
                .status,
            0);
  Start();
  WorkPage([&](COptionsDialog& dialog) {
    Enter(dialog, "tcp:fs1:33333", "addSource");
    Enter(dialog, QString::fromStdString(database), "addSource");
    Enter(dialog, QString::fromStdString(database), "addSource");  // listed once
    // Row 0 is tcp:fs1:33333; removing it leaves the database as the sole source, the second copy
    // having been ignored.
    Find<QListWidget>(dialog, "sources")->setCurrentRow(0);
    Find<QPushButton>(dialog, "removeSource")->click();
    Find<QPushButton>(dialog, "addMapping")->click();
    auto* mappings = Find<QTableWidget>(dialog, "mappings");
    mappings->setItem(0, 0, new QTableWidgetItem("fs1:/srv/share"));
    mappings->setItem(0, 1, new QTableWidgetItem("/mnt/share"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  });
  // The text after << is evaluated only when the check fails, that is when messages has a front().
  EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
  kindex::CSourceSettings stored = Stored();
  EXPECT_EQ(stored.sources, std::vector<std::string>{database});
  ASSERT_EQ(stored.mappings.size(), 1u);
  // The mapping swaps the prefix fs1:/srv/share for /mnt/share and keeps the rest, /a.txt.
  EXPECT_EQ(kindex::MappedPath("fs1:/srv/share/a.txt", stored.mappings), "/mnt/share/a.txt");
  // No --index-source: the console program takes the page's sources.
  testing_support::CommandRun run = testing_support::RunCommand(cli + " --indexed -K:検索 2>&1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(env.tree.Path("docs/a.txt")), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(env.tree.Path("docs/sub/b.txt")), std::string::npos) << run.out;
  // Only docs was indexed, so a hit under other would mean that the search went past the index.
  EXPECT_EQ(run.out.find(env.tree.Path("other")), std::string::npos) << run.out;
}

}  // namespace
