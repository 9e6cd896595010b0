// Text for an editor that reads UTF-8 with LF line ends: line breaks stay
// where a dive counts them, whatever bytes surround them and however the
// text is cut into pieces.
#include "kelpra/plugins/editor_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kelpra/dive/line_count.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "tests/support/temp_tree.h"

namespace {

std::string Sjis(const std::string& utf8) { return platform::Utf8ToCp932(utf8); }

int DiveLineBreaks(const std::string& sjis, bool crIsNewLine) {
  return WalkLines(reinterpret_cast<const unsigned char*>(sjis.data()), 0, static_cast<int>(sjis.size()), 0,
                   crIsNewLine)
      .line;
}

struct TextCase {
  std::string sjis;
  bool crIsNewLine;
  std::string utf8;
};

TEST(EditorText, LineEndsBecomeLfWhereTheDiveCountsABreak) {
  const TextCase cases[] = {
      {Sjis("あ\r\nい\n"), true, "あ\nい\n"},
      {"a\rb\r\nc", true, "a\nb\nc"},
      // A lone CR that ends no line stays, so it starts none in the editor.
      {"a\rb\r\nc", false, "a\rb\nc"},
      {"\r", true, "\n"},
      {"\r", false, "\r"},
      {"\r\r\n\n", true, "\n\n\n"},
      // A lead byte never takes a line end as its trail byte.
      {"\x81\n", true, "\xEF\xBF\xBD\n"},
      {"\x81\r\n", true, "\xEF\xBF\xBD\n"},
      {"x\x82", true, "x\xEF\xBF\xBD"},
      {Sjis("ｱｲ ①髙"), true, "ｱｲ ①髙"},
      {"", true, ""},
  };
  for (const TextCase& c : cases) {
    std::string out = EditorTextFromSjis(c.sjis, c.crIsNewLine);
    EXPECT_EQ(out, c.utf8) << c.sjis;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), DiveLineBreaks(c.sjis, c.crIsNewLine)) << c.sjis;
  }
}

// Appends text cut in two at cut through append, then finishes.
template <typename Append>
std::string InTwoPieces(const std::string& text, size_t cut, bool crIsNewLine, Append append) {
  CEditorText pieces(crIsNewLine);
  std::string out;
  (pieces.*append)(std::string_view(text).substr(0, cut), out);
  (pieces.*append)(std::string_view(text).substr(cut), out);
  pieces.Finish(out);
  return out;
}

TEST(EditorText, PiecesGiveWhatTheWholeTextGives) {
  // Cuts inside a character, between CR and LF, and after a lone lead byte.
  const std::string texts[] = {Sjis("漢字\r\nかな\rｶﾅ\n") + "\x81\r\n\x82", "\r\r\n\r", Sjis("表示\r\n")};
  for (const std::string& text : texts) {
    for (bool crIsNewLine : {true, false}) {
      std::string whole = EditorTextFromSjis(text, crIsNewLine);
      for (size_t cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(InTwoPieces(text, cut, crIsNewLine, &CEditorText::AppendSjis), whole) << "cut at " << cut;
      // UTF-8 pieces only have their line ends rewritten.
      std::string utf8 = platform::Cp932ToUtf8(text);
      for (size_t cut = 0; cut <= utf8.size(); ++cut)
        EXPECT_EQ(InTwoPieces(utf8, cut, crIsNewLine, &CEditorText::AppendUtf8), whole) << "cut at " << cut;
    }
  }
}

TEST(EditorText, AFileIsToldByItsBytes) {
  testing_support::TempTree tree;
  // A character across the first piece's end (a piece is 1 MiB).
  std::string across = std::string((1 << 20) - 1, 'a') + "日本";
  const struct {
    std::string bytes;
    CTextBytes kind;
  } cases[] = {
      {"", CTextBytes::kUtf8},
      {"plain\r\n", CTextBytes::kUtf8},
      {"日本語\n", CTextBytes::kUtf8},
      {across, CTextBytes::kUtf8},
      {Sjis("日本語\n"), CTextBytes::kOther},
      {"\xE6\x97", CTextBytes::kOther},      // cut short
      {"\xC0\xAF", CTextBytes::kOther},      // overlong
      {"\xED\xA0\x80", CTextBytes::kOther},  // a surrogate
      {"\xF4\x90\x80\x80", CTextBytes::kOther},
      {Sjis("日本") + std::string(1, '\0'), CTextBytes::kBinary},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string path = tree.Write("f" + std::to_string(++n), c.bytes);
    EXPECT_EQ(TextBytesOf(path), c.kind) << n;
  }
  EXPECT_EQ(TextBytesOf(tree.Path("missing")), CTextBytes::kUnreadable);
}

TEST(EditorText, ACopyWrittenInPiecesEqualsTheWholeText) {
  testing_support::TempTree tree;
  // A character and a CR LF each across a piece's end.
  std::string text = std::string((1 << 20) - 1, 'a') + Sjis("漢") + std::string((1 << 20) - 2, 'b') + "\r\n" +
                     Sjis("検索\r");
  std::string source = tree.Write("member.txt", text);
  ASSERT_TRUE(WriteEditorCopy(source, tree.Path("copy.txt"), true));
  std::string copy;
  ASSERT_TRUE(platform::ReadWholeFile(tree.Path("copy.txt"), copy));
  EXPECT_EQ(copy, EditorTextFromSjis(text, true));
  EXPECT_TRUE(copy.ends_with("b\n検索\n"));
  EXPECT_FALSE(WriteEditorCopy(tree.Path("missing"), tree.Path("none.txt"), true));
  EXPECT_FALSE(platform::ReadWholeFile(tree.Path("none.txt"), copy));
}

}  // namespace
