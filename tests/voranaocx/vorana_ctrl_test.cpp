#include "voranaocx/control/vorana_ctrl.h"

#include <gtest/gtest.h>

#include "tests/support/temp_tree.h"
#include "voranaocx/text/text_reader.h"

namespace voranaocx {
namespace {

class VoranaCtrlTest : public ::testing::Test {
 protected:
  VoranaCtrlTest() {
    // The text converter returns the raw bytes, NULs included, and the markup one returns only the
    // ruby setting it was given, so a test can see what passed through the control.
    converters_.Set(FormatKind::kText, [](const ConverterInput& in) { return ReadWholeOpenFile(in.file); });
    converters_.Set(FormatKind::kMarkup, [](const ConverterInput& in) { return "ruby " + std::to_string(in.ruby); });
  }
  testing_support::TempTree tree_;
  ConverterTable converters_;
};

TEST_F(VoranaCtrlTest, FreshControlHasTheDefaults) {
  CvoranaCtrl control(converters_);
  EXPECT_EQ(control.Path(), "");
  EXPECT_EQ(control.Ruby(), 1);
  EXPECT_EQ(control.Cache(), 0);
  EXPECT_FALSE(control.IsModified());
}

TEST_F(VoranaCtrlTest, SettingAPropertyMarksTheControlModified) {
  // One control for each setter, so that no setter can hide behind a flag set by another.
  CvoranaCtrl path(converters_), ruby(converters_), cache(converters_);
  path.SetPath("/x");
  ruby.SetRuby(2);
  cache.SetCache(1);
  EXPECT_TRUE(path.IsModified() && ruby.IsModified() && cache.IsModified());
  EXPECT_EQ(path.Path(), "/x");
}

TEST_F(VoranaCtrlTest, ConvertSetsPathAndCutsAtTheFirstNul) {
  CvoranaCtrl control(converters_);
  // The length 12 is needed because a plain literal would end at the NUL and leave nothing to cut.
  std::string file = tree_.Write("a.txt", std::string("before\0after", 12));
  EXPECT_EQ(control.Convert(file), "before");
  EXPECT_EQ(control.Path(), file);
}

TEST_F(VoranaCtrlTest, RubyReachesTheConverter) {
  CvoranaCtrl control(converters_);
  control.SetRuby(2);
  // The file is empty, so only its name can lead to the markup converter.
  EXPECT_EQ(control.Convert(tree_.Write("a.html", "")), "ruby 2");
}

TEST_F(VoranaCtrlTest, UnreadableFileGivesEmptyText) {
  CvoranaCtrl control(converters_);
  EXPECT_EQ(control.Convert(tree_.Path("missing.txt")), "");
  EXPECT_EQ(control.Convert(tree_.Folder("folder.txt")), "");
  // The path is stored even when the file cannot be read.
  EXPECT_EQ(control.Path(), tree_.Path("folder.txt"));
}

TEST_F(VoranaCtrlTest, LoadFillsTheWindow) {
  CvoranaCtrl control(converters_);
  control.Load(tree_.Write("a.txt", "shown"));
  EXPECT_EQ(control.WindowText(), "shown");
}

}  // namespace
}  // namespace voranaocx
