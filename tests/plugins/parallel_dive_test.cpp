// Dives read by worker threads through converters of their own: texts in
// other kanji codes and documents give, with many workers, the entries, flags
// and log of a dive on one thread. Under ThreadSanitizer this is where a
// converter's shared state would show.
#include <gtest/gtest.h>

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

Outcome Dive(testing_support::SettingsEnvironment& env, const std::string& area, const std::string& keywordUtf8,
             bool expression, int workers) {
  Harness dive;
  dive.workArea.CreateAll(env.tree.Folder("work"));
  CPluginSettings settings;
  settings.switches[6] = settings.switches[7] = true;
  dive.workArea.ApplySettings(settings);
  dive.options.workers = workers;
  dive.options.readSize = 4096;  // many blocks per file
  EXPECT_TRUE(dive.Prepare(platform::Utf8ToCp932(keywordUtf8), "*.*", area));
  dive.request.expressionMode = expression;
  dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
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

}  // namespace
