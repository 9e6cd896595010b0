// Dives read by worker threads through converters of their own: texts in
// other kanji codes and documents give, with many workers, the entries, flags
// and log of a dive on one thread. Under ThreadSanitizer this is where a
// converter's shared state would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelpra/dive/document_kinds.h"
#include "kelpra/dive/dive_run.h"
#include "kelpra/plugins/file_trans_array.h"
#include "platform/codepage.h"
#include "tests/shell/settings_env.h"
#include "tests/support/dive_harness.h"

namespace {

using Harness = testing_support::BasicDiveHarness<CFileTransArray>;

struct Outcome {
  std::vector<std::string> lines;  // entries, with a file entry's binary flag
  std::string log;
  CDiveOutcome outcome;
};

// before, when given, sets the harness up further just before the dive.
Outcome Dive(testing_support::SettingsEnvironment& env, const std::string& area, const std::string& keywordUtf8,
             bool expression, int workers, const std::function<void(Harness&)>& before = {}) {
  Harness dive;
  dive.workArea.CreateAll(env.tree.Folder("work"));
  CPluginSettings settings;
  for (bool& on : settings.switches) on = true;
  dive.workArea.ApplySettings(settings);
  dive.options.workers = workers;
  dive.options.readSize = 4096;  // many blocks per file
  EXPECT_TRUE(dive.Prepare(platform::Utf8ToCp932(keywordUtf8), "*.*", area));
  dive.request.expressionMode = expression;
  dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
  if (before) before(dive);
  SetDiveRunning(true);
  dive.driver.PrepareDive(dive.request);
  CSearchMethodList methods;
  CMetaChars metaChars;
  CMetaStringArray registered;
  Outcome result;
  result.outcome = RunPreparedDive(dive.driver, dive.request, methods, {metaChars, registered}, dive.options.readSize);
  dive.driver.EndDive();
  const CListEntryArray& entries = dive.list.Entries();
  std::vector<std::string> lines = dive.Lines();
  for (int i = 0; i < entries.Count(); ++i)
    result.lines.push_back(lines[static_cast<size_t>(i)] + (entries[i].binary ? " [binary]" : ""));
  result.log = dive.Log();
  return result;
}

TEST(ParallelDive, ManyWorkersWithConvertersGiveTheResultOfOne) {
  testing_support::SettingsEnvironment env;
  std::string line = "日本語の検索テキスト";
  std::string sjis = platform::Utf8ToCp932(line);
  for (int i = 0; i < 24; ++i) {
    std::string n = std::to_string(i);
    std::string text;
    for (int k = 0; k < 50 * (i % 4); ++k) text += (k % 5 ? "padding text\n" : line + " " + std::to_string(k) + "\n");
    env.tree.Write("area/d" + n + "/u.txt", text);
    env.tree.Write("area/d" + n + "/s.txt", platform::Utf8ToCp932(text));
    env.tree.Write("area/d" + n + "/p.html", "<html><body><p>前文</p><p>" + line + n + "</p></body></html>\n");
    env.tree.Write("area/d" + n + "/b.dat", sjis + std::string("\0", 1) + sjis);
  }
  std::string area = env.tree.Path("area");
  for (bool expression : {false, true}) {
    const char* keyword = expression ? "検索 && 日本語" : "検索";
    Outcome one = Dive(env, area, keyword, expression, 1);
    ASSERT_EQ(one.outcome, CDiveOutcome::kFinished);
    ASSERT_GT(one.lines.size(), 100u);
    Outcome many = Dive(env, area, keyword, expression, 6);
    EXPECT_EQ(many.outcome, one.outcome);
    EXPECT_EQ(many.lines, one.lines) << keyword;
    EXPECT_EQ(many.log, one.log) << keyword;
  }
}

// Archive members, read in memory on the dive's thread, are converted and
// matched by the workers: nested and compressed archives give, with many
// workers, the entries and log of one.
TEST(ParallelDive, ArchiveMembersOnManyWorkersGiveTheResultOfOne) {
  testing_support::SettingsEnvironment env;
  std::string line = "日本語の検索テキスト";
  for (int i = 0; i < 12; ++i) {
    std::string n = std::to_string(i);
    std::string text;
    for (int k = 0; k < 40 * (i % 3 + 1); ++k) text += (k % 4 ? "padding text\n" : line + " " + std::to_string(k) + "\n");
    env.tree.Write("src/d" + n + "/u.txt", text);
    env.tree.Write("src/d" + n + "/s.txt", platform::Utf8ToCp932(text));
    env.tree.Write("src/d" + n + "/p.html", "<html><body><p>" + line + n + "</p></body></html>\n");
    std::string pack = "tar -C '" + env.tree.Path("src") + "' -czf '" + env.tree.Path("src") + "/d" + n + ".tar.gz' d" + n;
    ASSERT_EQ(std::system(pack.c_str()), 0);
  }
  env.tree.Folder("area");
  std::string src = "'" + env.tree.Path("src") + "'";
  ASSERT_EQ(std::system(("tar -C " + src + " -cf '" + env.tree.Path("area") + "/outer.tar' d0.tar.gz d1.tar.gz d2.tar.gz d3.tar.gz").c_str()), 0);
  for (int i = 4; i < 12; ++i)
    std::filesystem::copy_file(env.tree.Path("src/d" + std::to_string(i) + ".tar.gz"),
                               env.tree.Path("area/d" + std::to_string(i) + ".tar.gz"));
  std::string area = env.tree.Path("area");
  Outcome one = Dive(env, area, "検索", false, 1);
  ASSERT_EQ(one.outcome, CDiveOutcome::kFinished);
  ASSERT_GT(one.lines.size(), 300u);
  EXPECT_NE(std::find(one.lines.begin(), one.lines.end(), "outer.tar>d0.tar.gz>d0/u.txt <utf>"), one.lines.end());
  Outcome many = Dive(env, area, "検索", false, 6);
  EXPECT_EQ(many.outcome, one.outcome);
  EXPECT_EQ(many.lines, one.lines);
  EXPECT_EQ(many.log, one.log);
}

// A file of very many hit lines is handed over part by part, faster than
// the dive's thread waits between its events: Esc, pressed once some of
// its lines are in the result, stops it at the next part.
TEST(ParallelDive, EscStopsAFileWhoseWorkerHandsItsHitLinesOverPartByPart) {
  testing_support::SettingsEnvironment env;
  constexpr int kLines = 40000;  // a record of many parts
  std::string text;
  for (int k = 0; k < kLines; ++k) text += "日本語の検索テキスト " + std::to_string(k) + "\n";
  env.tree.Write("area/big.txt", text);
  uint32_t lines = 0;
  Outcome stopped = Dive(env, env.tree.Path("area"), "検索", false, 4, [&lines](Harness& dive) {
    dive.hooks.onPump = [&dive, &lines] {
      lines = dive.list.Counters().hitLines;
      if (lines > 0) SetDiveRunning(false);  // what Esc does
    };
  });
  EXPECT_EQ(stopped.outcome, CDiveOutcome::kStopped);
  EXPECT_GT(lines, 0u);
  EXPECT_LT(lines, static_cast<uint32_t>(kLines)) << "the whole file was read after Esc";
}

}  // namespace
