/*
 * Drives CProgressText through Begin and Done and checks the text it leaves in pane 0 of the
 * recording hooks. The cases cover a chain of nested steps that grows on one line, a chain cut by
 * an unfinished step, and the bound on the length.
 */
#include "kelpra/plugins/progress_text.h"

#include <gtest/gtest.h>

#include "kelpra/common/messages.h"
#include "tests/support/recording_hooks.h"

namespace {

struct Step {
  const char* what;
  int message;
  const char* shown;  // pane 0 once the step is done
};

// One CProgressText serves all rows, so what a row shows depends on the rows before it and their
// order matters.
void RunSteps(const std::vector<Step>& steps) {
  testing_support::RecordingHooks hooks;
  CProgressText progress;
  for (const Step& step : steps) {
    progress.Begin(step.what, step.message);
    progress.Done();
    EXPECT_EQ(hooks.panes[0], step.shown) << step.what;
  }
}

// A step continues the text when it starts from what the last one produced: "b.zip>c.doc" follows
// "a.tar.gz>b.zip", so only its message is added after " / ".
TEST(ProgressText, ANestedStepIsAppendedAndAnyOtherStartsAfresh) {
  RunSteps({
      {"a.tar.gz>b.zip", msg::kExtracting, "a.tar.gz>b.zip 解凍中...OK"},
      {"b.zip>c.doc", msg::kExtracting, "a.tar.gz>b.zip 解凍中...OK / 解凍中...OK"},
      {"c.doc", msg::kConvertingDocument, "a.tar.gz>b.zip 解凍中...OK / 解凍中...OK / 文書変換中...OK"},
      // The next member of the same archive: its own text.
      {"b.zip>d.txt", msg::kExtracting, "b.zip>d.txt 解凍中...OK"},
      {"x.txt.gz>x.txt", msg::kExtracting, "x.txt.gz>x.txt 解凍中...OK"},
  });
}

// The first step never reaches Done, so the second starts afresh although it opens the same b.zip.
TEST(ProgressText, AStepAfterAFailedOneStartsAfresh) {
  testing_support::RecordingHooks hooks;
  CProgressText progress;
  progress.Begin("a.zip>b.zip", msg::kExtracting);
  EXPECT_EQ(hooks.panes[0], "a.zip>b.zip 解凍中...");
  progress.Begin("b.zip>c.txt", msg::kExtracting);
  EXPECT_EQ(hooks.panes[0], "b.zip>c.txt 解凍中...");
}

TEST(ProgressText, TheTextStaysBoundedOverManyFilesAndDeepNesting) {
  testing_support::RecordingHooks hooks;
  CProgressText progress;
  for (int i = 0; i < 20000; ++i) {
    std::string page = "page" + std::to_string(i % 7);
    progress.Begin(page + ".gz>" + page, msg::kExtracting);
    progress.Done();
    // The same document name again and again, as in many folders.
    progress.Begin("index.html", msg::kConvertingDocument);
    progress.Done();
  }
  EXPECT_LT(hooks.panes[0].size(), 200u) << hooks.panes[0];
  std::string name = "n0";
  // Every step here continues the last one. Appending " / 解凍中...OK" adds 17 bytes, so 48 unbounded
  // additions would pass 800 bytes.
  for (int depth = 1; depth < 50; ++depth) {
    std::string inner = "n" + std::to_string(depth);
    progress.Begin(name + ">" + inner, msg::kExtracting);
    progress.Done();
    name = inner;
  }
  EXPECT_LT(hooks.panes[0].size(), 200u) << hooks.panes[0];
}

}  // namespace
