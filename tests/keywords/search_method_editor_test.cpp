// The search method dialog's work on its copy of the list: the page follows
// the current entry, list edits keep names and attribute strings together,
// and only the copy back reaches the program's list.
#include "kelpra/keywords/search_method_editor.h"

#include <gtest/gtest.h>

#include "tests/keywords/sjis_text.h"
#include "tests/support/temp_tree.h"

namespace {
using keywords_test::Sjis;
using Position = CSearchMethodRecord::Position;

// Another entry chosen in the dialog's list.
void Choose(CSearchMethodEditor& editor, int index) {
  // The order matters: StorePage writes into the entry selected at that moment, so selecting first
  // would put the old page into the new entry.
  editor.StorePage();
  editor.Work().Select(index);
  editor.LoadPage();
}

TEST(SearchMethodEditor, ThePageShowsTheSelectedEntryAndStoresIntoItWhenAnotherIsChosen) {
  CSearchMethodList program;
  program.Select(1);
  CSearchMethodEditor editor(program);
  EXPECT_TRUE(editor.Page().Flag(Position::kIgnoreLineBreaks));
  // Positions count characters of the attribute string, whose character 0 is the kind, so a flag
  // is found at its position less one.
  editor.Page().flags[Position::kWholeWord - 1] = 1;
  editor.Page().otherIgnored = CDString(Sjis("・-"));
  Choose(editor, 0);
  EXPECT_EQ(editor.Work().Attributes(1).str(), Sjis("111011010・-"));
  EXPECT_FALSE(editor.Page().Flag(Position::kWholeWord));
  EXPECT_TRUE(editor.Page().otherIgnored.empty());
  // The program's list is untouched until the copy back.
  EXPECT_EQ(program.Attributes(1), "111001010");
  editor.CopyBack(program);
  EXPECT_EQ(program.Attributes(1).str(), Sjis("111011010・-"));
  // The copy back carries the selection too: the program had entry 1 selected before.
  EXPECT_EQ(program.Selection(), 0);
}

TEST(SearchMethodEditor, TheOtherTabStoresThePageAndWritesItsKind) {
  CSearchMethodList program;
  CSearchMethodEditor editor(program);
  editor.Page().flags[Position::kIgnoreSpaces - 1] = 1;
  editor.SwitchKind(CSearchMethodRecord::kEnglish);
  // Values hidden on the English page, such as the width flag, stay.
  editor.Page().flags[Position::kNonBreaking - 1] = 1;
  // StorePage is not called after the last flag is set, so CopyBack has to store the page itself.
  editor.CopyBack(program);
  // From the left: English, ignore case from the default entry, ignore spaces set before the
  // switch, and the last flag set after it.
  EXPECT_EQ(program.Attributes(0), "010001001");
  CSearchMethodEditor again(program);
  EXPECT_FALSE(again.Page().IsJapanese());
}

TEST(SearchMethodEditor, ANewEntryGetsAFullAttributeStringWhenItsPageIsStored) {
  CSearchMethodList program;
  CSearchMethodEditor editor(program);
  editor.Page().flags[Position::kIgnoreWidth - 1] = 1;
  // The page must be stored before Add moves the selection, or the width flag would end up in the
  // new entry.
  editor.StorePage();
  ASSERT_TRUE(editor.Work().Editing().Add({CDString("new"), CDString()}, true));
  // The new entry's attribute string is empty. The page then shows a fresh record, not what the
  // previous page held, so ignore case is off.
  editor.LoadPage();
  EXPECT_EQ(editor.Work().Selection(), 0);
  EXPECT_TRUE(editor.Page().IsJapanese());
  EXPECT_FALSE(editor.Page().Flag(Position::kIgnoreCase));
  Choose(editor, 1);
  EXPECT_EQ(editor.Work().Attributes(0), "100000000");
  EXPECT_EQ(editor.Work().Name(1).str(), Sjis("デフォルト"));
  EXPECT_EQ(editor.Work().Attributes(1), "111000000");
}

TEST(SearchMethodEditor, MovingAnEntryTakesItsAttributesAndTheLastEntryStays) {
  CSearchMethodList program;
  CSearchMethodEditor editor(program);
  CEntryListOf<CSearchMethod>& list = editor.Work().Editing();
  ASSERT_TRUE(list.Move(1));
  // The selection follows the moved entry, so the Remove below takes that entry and leaves the
  // other one.
  EXPECT_EQ(editor.Work().Selection(), 1);
  EXPECT_EQ(editor.Work().Name(1).str(), Sjis("デフォルト"));
  EXPECT_EQ(editor.Work().Attributes(1), "110000000");
  EXPECT_TRUE(list.Remove());
  EXPECT_FALSE(list.CanRemove());
  EXPECT_FALSE(list.Remove());
  EXPECT_EQ(editor.Work().Count(), 1u);
  EXPECT_EQ(editor.Work().Name(0).str(), Sjis("あいまい検索"));
}

TEST(SearchMethodEditor, OtherIgnoredCharactersAreCutAtTwoHundredCharacters) {
  CSearchMethodList program;
  CSearchMethodEditor editor(program);
  std::string many;
  // Each round adds two characters in three bytes, so the whole is 300 characters and 450 bytes.
  for (int i = 0; i < 150; ++i) many += Sjis("・") + "-";
  editor.Page().otherIgnored = CDString(many);
  editor.StorePage();
  CDString stored = editor.Work().Attributes(0);
  CSearchMethodRecord record;
  record.Decode(stored);
  EXPECT_EQ(record.otherIgnored.CharCount(), CSearchMethodEditor::kMostOtherIgnored);
  // The limit counts characters: 200 of them are 100 pairs of three bytes each, and no double-byte
  // character is split.
  EXPECT_EQ(record.otherIgnored.size(), 300u);
}

TEST(SearchMethodEditor, TheEditedListIsSavedAndLoaded) {
  testing_support::TempTree tree;
  platform::Profile profile(tree.Path("kelpra.ini"));
  CSearchMethodList program;
  CSearchMethodEditor editor(program);
  editor.Work().Editing().Add({CDString(Sjis("英語")), CDString()}, false);
  // The page has to show the added entry before the kind is switched, because SwitchKind stores
  // the page; without this the default entry's flags would be written into the new one.
  editor.LoadPage();
  editor.SwitchKind(CSearchMethodRecord::kEnglish);
  editor.CopyBack(program);
  ASSERT_TRUE(program.Save(profile));
  CSearchMethodList loaded;
  loaded.Load(profile);
  ASSERT_EQ(loaded.Count(), 3u);
  // Add with false placed the entry last and selected it, and that selection survives the copy
  // back and the file.
  EXPECT_EQ(loaded.Selection(), 2);
  EXPECT_EQ(loaded.Name(2).str(), Sjis("英語"));
  EXPECT_FALSE(loaded.DecodeSelected().IsJapanese());
}

}  // namespace
