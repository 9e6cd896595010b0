/*
 * Feeds CheckDiveRequest a keyword, a mode and an area, then checks the message, the field to
 * return to and the keyword list.
 */
#include "kelpra/shell/dive_validation.h"

#include <gtest/gtest.h>

#include "kelpra/common/messages.h"
#include "tests/support/temp_tree.h"

namespace {

class DiveCheckTest : public ::testing::Test {
 protected:
  CDiveCheck Check(std::string_view keyword, int expressionMode, const std::string& area) {
    dialog.texts.keyword = CDString(keyword);
    dialog.texts.area = area;
    dialog.request.expressionMode = expressionMode;
    return CheckDiveRequest(dialog, {metaChars, registered});
  }
  testing_support::TempTree tree;
  CMetaChars metaChars;
  CMetaStringArray registered;
  CFindDlgState dialog;
};

// Keyword and folder are both wrong here, so the message shows which is checked first. A refused
// keyword is not added to the list.
TEST_F(DiveCheckTest, TheExpressionIsCheckedBeforeTheFolders) {
  CDiveCheck check = Check("(abc", 1, tree.Path("nothere"));
  EXPECT_EQ(check.validation.message, msg::kKeywordSyntaxError);
  EXPECT_EQ(check.field, CRefusedField::kKeyword);
  EXPECT_TRUE(dialog.keywords.Items().empty());
}

TEST_F(DiveCheckTest, APlainKeywordIsNotCompiled) {
  CDiveCheck check = Check("(abc", 0, tree.Root());
  EXPECT_TRUE(check.Valid());
  EXPECT_EQ(dialog.keywords.Head(), "(abc");
}

// The area holds several folders separated by ";", and one missing folder is enough to refuse it
// even when the first exists.
TEST_F(DiveCheckTest, AMissingFolderSendsTheUserToTheArea) {
  CDiveCheck check = Check("abc", 1, tree.Root() + ";" + tree.Path("nothere"));
  EXPECT_EQ(check.validation.message, msg::kFolderNotFound);
  EXPECT_EQ(check.field, CRefusedField::kArea);
}

}  // namespace
