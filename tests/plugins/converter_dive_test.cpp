// Dives that read files through the converters: texts in other kanji codes
// streamed as Shift_JIS, documents converted whole, each labelled.
#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <string>
#include <vector>

#include "kelpra/dive/document_kinds.h"
#include "kelpra/plugins/dvorana.h"
#include "kelpra/plugins/file_trans_array.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "tests/shell/settings_env.h"
#include "tests/support/dive_harness.h"

namespace {

using Harness = testing_support::BasicDiveHarness<CFileTransArray>;

// Encodes a UTF-8 text into the kanji code iconv knows by this name, so that a test can write
// files in EUC-JP or ISO-2022-JP from readable literals.
std::string Converted(const std::string& utf8, const char* code) {
  iconv_t cd = iconv_open(code, "UTF-8");
  // Four output bytes for each input byte, and 16 more, leave room for the escape sequences
  // ISO-2022-JP puts around kanji.
  std::string in = utf8, out(utf8.size() * 4 + 16, '\0');
  char* from = in.data();
  char* to = out.data();
  size_t left = in.size(), room = out.size();
  iconv(cd, &from, &left, &to, &room);
  // A call without input writes what returns the output to its initial state. In ISO-2022-JP that
  // is the escape back to ASCII; without it a newline appended by the caller would be read as part
  // of a kanji.
  iconv(cd, nullptr, nullptr, &to, &room);
  iconv_close(cd);
  // iconv lowers room by what it writes, so the size less the rest is the length of the result.
  out.resize(out.size() - room);
  return out;
}

// Gives each test a work area inside a temporary tree, with the converters' switches on, and a
// harness that runs a dive over the files written to area.
class ConverterDive : public ::testing::Test {
 protected:
  void SetUp() override {
    dive.workArea.CreateAll(env.tree.Folder("work"));
    CPluginSettings settings;
    // Number 6 goes with the kanji code converter and 7 with the document converter; the tests
    // below pass the same numbers to CopyForEditor and ConvertForEditor.
    settings.switches[6] = settings.switches[7] = true;
    dive.workArea.ApplySettings(settings);
  }
  // File entry name -> the hit lines below it.
  std::map<std::string, std::string> Result() const {
    // A line that opens with "(" is a hit and is joined to the text of the last file entry; any
    // other line becomes the current entry. "u.txt <utf>", "(1)ab", "(2)cd" gives {"u.txt <utf>":
    // "(1)ab(2)cd"}. A file without hits gets no key, so a test comparing the whole map also
    // notices one that is missing.
    std::map<std::string, std::string> files;
    std::string file;
    for (const std::string& line : dive.Lines()) {
      if (line.starts_with("(")) files[file] += line;
      else file = line;
    }
    return files;
  }

