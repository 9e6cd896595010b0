#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/codepage.h"
#include "voranaocx/pdf/pdf_text_extractor.h"

namespace {

using voranaocx::pdf::CPdfTextExtractor;
using voranaocx::pdf::Form;
using voranaocx::pdf::FormSource;
using voranaocx::pdf::Matrix;
using voranaocx::pdf::ResourceScope;

// The text of one content stream shown without fonts (bytes copied as they are).
std::string Extract(const std::string& content, size_t limit = 100000) {
  CPdfTextExtractor extractor;
  std::string out;
  extractor.Extract(content, ResourceScope{}, out, limit);
  return out;
}

struct LayoutCase {
  const char* content;
  const char* text;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesSpacesAndLineBreaks) { EXPECT_EQ(Extract(GetParam().content), GetParam().text); }

// Every case starts at y = 700, 700 away from where the page began: one CR LF first.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        // Courier-like advance: 600/1000 of size 10 per character, so "ab" ends at x 112.
        // Between kana (two-byte codes, 1000/1000 each) a space takes a gap
        // over 0.92 of the size; between Latin letters one over a fifth.
        LayoutCase{"BT /F1 10 Tf 100 700 Td (\x82\xa0) Tj 19.3 0 Td (\x82\xa2) Tj ET", "\r\n\x82\xa0 \x82\xa2"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (\x82\xa0) Tj 18 0 Td (\x82\xa2) Tj ET", "\r\n\x82\xa0\x82\xa2"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (ab) Tj 14.1 0 Td (cd) Tj ET", "\r\nab cd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (ab) Tj 13.5 0 Td (cd) Tj ET", "\r\nabcd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (a) Tj 8.5 0 Td (\x82\xa0) Tj ET", "\r\na\x82\xa0"},
        LayoutCase{"BT /F1 10 Tf 12 TL 100 700 Td (ab) Tj T* (cd) Tj ET", "\r\nab\r\ncd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (ab) Tj 0 -6 Td (cd) Tj ET", "\r\nab\r\ncd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (ab) Tj 0 -4 Td (cd) Tj ET", "\r\nabcd"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td [(A) -300 (B)] TJ ET", "\r\nA B"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td [(A) -200 (B)] TJ ET", "\r\nAB"},
        // Fake bold: the same text drawn again half a unit to the right.
        LayoutCase{"BT /F1 10 Tf 100 700 Td (bold) Tj 0.5 0 Td (bold) Tj ET", "\r\nbold"},
        LayoutCase{"BT /F1 10 Tf 12 TL 100 700 Td (a) Tj (b) ' ET", "\r\na\r\nb"},
        // Scaled text space: the gap is measured on the page, not in text space.
        LayoutCase{"BT /F1 1 Tf 10 0 0 10 100 700 Tm (\x82\xa0) Tj 1.9 0 Td (\x82\xa2) Tj ET", "\r\n\x82\xa0\x82\xa2"},
        LayoutCase{"BT /F1 1 Tf 10 0 0 10 100 700 Tm (\x82\xa0) Tj 2.1 0 Td (\x82\xa2) Tj ET", "\r\n\x82\xa0 \x82\xa2"},
        // A word hyphenated at a line's end is written whole on that line;
        // a hyphen after a capital or a digit, or before one, stays.
        LayoutCase{"BT /F1 10 Tf 100 700 Td (Insti-) Tj 0 -12 Td (tute of) Tj ET", "\r\nInstitute\r\nof"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (the En-) Tj 0 -12 Td (glish) Tj 0 -12 Td (next) Tj ET",
                   "\r\nthe English\r\n\r\nnext"},
        LayoutCase{"BT /F1 10 Tf 100 700 Td (pre-) Tj 0 -12 Td (Meiji) Tj 0 -12 Td (A1-) Tj 0 -12 Td (b) Tj ET",
                   "\r\npre-\r\nMeiji\r\nA1-\r\nb"},
        // Outside a text object strings are no text; inline images are skipped whole.
        LayoutCase{"(outside) Tj BI /W 1 /H 1 ID BT (x) Tj ET EI BT 0 700 Td (in) Tj ET", "\r\nin"},
        // Marked-content dictionaries carry no page text.
        LayoutCase{"BT /Span << /ActualText (dup) /Lang (ja) >> BDC 0 700 Td (real) Tj EMC ET", "\r\nreal"},
        LayoutCase{"BT (never shown) ET", "never shown"},
        // Nested saves: each Q restores its own q, so the text is placed in
        // the page's space again and not in the collapsed one.
        LayoutCase{"q 0 0 0 0 0 0 cm q Q Q BT /F1 10 Tf 100 700 Td (ab) Tj 0 -20 Td (cd) Tj ET", "\r\nab\r\ncd"},
        LayoutCase{"q 2 0 0 2 0 0 cm q 3 0 0 3 0 0 cm Q BT /F1 5 Tf 50 350 Td (ab) Tj ET Q BT /F1 10 Tf 100 700 Td (cd) Tj ET",
                   "\r\nabcd"}));

