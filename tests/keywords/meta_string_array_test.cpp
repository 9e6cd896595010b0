/*
 * Checks the list of named keyword expressions: how references to entries are expanded, how names
 * and contents are validated, and how the list travels to and from METASTR.INI. The expansion
 * tests fill a list in memory with Add and need no file. The file tests share a fixture with a
 * temporary folder; Load ties a list to that folder, and Save then writes there. Reference and
 * parenthesis symbols come from the CMetaChars passed in, so the same entry can be written in
 * different ways.
 */
#include "kelpra/keywords/meta_string_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kelpra/common/messages.h"
#include "kelpra/keywords/key_out_logic.h"
#include "kelpra/keywords/macro_exception.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "tests/keywords/sjis_text.h"
#include "tests/support/temp_tree.h"

namespace {
using keywords_test::Sjis;

// Entries hold code page 932 bytes; converting them back lets the expected values be plain UTF-8
// literals.
std::string Utf8(const CDString& text) { return platform::Cp932ToUtf8(text.view()); }

std::vector<std::string> Names(const CMetaStringArray& list) {
  std::vector<std::string> names;
  for (const auto& entry : list.Entries()) names.push_back(Utf8(entry.name));
  return names;
}

// Each level of reference brings its own pair of parentheses, so N, which contains A, ends up as
// ((x || y) && w). They keep the operators of an entry apart from those around the reference.
TEST(MetaStringArray, ExpandsReferencesInParentheses) {
  CMetaStringArray list;
  list.Add("A", "x || y");
  list.Add("N", "[[A]] && w");
  CMetaChars meta;
  EXPECT_EQ(list.Expand("[[A]] && z", meta), "(x || y) && z");
  EXPECT_EQ(list.Expand("[[N]]", meta), "((x || y) && w)");
  EXPECT_EQ(list.Expand("[[A]] || [[A]]", meta), "(x || y) || (x || y)");
  // An opener without a closer stays as written.
  EXPECT_EQ(list.Expand("a[[A", meta), "a[[A");
  EXPECT_EQ(list.Expand("plain", meta), "plain");
}

// A and B form a cycle, which x || [[B]] enters from the other side; the rest are an empty entry,
// an unknown name and an empty name. Expand throws for these, whereas CompileExpression answers
// with a message code.
TEST(MetaStringArray, UnusableReferencesRaise) {
  CMetaStringArray list;
  list.Add("A", "[[B]]");
  list.Add("B", "[[A]]");
  list.Add("E", "");
  CMetaChars meta;
  for (const char* text : {"[[A]]", "x || [[B]]", "[[E]]", "[[missing]]", "[[]]"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(list.Expand(text, meta), CMacroException);
  }
}

// Entries 0 to 28 refer twice to the next one and entry 29 is x, so a full expansion would hold
// 2^29, over 500 million, copies of x. There is no cycle here, so a check for cycles alone would
// not stop it.
TEST(MetaStringArray, ExpansionThatDoublesAtEveryLevelIsRefused) {
  CMetaStringArray list;
  for (int n = 0; n < 30; ++n) {
    std::string next = "[[" + std::to_string(n + 1) + "]]";
    list.Add(CDString(std::to_string(n)), CDString(n == 29 ? std::string("x") : next + "||" + next));
  }
  EXPECT_THROW(list.Expand("[[0]]", CMetaChars()), CMacroException);
}

TEST(MetaStringArray, OpenerIsNeverFoundInsideADoubleByteCharacter) {
  // 裝 is 0x91 0x5B: its second byte is '['.
  CMetaStringArray list;
  list.Add("A", "x");
  CDString text(Sjis("裝[A]]"));
  EXPECT_EQ(list.Expand(text, CMetaChars()), text);
}

// A reference is the block symbol doubled, and the expansion is wrapped in the parenthesis symbols
// in force. With < and { set, [[A]] is ordinary text and stays as it is.
TEST(MetaStringArray, ReferencesFollowTheSymbolsInForce) {
  CMetaChars meta;
  meta[CMetaChars::kOpenBlock].text = "<";
  meta[CMetaChars::kCloseBlock].text = ">";
  meta[CMetaChars::kOpenParen].text = "{";
  meta[CMetaChars::kCloseParen].text = "}";
  CMetaStringArray list;
  list.Add("A", "x");
  EXPECT_EQ(list.Expand("<<A>> [[A]]", meta), "{x} [[A]]");
  EXPECT_EQ(CMetaStringArray::ReferenceText("A", meta), "<<A>>");
  EXPECT_EQ(CMetaStringArray::ReferenceText("A", CMetaChars()), "[[A]]");
}

TEST(MetaStringArray, LookupAndNameCheck) {
  CMetaStringArray list;
  list.Add("one", "1");
  list.Add("two", "2");
  // Starts at a value that neither lookup gives, so the checks prove that the index is written
  // both when the name is found and when it is not.
  int index = 7;
  EXPECT_EQ(list.Lookup("two", &index), "2");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.Lookup("Two", &index), "");  // names compare exactly
  EXPECT_EQ(index, -1);
  // The second argument is the index of the entry being edited, which may keep its own name; -1
  // stands for a new entry.
  EXPECT_EQ(list.CheckName("two", 0), msg::kDuplicateEntryName);  // renaming one to two
  EXPECT_EQ(list.CheckName("two", 1), 0);                         // its own name
  EXPECT_EQ(list.CheckName("three", -1), 0);
}

TEST(MetaStringArray, ContentCheck) {
  CMetaStringArray list;
  list.Add("A", "x");
  CMetaChars meta;
  // Empty content has its own message, distinct from the one for a reference that cannot be
  // resolved.
  EXPECT_EQ(list.CheckContent("", meta), msg::kEnterKeyword);
  EXPECT_EQ(list.CheckContent("[[A]] || y", meta), 0);
  // A new entry that refers to itself: its name is not in the list yet.
  EXPECT_EQ(list.CheckContent("[[NEW]]", meta), msg::kKeywordUnexpandable);
}

// GoogleTest builds a new fixture for each test, so no METASTR.INI carries over. File opens the
// profile by path again, which lets a test look at what is on disk and not at the state of a list.
class MetaStringFile : public ::testing::Test {
 protected:
  std::string Folder() const { return tree_.Root(); }
  platform::Profile File() const { return platform::Profile(tree_.Path("METASTR.INI")); }
  testing_support::TempTree tree_;
};

TEST_F(MetaStringFile, NoEntriesGiveTheFourSamples) {
  CMetaStringArray list;
  list.Load(Folder(), CMetaChars());
  EXPECT_EQ(list.Path(), tree_.Path("METASTR.INI"));
  ASSERT_EQ(Names(list), (std::vector<std::string>{"株式会社", "パソコンの主な接続機器", "ｳｨﾝﾄﾞｳｽﾞについての記述",
                                                   "桃太郎の登場人物"}));
  const auto& entries = list.Entries();
  // The half-width parentheses are escaped because they would otherwise group; the full-width ones
  // are no symbols and stand bare.
  EXPECT_EQ(Utf8(entries[0].content), "株式会社 || （株） || \\(株\\) || ㈱ || KK.");
  EXPECT_EQ(Utf8(entries[1].content), "ｷｰﾎﾞｰﾄﾞ || ﾏｳｽ || ﾃﾞｨｽﾌﾟﾚｲ || ｽﾋﾟｰｶｰ || ﾌﾟﾘﾝﾀ");
  EXPECT_EQ(Utf8(entries[2].content), "[Windows|ウィンドウズ][95|NT|XP|2008|Vista|7]");
  EXPECT_EQ(Utf8(entries[3].content), "桃太郎 || おじいさん || おばあさん || 犬 || 猿 || 雉");
  // Every sample compiles.
  for (const auto& entry : entries) {
    // Compiling through the reference text and not the content also exercises the lookup of the
    // name and the expansion.
    CKeyOutLogic logic;
    EXPECT_EQ(logic.CompileExpression(CMetaStringArray::ReferenceText(entry.name, CMetaChars()), CMetaChars(), &list),
              0)
        << Utf8(entry.name);
  }
}

TEST_F(MetaStringFile, SamplesAreBuiltFromTheSymbolsInForce) {
  CMetaChars words;
  words.SetWordStyle();
  CMetaStringArray list;
  list.Load(Folder(), words);
  EXPECT_EQ(Utf8(list.Entries()[3].content), "桃太郎 OR おじいさん OR おばあさん OR 犬 OR 猿 OR 雉");
}

TEST_F(MetaStringFile, SaveWritesTheListInOrderAndLoadReadsItBack) {
  CMetaStringArray list;
  list.Load(Folder(), CMetaChars());
  // The names are in neither ascending nor descending order, so a save or load that sorted them
  // would show. Load has to come first, as it gives the list its path.
  list.SetEntries({{"zeta", "z"}, {CDString(Sjis("検索")), CDString(Sjis("全文 || 検索"))}, {"alpha", "a"}});
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(File().Keys("MetaString"), (std::vector<std::string>{"zeta", "検索", "alpha"}));
  EXPECT_EQ(File().GetString("MetaString", "検索"), "全文 || 検索");
  CMetaStringArray loaded;
  loaded.Load(Folder(), CMetaChars());
  EXPECT_EQ(Names(loaded), (std::vector<std::string>{"zeta", "検索", "alpha"}));
  EXPECT_EQ(Utf8(loaded.Entries()[1].content), "全文 || 検索");
}

TEST_F(MetaStringFile, ReadLimits) {
  // A content is cut at 519 bytes, never inside a double-byte character.
  std::string longContent = std::string(300, 'y');
  for (int n = 0; n < 150; ++n) longContent += "語";
  ASSERT_TRUE(File().WriteString("MetaString", "long", longContent));
  // Names beyond 2560 bytes in all are not read.
  for (int n = 0; n < 30; ++n) {
    // A name is 99 letters and a digit, 101 bytes with the terminator; the digit changes after 26
    // names, which keeps all 30 distinct. After the 5 bytes of long, 25 names bring the total to
    // 2530, and one more would make 2631, beyond 2560.
    ASSERT_TRUE(File().WriteString("MetaString", std::string(99, 'a' + n % 26) + std::to_string(n / 26), "v"));
  }
  CMetaStringArray list;
  list.Load(Folder(), CMetaChars());
  ASSERT_FALSE(list.Entries().empty());
  const CDString& content = list.Entries()[0].content;
  EXPECT_EQ(content.size(), 518u);  // 300 bytes and 109 characters: the 110th would end at 520
  // The last character is 3 bytes long in UTF-8, though 2 in the stored text; finding it whole
  // shows that the cut did not split it.
  EXPECT_EQ(Utf8(content).substr(Utf8(content).size() - 3), "語");
  // "long" (5 bytes with its terminator), then names of 101 bytes each.
  EXPECT_EQ(list.Entries().size(), 1u + (2560 - 5) / 101);
}

TEST_F(MetaStringFile, HostileFileGivesWhatItCanRead) {
  // An overlong line, binary bytes, a section that never closes, a key
  // without a value: the readable entry survives, the rest is passed over.
  std::string text = std::string(200000, 'x') + "\n";
  // The length is given explicitly because the text begins with a zero byte, at which a plain
  // literal would end.
  text += std::string("\x00\xff\xfe=\x01\x02\n", 7);
  text += "[Other\n=orphan\n[MetaString]\nbroken\n=\nok=a || b\n";
  text += std::string("\x81=\x81\n", 4);
  tree_.Write("METASTR.INI", text);
  CMetaStringArray list;
  list.Load(Folder(), CMetaChars());
  std::vector<std::string> names = Names(list);
  EXPECT_NE(std::find(names.begin(), names.end(), "ok"), names.end());
  for (const auto& entry : list.Entries()) {
    CKeyOutLogic logic;
    logic.CompileExpression(entry.content, CMetaChars(), &list);  // must not crash, whatever it answers
  }
}

// A list filled by Add alone was never given a path by Load, so Save has nowhere to write and
// answers false.
TEST_F(MetaStringFile, WorkingCopyIsNeverSaved) {
  CMetaStringArray copy;
  copy.Add("a", "b");
  EXPECT_FALSE(copy.Save());
}

}  // namespace
