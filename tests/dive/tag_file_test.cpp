/*
 * Checks the format of saved results from its smallest pieces up to whole files. The first tests
 * write lengths, counts and names with CTagWriter and read them back with CTagReader. The fixture
 * then runs a dive over a temporary tree, saves it with SaveTagFile, loads it into a second list
 * and compares the two. Other tests put the bytes together by hand, or alter saved ones, to reach
 * older versions, cut files and false counts; a refused file must leave the list and the request
 * as they were. The last tests cover the names proposed for such files.
 */
#include "kelpra/dive/tag_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "kelpra/common/messages.h"
#include "kelpra/dive/tag_file_archive.h"
#include "kelpra/dive/tag_file_name.h"
#include "kelpra/dive/tag_file_utf16.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "tests/support/dive_harness.h"

namespace {

using testing_support::DiveHarness;

// Entry texts and keywords are held in code page 932, while the literals in these tests are UTF-8.
std::string Sjis(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[4];
  // The unsigned type matters: a plain char above 0x7F could be negative and would print as
  // FFFFFFC3 instead of C3. The buffer holds two digits and the closing zero.
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X", c);
    out += buffer;
  }
  return out;
}

// The bytes a writer made for one text of the given length: its prefix.
std::string TextPrefix(size_t length) {
  // The text is written last and takes one byte per character, so cutting that many bytes off the
  // end leaves the prefix: for 300 characters, 303 - 300 = 3 bytes.
  CTagWriter out;
  out.Text(std::string(length, 'x'));
  return out.Bytes().substr(0, out.Bytes().size() - length);
}

TEST(TagArchive, StringLengthPrefixesTakeOneThreeOrSevenBytes) {
  struct Case {
    size_t length;
    const char* prefix;
  };
  // Up to 254 the length is one byte. From 255 on, FF is followed by a little-endian word: 300 is
  // 0x012C, hence FF 2C 01. The word 0xFFFE is taken, as FF FE FF opens a 16-bit string, so a
  // length of 0xFFFE already needs the last form, FF FF FF and a 32-bit length. 70000 is
  // 0x00011170, hence 70 11 01 00.
  for (Case c : {Case{0, "00"}, Case{254, "FE"}, Case{255, "FFFF00"}, Case{300, "FF2C01"}, Case{0xFFFD, "FFFDFF"},
                 Case{0xFFFE, "FFFFFFFEFF0000"}, Case{70000, "FFFFFF70110100"}}) {
    EXPECT_EQ(Hex(TextPrefix(c.length)), c.prefix) << c.length;
    CTagWriter out;
    out.Text(std::string(c.length, 'x'));
    // This word reads back right only if the reader took exactly the prefix and the text before
    // it.
    out.Word(0x1234);
    CTagReader in(out.Bytes());
    CDString text;
    uint16_t after = 0;
    ASSERT_TRUE(in.Text(text)) << c.length;
    ASSERT_TRUE(in.Word(after));
    EXPECT_EQ(text.size(), c.length);
    EXPECT_EQ(after, 0x1234);
  }
}