TEST(TextExtractorTest, SavesBeyondTheStackBoundAreCountedAndRestoredInTurn) {
  const size_t depth = voranaocx::pdf::TextState::kMaxSaves + 40;
  std::string content;
  for (size_t k = 0; k < depth; ++k) content += "q ";
  content += "0 0 0 0 0 0 cm ";
  for (size_t k = 0; k < depth; ++k) content += "Q ";
  content += "Q Q BT /F1 10 Tf 100 700 Td (ab) Tj 0 -20 Td (cd) Tj ET";
  EXPECT_EQ(Extract(content), "\r\nab\r\ncd");
}

// Readings (size 5) set 9 units above base text of size 10; without a font
// a kana advances by the size.
struct ReadingCase {
  const char* content;  // UTF-8, shown as Shift_JIS
  int ruby;
  const char* text;
};

class ReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingTest, KeepsTheBaseTextTogether) {
  CPdfTextExtractor extractor(92, nullptr, GetParam().ruby);
  std::string out;
  extractor.Extract(platform::Utf8ToCp932(GetParam().content), ResourceScope{}, out, 100000);
  EXPECT_EQ(platform::Cp932ToUtf8(out), GetParam().text);
}

// A reading of each base character, shown before it, as pLaTeX's ruby packages do.
constexpr char kMonoReadings[] =
    "BT /F1 10 Tf 100 700 Td (前) Tj /F1 5 Tf 10 9 Td (に) Tj /F1 10 Tf 0 -9 Td (日) Tj "
    "/F1 5 Tf 10 9 Td (ほん) Tj /F1 10 Tf 0 -9 Td (本) Tj 10 0 Td (語) Tj ET";

