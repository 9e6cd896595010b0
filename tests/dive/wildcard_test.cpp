#include "kelpra/dive/wildcard.h"

#include <gtest/gtest.h>

#include "kelpra/dive/file_spec.h"

namespace {

struct WildcardCase {
  const char* element;
  const char* name;
  bool matches;
};

TEST(Wildcard, MatchesAsTheConsequencesSay) {
  const WildcardCase cases[] = {
      {"*.txt", "a.txt", true},      {"*.txt", "a.b.txt", true},   {"*.txt", "a.txt.bak", false},
      {"*.txt", "atxt", false},      {"*.*", "abc.def", true},     {"*.*", "abc", true},
      {"*", "abc", true},            {"*", "abc.txt", false},      {"ab*", "ab", true},
      {"ab*", "abc", true},          {"ab*", "abc.txt", false},    {"a?c.txt", "abc.txt", true},
      {"a?c.txt", "ac.txt", false},  {"abc?", "abc", false},       {"*.htm", "page.html", false},
      {"*.htm", "page.htm", true},   {"a.*.c", "a.b.c", true},     {"*.tar.gz", "x.tar.gz", true},
      {"readme", "readme", true},    {"readme", "readme2", false}, {"*.c", "a.c", true},
  };
  for (const WildcardCase& c : cases)
    EXPECT_EQ(WildcardMatch(c.element, c.name), c.matches) << c.element << " vs " << c.name;
}

TEST(Wildcard, TheNamesAsciiLettersMatchInEitherCase) {
  const WildcardCase cases[] = {
      {"*.txt", "A.TXT", true},       {"*.txt", "a.B.TxT", true},   {"*.txt", "A.TXT.BAK", false},
      {"*", "ABC", true},             {"*", "ABC.TXT", false},      {"ab*", "AB", true},
      {"ab*", "ABC.TXT", false},      {"a?c.txt", "A-C.TXT", true}, {"readme", "ReadMe", true},
      {"*.JPG", "photo.JPG", false},  // elements come in lower case and are not folded
      {"*.txt", "a.TX\xC3\x89", false}, {"\xc3\xa9*", "\xC3\xA9t\xC3\xA9", true},
      {"*.\xc3\xa9", "a.\xC3\x89", false},  // only ASCII letters fold
      {"*.txt", ".TXT", true},        {"*.txt", "a.", false},       {"*.txt", "TXT", false},
      {"*.t", "A.T", true},           {"*.t", "a.tt", false},       {"*.", "a.", true},
  };
  for (const WildcardCase& c : cases)
    EXPECT_EQ(WildcardMatch(c.element, c.name), c.matches) << c.element << " vs " << c.name;
}

TEST(CDFileSpec, FindTellsSpecificFromMatchAll) {
  CDFileSpec spec("*.c;*.*");
  EXPECT_EQ(spec.Find("a.c"), 1);
  EXPECT_EQ(spec.Find("A.C"), 1);  // names are compared in lower case
  EXPECT_EQ(spec.Find("b.txt"), 2);
  EXPECT_EQ(spec.Find("/some/dir/a.c"), 1);
  EXPECT_EQ(CDFileSpec("*.txt").Find("b.doc"), 0);
  EXPECT_EQ(CDFileSpec("*").Find("makefile"), 2);
  EXPECT_EQ(CDFileSpec("").Find("a"), 0);
  // A capitalised element never matches: names are lower-cased, elements are not.
  EXPECT_EQ(CDFileSpec("*.JPG").Find("photo.jpg"), 0);
}

TEST(CDFileSpec, AddSkipsWhatAlreadyMatchesAndInsertAtRebuilds) {
  CDFileSpec spec("*.txt");
  spec.Add("*.lzh");
  spec.Add("*.txt");
  EXPECT_EQ(spec.Text(), "*.txt;*.lzh");
  CDFileSpec all("*.*");
  all.Add("*.zip");  // already matched by "*.*"
  EXPECT_EQ(all.Text(), "*.*");
  spec.InsertAt(1, "*.c");
  EXPECT_EQ(spec.Text(), "*.txt;*.c;*.lzh");
  EXPECT_EQ(spec.Count(), 3);
  EXPECT_EQ(spec.GetAt(2), "*.lzh");
  EXPECT_EQ(spec.GetAt(3), "");
}

TEST(CDPathSpec, StoresFoldersWithoutTrailingSeparatorAndHandsThemOutWithOne) {
  CDPathSpec folders("/a/;/b;/a;/");
  EXPECT_EQ(folders.Text(), "/a;/b;/");
  EXPECT_EQ(folders.Count(), 3);
  EXPECT_EQ(folders.GetAt(0), "/a/");
  EXPECT_EQ(folders.GetAt(2), "/");
  CDPathSpec cased("/Docs;/docs");
  EXPECT_EQ(cased.Count(), 2);  // this file system tells case apart
}

TEST(CDFileCollect, SemicolonEndsALinkUnlessCtrlIsHeld) {
  CDFileCollect chain("a.zip>b.lzh;x>c.txt");
  EXPECT_EQ(chain.Count(), 4);
  EXPECT_EQ(chain.GetAt(1), "b.lzh");
  EXPECT_EQ(chain.GetAt(3), "c.txt");
}

}  // namespace
