/*
 * Checks name matching from one wildcard element up to the lists that hold several. WildcardMatch
 * is run over tables of pattern, name and expected answer, and CWildcardSet is then held to the
 * same answers. The remaining tests cover how CDFileSpec, CDPathSpec and CDFileCollect split a
 * text, drop duplicates and hand elements back by index. The tests share no state. The loops use
 * EXPECT and print the pair, so one wrong pair does not hide those after it.
 */
#include "kelpra/dive/wildcard.h"

#include <gtest/gtest.h>

#include "kelpra/dive/file_spec.h"

namespace {

// The pattern comes before the name, the same order as the arguments of WildcardMatch; swapped
// strings would still compile.
struct WildcardCase {
  const char* element;
  const char* name;
  bool matches;
};

// A dot is an ordinary character, so "*.txt" refuses "atxt", except in "*.*", which also takes
// "abc" without a dot. '*' may stand for nothing, while '?' needs exactly one character: "ab*"
// takes "ab" but "abc?" refuses "abc". A byte that is not valid UTF-8 counts as one character.
TEST(Wildcard, MatchesAsAShellMatchesFileNames) {
  const WildcardCase cases[] = {
      {"*.txt", "a.txt", true},      {"*.txt", "a.b.txt", true},   {"*.txt", "a.txt.bak", false},
      {"*.txt", "atxt", false},      {"*.*", "abc.def", true},     {"*.*", "abc", true},
      {"*", "abc", true},            {"*", "abc.txt", true},      {"ab*", "ab", true},
      {"ab*", "abc", true},          {"ab*", "abc.txt", true},    {"a?c.txt", "abc.txt", true},
      {"a?c.txt", "ac.txt", false},  {"abc?", "abc", false},       {"*.htm", "page.html", false},
      {"*.htm", "page.htm", true},   {"a.*.c", "a.b.c", true},     {"*.tar.gz", "x.tar.gz", true},
      {"readme", "readme", true},    {"readme", "readme2", false}, {"*.c", "a.c", true},
      // Names on Linux hold many dots: '*' runs over them.
      {"*q*", "README", false},      {"*q*", "faq.txt", true},     {"*-1.16.1.txt", "e.16.1.txt", false},
      {"*-1.16.1.txt", "automake-1.16.1.txt", true},               {"a*", "aclocal-1.16.1.gz", true},
      {"*16*", "aclocal-1.16.1.gz", true},                         {"*.1.gz", "aclocal-1.16.1.gz", true},
      {"*.1.gz", "aclocal.gz", false}, {"a*b*c", "aXbYbZc", true},  {"a*b*c", "aXbYc.d", false},
      {"*.*", "noextension", true},  {"**", "", true},             {"*", "", true},
      {"?", "", false},              {"a?", "a", false},           {"???", "a.b", true},
      // '?' is one character, however many bytes it takes.
      {"?.txt", "\xE6\xA4\x9C.txt", true}, {"??.txt", "\xE6\xA4\x9C.txt", false},
      {"?", "\xFF", true},
  };
  for (const WildcardCase& c : cases)
    EXPECT_EQ(WildcardMatch(c.element, c.name), c.matches) << c.element << " vs " << c.name;
}

// Case is folded on both sides but only for A to Z: the UTF-8 forms of é and É differ in their
// second byte, A9 against 89, and stay different.
TEST(Wildcard, AsciiLettersMatchInEitherCaseOnBothSides) {
  const WildcardCase cases[] = {
      {"*.txt", "A.TXT", true},       {"*.txt", "a.B.TxT", true},   {"*.txt", "A.TXT.BAK", false},
      {"*", "ABC", true},             {"*", "ABC.TXT", true},       {"ab*", "AB", true},
      {"ab*", "ABC.TXT", true},       {"a?c.txt", "A-C.TXT", true}, {"readme", "ReadMe", true},
      {"*.JPG", "photo.jpg", true},   {"M*", "Makefile.am", true},  {"*.TXT", "a.txt", true},
      {"*.txt", "a.TX\xC3\x89", false}, {"\xc3\xa9*", "\xC3\xA9t\xC3\xA9", true},
      {"*.\xc3\xa9", "a.\xC3\x89", false},  // only ASCII letters fold
      {"*.txt", ".TXT", true},        {"*.txt", "a.", false},       {"*.txt", "TXT", false},
      {"*.t", "A.T", true},           {"*.t", "a.tt", false},       {"*.", "a.", true},
  };
  for (const WildcardCase& c : cases)
    EXPECT_EQ(WildcardMatch(c.element, c.name), c.matches) << c.element << " vs " << c.name;
}

TEST(CDFileSpec, FindTellsSpecificFromMatchAll) {
  // "a.c" fits both elements, yet Find gives 1: a specific element wins over a match-all one,
  // which gives 2. No match gives 0.
  CDFileSpec spec("*.c;*.*");
  EXPECT_EQ(spec.Find("a.c"), 1);
  EXPECT_EQ(spec.Find("A.C"), 1);  // names are compared in lower case
  EXPECT_EQ(spec.Find("b.txt"), 2);
  EXPECT_EQ(spec.Find("/some/dir/a.c"), 1);
  EXPECT_EQ(CDFileSpec("*.txt").Find("b.doc"), 0);
  // A lone "*" counts as match-all just as "*.*" does, so the answer is 2 and not 1.
  EXPECT_EQ(CDFileSpec("*").Find("makefile"), 2);
  // An empty specification matches nothing; it does not mean every file.
  EXPECT_EQ(CDFileSpec("").Find("a"), 0);
  EXPECT_EQ(CDFileSpec("*.JPG").Find("photo.jpg"), 1);
  EXPECT_EQ(CDFileSpec("*").Find("a.tar.gz"), 2);
}

// Each element is put alone into a set, so the set's answer can be compared with WildcardMatch for
// all 90 pairs, the empty name included.
TEST(CWildcardSet, AgreesWithTheMatchOfOneElement) {
  const char* elements[] = {"*.txt", "*.TXT", "*.*", "*", "a*", "*.1.gz", "?.c", "*.", "readme"};
  const char* names[] = {"a.txt", "A.TXT", "a.b.txt", ".txt", "txt", "aclocal-1.16.1.gz", "x.c", "a.", "README", ""};
  for (const char* element : elements) {
    CWildcardSet set;
    set.Assign({element});
    for (const char* name : names) {
      std::vector<uint32_t> matched;
      set.Match(name, matched);
      bool expected = WildcardMatch(element, name);
      EXPECT_EQ(!matched.empty(), expected) << element << " vs " << name;
      // "a*" on "a.txt" must give 1, "*.*" on "txt" must give 2, and "*.txt" on "txt" must give 0.
      EXPECT_EQ(set.Find(name), !expected ? 0 : IsMatchAllElement(element) ? 2 : 1) << element << " vs " << name;
    }
  }
}

TEST(CDFileSpec, AddSkipsWhatAlreadyMatchesAndInsertAtRebuilds) {
  CDFileSpec spec("*.txt");
  spec.Add("*.lzh");
  spec.Add("*.txt");
  EXPECT_EQ(spec.Text(), "*.txt;*.lzh");
  CDFileSpec all("*.*");
  all.Add("*.zip");  // already matched by "*.*"
  EXPECT_EQ(all.Text(), "*.*");
  // Positions count from 0, so the new element lands between the two already there and "*.lzh"
  // moves to 2.
  spec.InsertAt(1, "*.c");
  EXPECT_EQ(spec.Text(), "*.txt;*.c;*.lzh");
  EXPECT_EQ(spec.Count(), 3);
  EXPECT_EQ(spec.GetAt(2), "*.lzh");
  // An index just past the end gives an empty text instead of failing.
  EXPECT_EQ(spec.GetAt(3), "");
}

TEST(CDPathSpec, StoresFoldersWithoutTrailingSeparatorAndHandsThemOutWithOne) {
  // Once the trailing separator is cut, "/a/" and "/a" are the same folder, so four elements
  // become three. The root keeps its only separator.
  CDPathSpec folders("/a/;/b;/a;/");
  EXPECT_EQ(folders.Text(), "/a;/b;/");
  EXPECT_EQ(folders.Count(), 3);
  EXPECT_EQ(folders.GetAt(0), "/a/");
  EXPECT_EQ(folders.GetAt(2), "/");
  CDPathSpec cased("/Docs;/docs");
  EXPECT_EQ(cased.Count(), 2);  // this file system tells case apart
}

TEST(CDFileCollect, SemicolonEndsALinkUnlessCtrlIsHeld) {
  // Both '>' and ';' separate elements here: a.zip, b.lzh, x and c.txt, at positions 0 to 3.
  CDFileCollect chain("a.zip>b.lzh;x>c.txt");
  EXPECT_EQ(chain.Count(), 4);
  EXPECT_EQ(chain.GetAt(1), "b.lzh");
  EXPECT_EQ(chain.GetAt(3), "c.txt");
}

}  // namespace