constexpr char kStackedGlyphs[] =
    "BT /F1 10 Tf 100 700 Td (漢) Tj ET BT /F1 5 Tf 111 700 Td (カ) Tj ET BT /F1 10 Tf 100 689 Td (字) Tj ET "
    "BT /F1 5 Tf 111 693 Td (じ) Tj ET BT /F1 5 Tf 100 683 Td (レ) Tj ET BT /F1 10 Tf 100 672 Td (書) Tj ET";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingTest,
    ::testing::Values(
        ReadingCase{kMonoReadings, 1, "\r\n前日本（にほん）語"},
        ReadingCase{kMonoReadings, 2, "\r\n前日本《にほん》語"},
        ReadingCase{kMonoReadings, 0, "\r\n前日本語"},
        // The reading of a line's first character comes before the line.
        ReadingCase{"BT /F1 10 Tf 100 700 Td (上) Tj /F1 5 Tf 0 -11 Td (し) Tj /F1 10 Tf 0 -9 Td (下) Tj (地) Tj ET", 1,
                    "\r\n上\r\n下（し）地"},
        // A base show going on past its reading: the reading goes after the character under it.
        ReadingCase{"BT /F1 5 Tf 100 709 Td (かん) Tj /F1 10 Tf 0 -9 Td (漢字です) Tj ET", 1, "\r\n漢（かん）字です"},
        // The reading shown after its base text, then a group of its own.
        ReadingCase{"BT /F1 10 Tf 100 700 Td (仲由) Tj /F1 5 Tf 2 9 Td (ちゆう) Tj /F1 10 Tf 18 -9 Td ( ) Tj "
                    "/F1 10 Tf 10 0 Td (仲由) Tj /F1 5 Tf 2 9 Td (ちゆう) Tj ET", 1,
                    "\r\n仲由（ちゆう） 仲由（ちゆう）"},
        // Emphasis dots are dropped.
        ReadingCase{"BT /F1 10 Tf 100 700 Td (強) Tj /F1 5 Tf 2.5 9 Td (・) Tj /F1 10 Tf 7.5 -9 Td (調) Tj "
                    "/F1 5 Tf 2.5 9 Td (・) Tj ET", 1, "\r\n強調"},
        // Glyphs stacked one show each: a column line with okurigana (beside
        // the lower half of their glyph), a reading (beside the upper half)
        // and a kaeriten (in the column), dropped; one glyph a line at a
        // line's distance stays lines.
        ReadingCase{kStackedGlyphs, 1, "\r\n漢カ字（じ）書"},
        ReadingCase{kStackedGlyphs, 0, "\r\n漢カ字書"},
        ReadingCase{"BT /F1 10 Tf 100 700 Td (上) Tj ET BT /F1 10 Tf 100 685 Td (下) Tj ET", 1, "\r\n上\r\n下"},
        // Emphasis dots set full size over each character, before it (LuaTeX-ja).
        ReadingCase{"BT /F1 10 Tf 100 700 Td (か) Tj 10 7.5 Td (・) Tj 0 -7.5 Td (強) Tj 10 7.5 Td (・) Tj "
                    "0 -7.5 Td (調) Tj 10 0 Td (だ) Tj ET", 1, "\r\nか強調だ"},
        // A sesame dot set larger than its character, after it and before
        // the next, as pxrubrica sets one; a single mark over a character.
        ReadingCase{"BT /F1 10 Tf 100 700 Td (強) Tj /F1 12 Tf 12.5 11 Td (、) Tj /F1 10 Tf -2.5 -11 Td (調) Tj "
                    "/F1 10 Tf 2 10 Td (●) Tj -2 -10 Td (文) Tj ET", 1, "\r\n強調文"},
        // Marks that are text: a smaller circle (a degree sign), a line of
        // diamonds, one diamond a line above.
        ReadingCase{"BT /F1 10 Tf 100 700 Td (90) Tj /F1 7 Tf 10 3 Td (○) Tj /F1 10 Tf 7 -3 Td (回転) Tj ET", 1,
                    "\r\n90○回転"},
        ReadingCase{"BT /F1 10 Tf 100 700 Td (◆◆◆) Tj 0 -12 Td (本文) Tj ET", 1, "\r\n◆◆◆\r\n本文"},
        ReadingCase{"BT /F1 10 Tf 100 700 Td (◆) Tj 0 -12 Td (本文) Tj ET", 1, "\r\n◆\r\n本文"},
        // A blank glyph another is drawn over, by a TJ number or a show set
        // back over it, is no text; a blank with nothing over it stays.
        ReadingCase{"BT /F1 10 Tf 100 700 Td [(あ) 1000 (　い)] TJ ET", 1, "\r\nあい"},
        ReadingCase{"BT /F1 10 Tf 100 700 Td [(あ　) 1000 (い)] TJ ET", 1, "\r\nあい"},
        ReadingCase{"BT /F1 10 Tf 100 700 Td (あ　) Tj 10 0 Td (い) Tj ET", 1, "\r\nあい"},
        ReadingCase{"BT /F1 10 Tf 100 700 Td (あ　) Tj 20 0 Td (い) Tj ET", 1, "\r\nあ　い"},
        // Small text of its own lines, and the line after it, are no readings.
        ReadingCase{"BT /F1 5 Tf 100 709 Td (注記) Tj 0 -6 Td (二行目) Tj /F1 10 Tf 0 -20 Td (本文) Tj ET", 1,
                    "\r\n注記\r\n二行目\r\n本文"}));

TEST(TextExtractorTest, AVeryLongShowIsWrittenWholeAndTheStreamGoesOn) {
  const std::string longText(3000, 'x');
  const std::string text = Extract("BT 0 700 Td (" + longText + ") Tj 0 -20 Td (after) Tj ET");
  EXPECT_EQ(text, "\r\n" + longText + "\r\nafter");
}

TEST(TextExtractorTest, OutputStopsAtTheLimit) {
  EXPECT_EQ(Extract("BT 0 700 Td (abcdefgh) Tj ET", 5), "\r\nabc");
}

TEST(TextExtractorTest, DamagedStreamsEnd) {
  for (const char* content : {"BT (unclosed", "BT <4142", "BT [(a) -300", "BT 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 "
                              "17 18 19 20 21 22 cm Tm Td ET", "BI no end", "Q Q Q q q cm cm Tf Tf"})
    EXPECT_NO_THROW(Extract(content));
  EXPECT_EQ(Extract("BT 0 700 Td (shown) Tj (unclosed"), "\r\nshown");
}