TEST(TagArchive, CountsTakeTwoOrSixBytes) {
  // Counts have no 16-bit string marker to avoid, so 0xFFFE still fits the word. 0xFFFF announces
  // a 32-bit count, which makes 2 + 4 = 6 bytes.
  for (uint32_t count : {0u, 0xFFFEu, 0xFFFFu, 0x12345678u}) {
    CTagWriter out;
    out.Count(count);
    EXPECT_EQ(out.Bytes().size(), count < 0xFFFF ? 2u : 6u);
    CTagReader in(out.Bytes());
    uint32_t read = 0;
    ASSERT_TRUE(in.Count(read));
    EXPECT_EQ(read, count);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

// The same twelve bytes are read in two ways. Text converts to code page 932, which has no é and
// gives a question mark; Name converts to UTF-8 and keeps the letter. The string is built with its
// length because it contains zero bytes.
TEST(TagArchive, SixteenBitStringsAreReadAsTextAndAsNames) {
  // 0xFF 0xFFFE, then the length again, then UTF-16LE: "café".
  const std::string wide("\xFF\xFE\xFF\x04\x63\0a\0f\0\xE9\0", 12);
  CTagReader text(wide);
  CDString sjis;
  ASSERT_TRUE(text.Text(sjis));
  EXPECT_EQ(platform::Cp932ToUtf8(sjis.view()), "caf?");
  CTagReader name(wide);
  std::string utf8;
  ASSERT_TRUE(name.Name(utf8));
  EXPECT_EQ(utf8, "café");
}

TEST(TagArchive, NamesAreShiftJisOnlyWhenThatKeepsThemWhole) {
  struct Case {
    std::string name;
    bool wide;
  };
  // The second name stays in the short form although the second byte of 表 is 0x5C, the backslash.
  // The others cannot go through code page 932 and back: é, bytes that are not valid UTF-8, and an
  // emoji.
  for (const Case& c : {Case{"plain.txt", false}, Case{"日本語\\表.txt", false}, Case{"café.txt", true},
                        Case{"\xFF\xFE\x62\x61\x64\xC3.txt", true}, Case{"emoji😀.txt", true}}) {
    CTagWriter out;
    out.Name(c.name);
    // No Shift-JIS name can start with these three bytes, because a length of 0xFFFE is never
    // written as a word; so they tell the two forms apart.
    EXPECT_EQ(out.Bytes().substr(0, 3) == std::string("\xFF\xFE\xFF"), c.wide) << c.name;
    CTagReader in(out.Bytes());
    std::string read;
    ASSERT_TRUE(in.Name(read));
    EXPECT_EQ(read, c.name);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(TagArchive, ReadsPastTheEndFailAndStayFailed) {
  // The prefix promises five bytes and two follow. Those two would be enough for the Word below,
  // which must fail all the same: after one failed read the reader refuses the next.
  CTagReader in(std::string_view("\x05\x61\x62", 3));
  CDString text;
  EXPECT_FALSE(in.Text(text));
  uint16_t word;
  EXPECT_FALSE(in.Word(word));
  EXPECT_TRUE(in.Failed());
  // After the marker, FF and FF FF announce a 32-bit length, but just three bytes are left for it,
  // so the name fails before any character is read.
  CTagReader wide(std::string_view("\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 9));
  std::string name;
  EXPECT_FALSE(wide.Name(name));
}

TEST(TagUtf16, EscapedBytesAndSurrogatePairsRoundTrip) {
  // Holds a stray continuation byte, an overlong form, an encoded surrogate and a code point above
  // U+10FFFF. File names may contain such bytes, and they must come back unchanged, next to an
  // emoji that needs a real surrogate pair.
  std::string name = "a\x80\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80z😀";
  EXPECT_FALSE(IsValidUtf8(name));
  EXPECT_EQ(Utf16ToName(NameToUtf16(name)), name);
  // A lone high surrogate stands for no byte of a name, so it becomes U+FFFD, which is EF BF BD in
  // UTF-8.
  EXPECT_EQ(Utf16ToName(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

class TagFileTest : public ::testing::Test {
 protected:
  // A keyword dive over a small tree: two files with hits, one without.
  void DiveWithHits() {
    dive.tree.Write("docs/a.txt", "first line\nsecond key line\nkey key\n");
    dive.tree.Write("docs/sub/b.txt", "key\n");
    dive.tree.Write("docs/c.txt", "nothing\n");
    // A failing ASSERT leaves only this helper and the calling test goes on, so the round trip
    // test checks the hit count again itself.
    ASSERT_TRUE(dive.Prepare("key", "*.TXT", dive.tree.Path("docs")));
    // Offsets and lengths in bytes of docs/a.txt: its second line starts at 11 and has "key" 7
    // bytes in, at 18; the third starts at 27 and has it at 27 and 31.
    dive.Run({{18, 3}, {27, 3}, {31, 3}});
  }
  // Saves the dive's result and returns the bytes of the file, so that a test can inspect or alter
  // them. It uses EXPECT because ASSERT does not compile in a function that returns a value.
  std::string Save() {
    std::string path = dive.tree.Path("result.tax");
    EXPECT_EQ(SaveTagFile(path, dive.list, dive.request), CTagFileStatus::kOk);
    std::string bytes;
    platform::ReadWholeFile(path, bytes);
    return bytes;
  }
  // Each call writes the same file anew, so a path returned earlier then leads to the newer bytes.
  std::string Write(const std::string& bytes) { return dive.tree.Write("given.tax", bytes); }

  // The dive holds the result to be saved; loaded and request below receive what is read. The
  // options must stand before loaded, which is constructed from them.
  DiveHarness dive;
  CDiveOptions options;
  CFindList loaded{options};
  CDiveRequest request;
};

void ExpectSameEntries(const CFindList& a, const CFindList& b) {
  // This has to be an ASSERT: the loop runs to the count of a and indexes b with it. The same goes
  // for the count of marks further down.
  ASSERT_EQ(a.Entries().Count(), b.Entries().Count());
  for (int i = 0; i < a.Entries().Count(); ++i) {
    const CListEntry& x = a.Entries()[i];
    const CListEntry& y = b.Entries()[i];
    EXPECT_EQ(x.path.Path(), y.path.Path()) << i;
    EXPECT_EQ(x.path.attributes, y.path.attributes) << i;
    EXPECT_EQ(x.path.writeTime, y.path.writeTime) << i;
    EXPECT_EQ(x.path.Size(), y.path.Size()) << i;
    EXPECT_EQ(x.text, y.text) << i;
    EXPECT_EQ(x.numberA, y.numberA) << i;
    EXPECT_EQ(x.numberB, y.numberB) << i;
    ASSERT_EQ(x.marks.Count(), y.marks.Count()) << i;
    for (size_t m = 0; m < x.marks.Count(); ++m) {
      EXPECT_EQ(x.marks[m].start, y.marks[m].start);
      EXPECT_EQ(x.marks[m].length, y.marks[m].length);
    }
  }
}

TEST_F(TagFileTest, DiveResultRoundTripsWhole) {
  DiveWithHits();
  ASSERT_GT(dive.list.Counters().hitLines, 0u);
  Save();
  // Cleared so that the pane texts checked at the end can only come from loading, not from the
  // dive.
  dive.hooks.panes = {};
  ASSERT_EQ(LoadTagFile(dive.tree.Path("result.tax"), loaded, request), CTagFileStatus::kOk);
  ExpectSameEntries(dive.list, loaded);
  EXPECT_EQ(loaded.Counters().scannedFiles, dive.list.Counters().scannedFiles);
  EXPECT_EQ(loaded.Counters().folderEntries, dive.list.Counters().folderEntries);
  EXPECT_EQ(loaded.Counters().fileEntries, dive.list.Counters().fileEntries);
  EXPECT_EQ(loaded.Counters().hitLines, dive.list.Counters().hitLines);
  EXPECT_EQ(loaded.Log().Text(), dive.list.Log().Text());
  EXPECT_FALSE(loaded.IsFileListing());
  EXPECT_EQ(request.keyword, "key");
  // The dive was prepared with "*.TXT"; the file types are kept in lower case.
  EXPECT_EQ(request.fileTypes.Text(), "*.txt");
  EXPECT_EQ(request.area.Path(), dive.tree.Path("docs"));
  EXPECT_EQ(request.keywordEmpty, 0);
  EXPECT_EQ(request.subFolders, 1);
  EXPECT_EQ(request.archives, 1);
  for (int i = 0; i < loaded.Entries().Count(); ++i) EXPECT_EQ(loaded.EntryLineText(i), dive.list.EntryLineText(i));
  EXPECT_EQ(dive.hooks.panes[1], "  " + std::to_string(dive.list.Counters().folderEntries));
  EXPECT_EQ(dive.hooks.panes[3], "    " + std::to_string(dive.list.Counters().hitLines));
  EXPECT_EQ(dive.hooks.panes[4], "     3");
}

TEST_F(TagFileTest, AResultWrittenInManyPiecesReadsBackWhole) {
  std::string text;
  std::vector<testing_support::WantedHit> hits;
  for (int i = 0; i < 20000; ++i) {
    std::string head = "line " + std::to_string(i) + " ";
    // The offset counts from the start of the file: the text so far plus the "line N " in front of
    // the key.
    hits.push_back({static_cast<int64_t>(text.size() + head.size()), 3});
    text += head + "key " + std::string(100, 'x') + "\n";
  }
  dive.tree.Write("docs/big.txt", text);
  // Must be above the 20000 hits, or the dive could stop short of them; the count is checked
  // before saving.
  dive.options.maxLines = 30000;
  ASSERT_TRUE(dive.Prepare("key", "*.txt", dive.tree.Path("docs")));
  dive.Run(hits);
  ASSERT_EQ(dive.list.Counters().hitLines, 20000u);
  // Above 3145728 bytes, so that the file does not fit one small buffer on its way out or in.
  EXPECT_GT(Save().size(), size_t{3} << 20);
  ASSERT_EQ(LoadTagFile(dive.tree.Path("result.tax"), loaded, request), CTagFileStatus::kOk);
  ExpectSameEntries(dive.list, loaded);
  EXPECT_EQ(loaded.Log().Text(), dive.list.Log().Text());
}

TEST_F(TagFileTest, FileListingReopensAsFileListing) {
  dive.tree.Write("docs/a.txt", "x");
  // An empty keyword makes the dive list files instead of lines. After loading, that shows in the
  // keywordEmpty flag and in the list's own state.
  ASSERT_TRUE(dive.Prepare("", "*.txt", dive.tree.Path("docs")));
  dive.Run();
  Save();
  ASSERT_EQ(LoadTagFile(dive.tree.Path("result.tax"), loaded, request), CTagFileStatus::kOk);
  EXPECT_TRUE(loaded.IsFileListing());
  EXPECT_EQ(request.keywordEmpty, 1);
  // The folder and the file; there are no hit lines.
  ASSERT_EQ(loaded.Entries().Count(), 2);
  EXPECT_EQ(loaded.EntryLineText(1), dive.tree.Path("docs/a.txt"));
}

TEST_F(TagFileTest, NarrowingResultIsSavedWithAnEmptyArea) {
  DiveWithHits();
  dive.request.area.SetPath("");
  // The last seven bytes are one zero length for the area and three words, 1, 0 and 1. The middle
  // one is keywordEmpty, which is 0 as the dive had a keyword.
  std::string bytes = Save();
  // The request ends with the area's empty string and the three flags.
  EXPECT_EQ(Hex(bytes.substr(bytes.size() - 7)), "00010000000100");
  // Set beforehand to show that loading overwrites the area with the empty one instead of leaving
  // the old path.
  request.area.SetPath("/before");
  ASSERT_EQ(LoadTagFile(dive.tree.Path("result.tax"), loaded, request), CTagFileStatus::kOk);
  EXPECT_TRUE(request.area.IsEmpty());
}

TEST_F(TagFileTest, LongPathAndLongLogUseTheWordLengthForm) {
  // 1 + 298 + 1 = 300 characters, or 0x012C. That is above 254, so the path, like the log of 300
  // letters below, gets the prefix FF 2C 01.
  std::string longPath = "/" + std::string(298, 'p') + "/";
  CListEntry* entry = dive.list.Entries().Append();
  entry->path.SetPath(longPath);
  dive.list.Log().SetText(CDString(std::string(300, 'L')));
  std::string bytes = Save();
  // version 2, counters 16, entry count 4: the entry's path follows.
  EXPECT_EQ(Hex(bytes.substr(22, 3)), "FF2C01");
  EXPECT_NE(bytes.find(std::string("\xFF\x2C\x01") + std::string(300, 'L')), std::string::npos);
  ASSERT_EQ(LoadTagFile(dive.tree.Path("result.tax"), loaded, request), CTagFileStatus::kOk);
  EXPECT_EQ(loaded.Entries()[0].path.Path(), longPath);
  EXPECT_EQ(loaded.Log().Text().size(), 300u);
}

TEST_F(TagFileTest, NameShiftJisCannotHoldReadsBackTheSame) {
  dive.tree.Write("docs/café.txt", "key\n");
  ASSERT_TRUE(dive.Prepare("key", "*.txt", dive.tree.Path("docs")));
  dive.Run({{0, 3}});
  // The folder, the file and one hit line.
  ASSERT_EQ(dive.list.Entries().Count(), 3);
  Save();
  ASSERT_EQ(LoadTagFile(dive.tree.Path("result.tax"), loaded, request), CTagFileStatus::kOk);
  EXPECT_EQ(loaded.Entries()[1].path.Path(), "café.txt");
  EXPECT_EQ(loaded.EntryLineText(2), dive.tree.Path("docs/café.txt") + "(1):key");
}

TEST_F(TagFileTest, VersionsOutsideTheReadRangeAreRefusedWithMessage660) {
  DiveWithHits();
  std::string bytes = Save();
  CListEntry* kept = loaded.Entries().Append();
  kept->path.SetPath("/kept/");
  struct Case {
    uint16_t version;
    CTagFileStatus status;
  };
  // Both ends of the range, 171 and 200, are read, and the numbers next to them are refused. Only
  // the version differs between the cases, so nothing else in the bytes can cause the refusal.
  for (Case c : {Case{171, CTagFileStatus::kOk}, Case{200, CTagFileStatus::kOk},
                 Case{170, CTagFileStatus::kWrongVersion}, Case{201, CTagFileStatus::kWrongVersion}}) {
    CFindList list(options);
    list.Entries().Append()->path.SetPath("/kept/");
    // The version is the first word of the file, low byte first: 200 is C8 00.
    bytes[0] = static_cast<char>(c.version & 0xFF);
    bytes[1] = static_cast<char>(c.version >> 8);
    dive.hooks.boxes.clear();
    EXPECT_EQ(LoadTagFile(Write(bytes), list, request), c.status) << c.version;
    if (c.status == CTagFileStatus::kOk) {
      EXPECT_TRUE(dive.hooks.boxes.empty());
      EXPECT_EQ(list.Entries().Count(), dive.list.Entries().Count());
    } else {
      // A refusal shows exactly one message box and keeps the entry that was in the list.
      EXPECT_EQ(dive.hooks.boxes, std::vector<std::string>{std::string(MessageUtf8(msg::kTagFileVersion))});
      ASSERT_EQ(list.Entries().Count(), 1);
      EXPECT_EQ(list.Entries()[0].path.Path(), "/kept/");
    }
  }
}

TEST_F(TagFileTest, FileCutShortAnywhereIsRefusedAndChangesNothing) {
  DiveWithHits();
  std::string bytes = Save();
  // Runs over every length from the empty file to one byte short of the whole. As even the last
  // cut changes nothing, what is read may reach the list and the request only after the final flag
  // has been read.
  for (size_t length = 0; length < bytes.size(); ++length) {
    CFindList list(options);
    list.Entries().Append()->path.SetPath("/kept/");
    CDiveRequest before;
    before.keyword = "old";
    EXPECT_EQ(LoadTagFile(Write(bytes.substr(0, length)), list, before), CTagFileStatus::kDamaged) << length;
    EXPECT_EQ(list.Entries().Count(), 1);
    EXPECT_EQ(before.keyword, "old");
  }
}

TEST_F(TagFileTest, AnyDamagedByteIsReadSafely) {
  DiveWithHits();
  std::string bytes = Save();
  for (size_t at = 0; at < bytes.size(); ++at) {
    // Zero shortens lengths and counts, FF switches a length to its longer form, and 7F in a high
    // byte makes a huge number: in byte 21, the top of the entry count, it asks for over two
    // billion entries.
    for (char damage : {'\x00', '\xFF', '\x7F'}) {
      std::string damaged = bytes;
      damaged[at] = damage;
      CFindList list(options);
      CDiveRequest read;
      CTagFileStatus status = LoadTagFile(Write(damaged), list, read);
      // Many changed bytes are plain text and still load, so kOk is allowed here. Running out of
      // memory is not, as it would mean that a damaged count had been believed.
      EXPECT_NE(status, CTagFileStatus::kOutOfMemory) << at;
      if (status != CTagFileStatus::kOk) {
        EXPECT_EQ(list.Entries().Count(), 0) << at;
      }
    }
  }
}

TEST_F(TagFileTest, EntryCountBeyondTheFileIsRefusedWithoutReservingIt) {
  CTagWriter out;
  out.Word(200);
  for (int i = 0; i < 4; ++i) out.Dword(0);
  // Announces 2147483647 entries with 100 bytes behind it. The expected status is kDamaged, so the
  // count has to be checked against what remains in the file before memory is taken for it.
  out.Dword(0x7FFFFFFF);
  EXPECT_EQ(LoadTagFile(Write(out.Bytes() + std::string(100, '\0')), loaded, request), CTagFileStatus::kDamaged);
  CTagWriter marks;
  marks.Word(200);
  for (int i = 0; i < 4; ++i) marks.Dword(0);
  marks.Dword(1);
  marks.Text("");
  marks.Dword(0);
  // This value in the place of the time means that a 64-bit time follows.
  marks.Dword(0x8000000A);
  marks.Qword(0);
  marks.Dword(0);
  marks.Dword(0);
  marks.Text("t");
  marks.Dword(1);
  marks.Dword(0);
  // The same check one level down: one whole entry, then 4294967280 marks with 64 bytes left.
  marks.Count(0xFFFFFFF0);
  EXPECT_EQ(LoadTagFile(Write(marks.Bytes() + std::string(64, '\0')), loaded, request), CTagFileStatus::kDamaged);
  EXPECT_EQ(LoadTagFile(dive.tree.Path("missing.tax"), loaded, request), CTagFileStatus::kCannotOpen);
}

TEST_F(TagFileTest, OldThirtyTwoBitTimeIsReadAsASignedTime) {
  CTagWriter out;
  out.Word(180);
  // The four counters at the head of the file; the number of entries comes after them.
  for (int i = 0; i < 4; ++i) out.Dword(1);
  out.Dword(2);
  out.Name("/old/");
  out.Dword(0x10);
  out.Dword(0xFFFFFFFF);  // -1, no QWORD follows
  out.Dword(0);
  out.Dword(0);
  out.Text("");
  out.Dword(1);
  out.Dword(0xFFFFFFFF);
  out.Count(0);
  out.Name("a.txt");
  out.Dword(0x20);
  out.Dword(1000000000);
  // The high half of the size comes before the low one: 1 and 5 give 4294967296 + 5.
  out.Dword(1);
  out.Dword(5);
  out.Text("");
  out.Dword(0);
  out.Dword(0xFFFFFFFF);
  out.Count(0);
  // After the entries come the log, the keyword, the file types and the area, then the three flags
  // as words.
  for (std::string_view text : {"log", "kw", "*.txt", "/old"}) out.Text(text);
  for (uint16_t flag : {1, 0, 1}) out.Word(flag);
  ASSERT_EQ(LoadTagFile(Write(out.Bytes()), loaded, request), CTagFileStatus::kOk);
  ASSERT_EQ(loaded.Entries().Count(), 2);
  EXPECT_EQ(loaded.Entries()[0].path.writeTime, -1);
  EXPECT_EQ(loaded.Entries()[0].numberB, -1);
  EXPECT_EQ(loaded.Entries()[1].path.writeTime, 1000000000);
  EXPECT_EQ(loaded.Entries()[1].path.Size(), (uint64_t{1} << 32) + 5);
}

TEST(TagFileName, ProposalReplacesForbiddenCharactersAndNumbersTakenNames) {
  testing_support::TempTree tree;
  // Each forbidden character becomes one underscore. The number is chosen by looking in the
  // folder, so it is the file written after each check that moves the next proposal on, from no
  // number to 0 and then 1.
  EXPECT_EQ(ProposeTagFileName(CDString("a*b?"), tree.Root()), tree.Path("a_b_.tax"));
  tree.Write("a_b_.tax", "");
  EXPECT_EQ(ProposeTagFileName(CDString("a*b?"), tree.Root()), tree.Path("a_b_0.tax"));
  tree.Write("a_b_0.tax", "");
  EXPECT_EQ(ProposeTagFileName(CDString("a*b?"), tree.Root()), tree.Path("a_b_1.tax"));
  EXPECT_EQ(ProposeTagFileName(CDString(R"(\/:*?<>|")"), tree.Root()), tree.Path("_________.tax"));
  // 0x5C is the second byte of 表: it stays.
  EXPECT_EQ(ProposeTagFileName(CDString(Sjis("表示")), tree.Root()), tree.Path("表示.tax"));
  // An empty keyword gives no proposal at all, not even ".tax".
  EXPECT_EQ(ProposeTagFileName(CDString(""), tree.Root()), "");
}

TEST(TagFileName, LongKeywordIsCutBetweenCharactersToFitAFileName) {
  testing_support::TempTree tree;
  std::string kanji = Sjis("漢");  // three bytes in UTF-8
  std::string keyword;
  for (int i = 0; i < 100; ++i) keyword += kanji;
  std::string proposed = ProposeTagFileName(CDString(keyword), tree.Root());
  std::string name = proposed.substr(tree.Root().size() + 1);
  // A file name may have 255 bytes, which leaves 251 before ".tax". At three bytes a character 83
  // fit, 249 bytes; an 84th would be cut in the middle.
  EXPECT_EQ(name.size(), 83 * 3 + 4u);
  EXPECT_TRUE(IsValidUtf8(name));
  tree.Write(name, "");
  std::string next = ProposeTagFileName(CDString(keyword), tree.Root()).substr(tree.Root().size() + 1);
  // With the digit the name has 249 + 1 + 4 = 254 bytes, so no further character has to go.
  EXPECT_EQ(next, name.substr(0, 83 * 3) + "0.tax");
  std::string ascii(300, 'k');
  // This name fills the 255 bytes, so the numbered one must give up a letter for its digit: 250 +
  // 1 + 4 = 255.
  tree.Write(std::string(251, 'k') + ".tax", "");
  EXPECT_EQ(ProposeTagFileName(CDString(ascii), tree.Root()), tree.Path(std::string(250, 'k') + "0.tax"));
}

TEST(TagFileName, AutomaticTagFileLivesInTheProgramFolder) {
  EXPECT_EQ(CTagFile("/home/u/.local/share/kelpra").Path(), "/home/u/.local/share/kelpra/_auto_.tax");
  // The ending is compared without regard to case and belongs to the last part of the path, so a
  // folder called x.tax does not count.
  EXPECT_TRUE(IsTagFileName("/x/Result.TAX"));
  EXPECT_FALSE(IsTagFileName("/x.tax/result.txt"));
}

}  // namespace