  // The order of these members matters: area is made through env.tree, and dive is destroyed
  // before the tree that holds its work folder.
  testing_support::SettingsEnvironment env;
  Harness dive;
  std::string area = env.tree.Folder("area");
};

TEST_F(ConverterDive, OtherKanjiCodesAreReadAsShiftJisAndLabelled) {
  std::string line = "日本語の検索テキスト";
  std::string sjis = platform::Utf8ToCp932(line);
  env.tree.Write("area/u.txt", line + "\n");
  env.tree.Write("area/e.txt", Converted(line, "EUC-JP") + "\n");
  env.tree.Write("area/j.txt", Converted(line, "ISO-2022-JP") + "\n");
  env.tree.Write("area/s.txt", sjis + "\n");
  ASSERT_TRUE(dive.Prepare("x", "*.txt", area));
  // A hit is an offset and a length in bytes of the Shift_JIS text, not of the file on disk. {0,
  // 2} is the first kanji, and it fits all four files because they convert to the same line.
  dive.Run({{0, 2}});
  std::map<std::string, std::string> expected = {{"u.txt <utf>", "(1)" + sjis},
                                                 {"e.txt <euc>", "(1)" + sjis},
                                                 {"j.txt <jis>", "(1)" + sjis},
                                                 {"s.txt", "(1)" + sjis}};
  EXPECT_EQ(Result(), expected);
}

TEST_F(ConverterDive, AStreamOverManyBlocksKeepsItsLineNumbers) {
  dive.options.readSize = 1024;
  std::string text, sjis;
  for (int n = 1; n <= 300; ++n) {
    std::string line = "行" + std::to_string(n) + " 検索";
    text += line + "\n";
    if (n == 250) sjis = platform::Utf8ToCp932(text).substr(0, platform::Utf8ToCp932(text).size() - 1);
  }
  env.tree.Write("area/u.txt", text);
  int64_t offset = static_cast<int64_t>(sjis.rfind('\n') + 1);
  ASSERT_TRUE(dive.Prepare("x", "*.txt", area));
  dive.Run({{offset, 2}});
  EXPECT_EQ(Result()["u.txt <utf>"], "(250)" + sjis.substr(static_cast<size_t>(offset)));
}

// Hits at every line start of a stream read in many blocks: every line
// shows whole, however the converted blocks end.
TEST_F(ConverterDive, EveryHitLineOfAStreamIsWhole) {
  dive.options.readSize = 1024;
  // Well above the 400 hit lines the test expects to see listed.
  dive.options.maxLines = 10000;
  std::string text, expected;
  std::vector<testing_support::WantedHit> hits;
  int64_t offset = 0;
  for (int n = 1; n <= 400; ++n) {
    // The run of dashes goes from 0 to 54 (n = 7 gives none, n = 6 gives 54), so line lengths
    // differ and block ends fall at changing places within the lines.
    std::string line = "第" + std::to_string(n) + "行 " + std::string(n % 7 * 9, '-') + " 全文検索の対象になる本文";
    std::string sjis = platform::Utf8ToCp932(line);
    text += line + "\n";
    hits.push_back({offset, 2});
    expected += "(" + std::to_string(n) + ")" + sjis;
    // Offsets add up the Shift_JIS length of each line and one byte for its newline, although the
    // file itself is written in EUC-JP.
    offset += static_cast<int64_t>(sjis.size()) + 1;
  }
  env.tree.Write("area/e.txt", Converted(text, "EUC-JP"));
  ASSERT_TRUE(dive.Prepare("x", "*.txt", area));
  dive.Run(hits);
  EXPECT_EQ(Result()["e.txt <euc>"], expected);
}

TEST_F(ConverterDive, DocumentsOfASwitchedOnKindAreConvertedWhole) {
  std::string page = env.tree.Write("area/page.html", "<html><body><p>前文</p><p>本文の検索語</p></body></html>\n");
  CDvorana control;
  ASSERT_TRUE(control.Create());
  // The converter is run directly first, because hit offsets count in its output: the test can
  // only work out the offset, line number and line text from there.
  std::string text = control.Convert(page);
  std::string word = platform::Utf8ToCp932("検索");
  size_t at = text.find(word);
  ASSERT_NE(at, std::string::npos);
  // Without a newline before the word it stands on the first line, which starts at 0.
  size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
  size_t lineEnd = text.find_first_of("\r\n", at);
  int line = 1;
  // The line number is one more than the newlines before the start of the line.
  for (size_t i = 0; i < lineStart; ++i) line += text[i] == '\n';

  dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
  ASSERT_TRUE(dive.Prepare("x", "*.html", area));
  // Set on both sides of Prepare, so that the kind is switched on for the run whatever Prepare
  // does to the conditions.
  dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
  dive.Run({{static_cast<int64_t>(at), 4}});
  EXPECT_EQ(Result()["page.html <html>"],
            "(" + std::to_string(line) + ")" + text.substr(lineStart, lineEnd - lineStart));
}

// A document over the bound is not converted whole in memory: it is read
// as plain text to its end, and the log says so.
TEST_F(ConverterDive, ADocumentOverTheBoundIsReadAsPlainTextWithALogLine) {
  // The head alone is 15 + 1048576 + 5 bytes, 20 over the bound set below, and has one newline, at
  // its end.
  std::string head = "<html><body><p>" + std::string(1 << 20, 'x') + "</p>\n";
  std::string tail = "<p>末尾の検索語</p></body></html>\n";
  std::string page = env.tree.Write("area/big.html", head + tail);
  dive.options.documentConvertLimit = 1 << 20;
  dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
  ASSERT_TRUE(dive.Prepare("x", "*.html", area));
  dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
  dive.Run({{static_cast<int64_t>(head.size()), 3}});
  // The raw line, UTF-8 read as such: no document label, a code label.
  EXPECT_EQ(Result()["big.html <utf>"], "(2)" + platform::Utf8ToCp932(tail.substr(0, tail.size() - 1)));
  EXPECT_NE(dive.Log().find(platform::Utf8ToCp932(page) + " document over 1 MB: read as plain text"), std::string::npos)
      << dive.Log();
}

// Whether a block holds NUL is the file's own: a document read after a file
// whose hit block held one is converted text, never binary.
TEST_F(ConverterDive, ADocumentAfterABinaryFileIsNoBinaryFile) {
  // The explicit length keeps the NUL, at which a plain literal would end.
  env.tree.Write("area/a.dat", std::string("x\0", 2));
  env.tree.Write("area/b.html", "<p>x</p>\n");
  dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
  ASSERT_TRUE(dive.Prepare("x", "a.dat;b.html", area));
  dive.request.conditions.documentSwitches[static_cast<size_t>(DocumentKindRow("html"))] = 1;
  // Both files get the same hit: offset 0 is the raw "x" of a.dat and the start of the converted
  // text of b.html.
  dive.Run({{0, 1}});
  std::map<std::string, bool> binary;
  const CListEntryArray& entries = dive.list.Entries();
  // The list mixes folders, files and hit lines; only the file entries' flags are compared.
  for (int i = 0; i < entries.Count(); ++i)
    if (!entries[i].IsHitLine() && !entries[i].IsFolder()) binary[entries[i].path.Path()] = entries[i].binary;
  EXPECT_EQ(binary, (std::map<std::string, bool>{{"a.dat", true}, {"b.html <html>", false}}));
}

TEST_F(ConverterDive, ADocumentIsConvertedToATextFileForAnEditor) {
  std::string page = env.tree.Write("area/page.html", "<p>本文</p>\n");
  std::string path = page;
  // The path is passed in and out: on 1 it names the converted text, which lies below the run
  // folder under the document's own full path.
  ASSERT_EQ(dive.workArea.ConvertForEditor(path, 7, false), 1);
  EXPECT_EQ(path, dive.workArea.RunFolder() + "/VORANA" + page);
  std::string empty = env.tree.Write("area/empty.html", "");
  // An empty document gives no text file, which the 0 reports.
  EXPECT_EQ(dive.workArea.ConvertForEditor(empty, 7, false), 0);
}

// Line n of a UTF-8 text with LF line ends, from 1.
std::string LineOf(const std::string& text, int n) {
  size_t start = 0;
  for (int line = 1; line < n && start != std::string::npos; ++line) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return {};
  // On a last line without a newline, find gives npos and substr stops at the end of the text.
  return text.substr(start, text.find('\n', start) - start);
}

TEST_F(ConverterDive, ForAnEditorThatTakesUtf8ADocumentIsUtf8TextAtTheResultsLineNumbers) {
  CPluginSettings settings;
  // These settings replace the ones from SetUp, so both switches have to be set again.
  settings.switches[6] = settings.switches[7] = true;
  settings.editorText = {.utf8 = true, .crIsNewLine = true};
  dive.workArea.ApplySettings(settings);
  std::string page = env.tree.Write(
      "area/page.html", "<html><body><h1>見出し</h1><p>一段落</p><pre>整形済み\n二行目\n</pre><p>本文の検索語</p></body></html>\n");
  CDvorana control;
  ASSERT_TRUE(control.Create());
  std::string text = control.Convert(page);
  size_t at = text.find(platform::Utf8ToCp932("検索"));
  ASSERT_NE(at, std::string::npos);
  auto html = static_cast<size_t>(DocumentKindRow("html"));
  ASSERT_TRUE(dive.Prepare("x", "*.html", area));
  dive.request.conditions.documentSwitches[html] = 1;
  dive.Run({{static_cast<int64_t>(at), 4}});
  const CListEntryArray& entries = dive.list.Entries();
  int hit = -1;
  for (int i = 0; i < entries.Count() && hit < 0; ++i)
    if (entries[i].IsHitLine()) hit = i;
  ASSERT_GE(hit, 0);
  ASSERT_GT(entries[hit].numberA, 1);

  std::string path = dive.list.ResolveEntryFile(hit, false, kResolveForEditor, dive.request.conditions, &dive.workArea);
  // With UTF-8 asked for, the file's name gets ".txt" added, unlike in the test before.
  EXPECT_EQ(path, dive.workArea.RunFolder() + "/VORANA" + page + ".txt");
  std::string editorText;
  ASSERT_TRUE(platform::ReadWholeFile(path, editorText)) << path;
  EXPECT_EQ(editorText.find('\r'), std::string::npos);
  // The entry holds its line in Shift_JIS and the file is UTF-8; the same number must lead to the
  // same text in both.
  EXPECT_EQ(LineOf(editorText, entries[hit].numberA), platform::Cp932ToUtf8(entries[hit].text.view()));
  EXPECT_NE(LineOf(editorText, entries[hit].numberA).find("本文の検索語"), std::string::npos);
}

// Members the kanji code converter read, and those read as Shift_JIS, get
// a UTF-8 copy whose lines are the dive's; UTF-8 and binary ones need none.
TEST_F(ConverterDive, AMemberThatIsNotUtf8GetsAUtf8CopyForAnEditor) {
  CPluginSettings settings;
  settings.switches[6] = true;
  settings.editorText = {.utf8 = true, .crIsNewLine = true};
  dive.workArea.ApplySettings(settings);
  std::string run = dive.workArea.RunFolder() + "/1/";
  std::string lines = "一行目\r\n二行目\r三行目の検索\n";
  env.tree.Write("area/e.txt", Converted(lines, "EUC-JP"));
  std::string member = run + "e.txt";
  ASSERT_TRUE(platform::CreateFolders(run, 0700));
  ASSERT_TRUE(platform::WriteWholeFile(member, Converted(lines, "EUC-JP")));
  std::string sjisMember = run + "s.txt";
  ASSERT_TRUE(platform::WriteWholeFile(sjisMember, platform::Utf8ToCp932(lines)));
  std::string utf8Member = run + "u.txt", binaryMember = run + "b.dat";
  ASSERT_TRUE(platform::WriteWholeFile(utf8Member, lines));
  ASSERT_TRUE(platform::WriteWholeFile(binaryMember, platform::Utf8ToCp932(lines) + std::string(1, '\0')));

  // The dive finds the word on line 3 of the EUC text.
  ASSERT_TRUE(dive.Prepare("x", "*.txt", area));
  // 8 bytes for the first line, 7 for the second and 8 before the word: offset 23.
  int64_t at = static_cast<int64_t>(platform::Utf8ToCp932("一行目\r\n二行目\r三行目の").size());
  dive.Run({{at, 4}});
  EXPECT_EQ(Result()["e.txt <euc>"], "(3)" + platform::Utf8ToCp932("三行目の検索"));

  std::string path = member;
  dive.workArea.CopyForEditor(path, 6);
  EXPECT_EQ(path, run + "TOZURI/e.txt.txt");
  std::string copy;
  ASSERT_TRUE(platform::ReadWholeFile(path, copy));
  // Each line end has become a single LF, so an editor counts the same three lines as the dive.
  EXPECT_EQ(copy, "一行目\n二行目\n三行目の検索\n");
  path = sjisMember;
  // With 0, for a member no converter read, the copy goes to the UTF8 folder instead of TOZURI.
  dive.workArea.CopyForEditor(path, 0);
  EXPECT_EQ(path, run + "UTF8/s.txt.txt");
  ASSERT_TRUE(platform::ReadWholeFile(path, copy));
  EXPECT_EQ(copy, "一行目\n二行目\n三行目の検索\n");
  for (const std::string& same : {utf8Member, binaryMember}) {
    path = same;
    dive.workArea.CopyForEditor(path, 0);
    // An unchanged path means that the editor opens the member itself.
    EXPECT_EQ(path, same);
  }
  // The setting for editors that want Shift_JIS leaves every member as it is.
  settings.editorText.utf8 = false;
  dive.workArea.ApplySettings(settings);
  path = run + "s.txt";
  dive.workArea.CopyForEditor(path, 0);
  EXPECT_EQ(path, sjisMember);
}

}  // namespace