// Forms by name, each drawn with its drawer's resources.
class FakeForms : public FormSource {
 public:
  void Add(const std::string& name, std::string content, Matrix matrix = Matrix()) {
    const uint32_t number = static_cast<uint32_t>(forms_.size() + 1);
    forms_[name] = {Form{number, matrix, {}}, std::move(content)};
  }
  std::optional<Form> Find(const ResourceScope& scope, std::string_view name) override {
    auto found = forms_.find(std::string(name));
    if (found == forms_.end()) return std::nullopt;
    Form form = found->second.first;
    form.scope = scope;
    return form;
  }
  std::string_view Content(const Form& form) override {
    ++open_;
    for (const auto& [name, entry] : forms_)
      if (entry.first.number == form.number) return entry.second;
    return {};
  }
  void Done(const Form&) override { --open_; }
  int Open() const { return open_; }

  std::string Extract(const std::string& content) {
    CPdfTextExtractor extractor(92, this);
    std::string out;
    extractor.Extract(content, ResourceScope{}, out, 100000);
    return out;
  }

 private:
  std::map<std::string, std::pair<Form, std::string>> forms_;
  int open_ = 0;
};

TEST(FormTest, IsDrawnWhereThePageDrawsItOncePerUse) {
  FakeForms forms;
  forms.Add("X", "BT 0 650 Td (b) Tj ET");
  EXPECT_EQ(forms.Extract("BT 0 700 Td (a) Tj ET /X Do q 1 0 0 1 0 -100 cm /X Do Q BT 0 500 Td (c) Tj ET"),
            "\r\na\r\nb\r\nb\r\nc");
  EXPECT_EQ(forms.Open(), 0) << "every content asked for is done with";
}

TEST(FormTest, DrawsInItsMatrixInsideTheCurrentSpace) {
  // Without its matrix the form's text would be 700 units below "a".
  FakeForms forms;
  forms.Add("X", "BT 0 0 Td (b) Tj ET", Matrix{1, 0, 0, 1, 100, 700});
  EXPECT_EQ(forms.Extract("BT /F1 10 Tf 0 700 Td (a) Tj ET /X Do"), "\r\na b");
}

TEST(FormTest, LeavesTheStateAsItFoundIt) {
  // The form scales the space by 3 and leaves a show open; "c" is placed
  // in the page's own space again, below the form's text.
  FakeForms forms;
  forms.Add("X", "3 0 0 3 0 0 cm BT 0 100 Td (b) Tj (open)");
  EXPECT_EQ(forms.Extract("/X Do BT 0 100 Td (c) Tj ET"), "\r\nbopen\r\nc");
}

TEST(FormTest, AFormDrawingItselfIsDrawnOnce) {
  FakeForms forms;
  forms.Add("A", "BT 0 700 Td (a) Tj ET /A Do /B Do");
  forms.Add("B", "BT 0 600 Td (b) Tj ET /A Do");
  EXPECT_EQ(forms.Extract("/A Do"), "\r\na\r\nb");
  EXPECT_EQ(forms.Open(), 0);
}

TEST(FormTest, NestingEndsAtTheDepthLimit) {
  FakeForms forms;
  const size_t chain = CPdfTextExtractor::kMaxFormDepth + 5;
  for (size_t k = 0; k < chain; ++k)
    forms.Add("F" + std::to_string(k), "BT 0 " + std::to_string(700 - 20 * k) + " Td (x) Tj ET /F" + std::to_string(k + 1) + " Do");
  const std::string text = forms.Extract("/F0 Do");
  EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), static_cast<long>(CPdfTextExtractor::kMaxFormDepth)) << text;
  EXPECT_EQ(forms.Open(), 0);
}

TEST(FormTest, UnknownNamesAndNoSourceDrawNothing) {
  FakeForms forms;
  forms.Add("X", "BT 0 700 Td (form) Tj ET");
  EXPECT_EQ(forms.Extract("/Y Do BT 0 700 Td (page) Tj ET"), "\r\npage");
  EXPECT_EQ(Extract("/X Do BT 0 700 Td (page) Tj ET"), "\r\npage");
}

}  // namespace
