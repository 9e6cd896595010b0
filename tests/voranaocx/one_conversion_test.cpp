// The same characters through every converter that meets Unicode give the
// same Shift_JIS: the one conversion of platform/unicode serves them all.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/unicode/unicode_to_sjis.h"
#include "tests/support/temp_tree.h"
#include "tests/voranaocx/encodings.h"
#include "tests/voranaocx/zip_writer.h"
#include "voranaocx/formats/html_converter.h"
#include "voranaocx/formats/rtf_converter.h"
#include "voranaocx/pdf/pdf_reader.h"
#include "voranaocx/text/text_reader.h"
#include "voranaocx/zipdoc/zip_doc_converter.h"

namespace voranaocx {
namespace {
using voranaocx_test::Sjis;

// Characters code page 932 holds, folds of every kind (a letter's mark, a
// Kangxi radical, a compatibility kanji, a vertical form, dashes, bullets,
// a kanji beyond the BMP, a zero-width space, a fraction) and two without
// any form (an emoji, Thai).
const std::u32string kCharacters = U"Torbjörn親⽂字–•∗−〜‖é\uFA50\uFE35\U00020BB7\U0001F600\u0E01a\u200Bb½";
// The two strings do not pair up one to one: the zero-width space gives nothing, ½ gives the three
// characters 1/2, and the emoji and the Thai letter give one 〓 each. When a character is added
// above, its form has to be added here at the same place.
const char* const kExpected = "Torbjorn親文字－・＊－～∥e祖（吉〓〓ab1/2";

// Encodes by hand, so the input does not depend on the conversion being tested. U+20BB7 becomes F0
// A0 AE B7. Surrogate values are not checked for, so the text must hold whole characters.
std::string Utf8Of(const std::u32string& text) {
  std::string utf8;
  for (char32_t c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      utf8 += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
               static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return utf8;
}

// Characters beyond the BMP become a surrogate pair. For U+20BB7 the rest after taking off 0x10000
// is 0x10BB7; its upper bits give D842 and its lower ten DFB7.
std::u16string Utf16Of(const std::u32string& text) {
  std::u16string units;
  for (char32_t c : text) {
    if (c < 0x10000) {
      units += static_cast<char16_t>(c);
    } else {
      units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return units;
}

// Pads to four digits, and a value above FFFF would take more, so it is meant for 16-bit units and
// CIDs.
std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// Text without the line ends a converter puts around it.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  // A text of nothing but line ends is empty by now, so npos is handled before substr, which would
  // throw on it.
  const size_t first = text.find_first_not_of("\r\n");
  return first == std::string::npos ? "" : text.substr(first);
}

std::string ThroughHtml() {
  std::string page = "<html><body><p>";
  // Characters outside ASCII go in as decimal references, so U+20BB7 is written as &#134071; and
  // the page itself stays pure ASCII, whatever code it is taken for.
  for (char32_t c : kCharacters) page += c < 0x80 ? std::string(1, static_cast<char>(c)) : "&#" + std::to_string(c) + ";";
  return CHtmlConverter(1).Convert(page + "</p></body></html>");
}

std::string ThroughRtf() {
  std::string rtf = "{\\rtf1\\ansi\\uc1\\pard ";
  for (char16_t unit : Utf16Of(kCharacters))
    rtf += unit < 0x80 ? std::string(1, static_cast<char>(unit))
                       : "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
  return CRtfConverter().Convert(rtf + "}");
}

std::string ThroughDocx(testing_support::TempTree& tree) {
  // The converter takes a path, so the archive is written to disk first. The document part alone
  // is enough for it to find the text.
  const std::string path = tree.Path("one.docx");
  EXPECT_TRUE(voranaocx_test::WriteZip(
      path, {{"word/document.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
              "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>" +
                  Utf8Of(kCharacters) + "</w:t></w:r></w:p></w:body></w:document>"}}));
  return CZipDocConverter().Convert(path, "docx");
}

// A page whose font maps CID n to the n-th character through its ToUnicode
// map, as PDF writers embed it.
std::string ThroughPdf() {
  std::string map = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                    "1 begincodespacerange <0000> <FFFF> endcodespacerange\n" +
                    std::to_string(kCharacters.size()) + " beginbfchar\n";
  // The map and the shown string are built in one loop, so code n + 1 means the same character in
  // both. Codes start at 1, as CID 0 stands for a missing glyph. A character beyond the BMP maps
  // to eight digits, <D842DFB7>.
  std::string shown = "<";
  for (size_t n = 0; n < kCharacters.size(); ++n) {
    std::string units;
    for (char16_t unit : Utf16Of(kCharacters.substr(n, 1))) units += Hex4(unit);
    map += "<" + Hex4(static_cast<unsigned>(n + 1)) + "> <" + units + ">\n";
    shown += Hex4(static_cast<unsigned>(n + 1));
  }
  map += "endbfchar\nendcmap end end";
  const std::string content = "BT /F1 12 Tf 72 720 Td " + shown + "> Tj ET";
  // The position in this list sets the object number: the first entry is object 1. References such
  // as "4 0 R" and "6 0 R" count on that, so a new object belongs at the end.
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type0 /BaseFont /HeiseiMin-W3 /Encoding /Identity-H /ToUnicode 6 0 R"
      " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /HeiseiMin-W3"
      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> >>] >>",
      "<< /Length " + std::to_string(map.size()) + " >>\nstream\n" + map + "\nendstream",
  };
  std::string file = "%PDF-1.4\n";
  std::string offsets;
  // The offset is noted before the object is appended, because the cross-reference table points at
  // its first byte. An entry must be exactly 20 bytes, which is why there is a blank before the
  // line end.
  for (size_t n = 0; n < std::size(objects); ++n) {
    char offset[24];
    std::snprintf(offset, sizeof offset, "%010zu 00000 n \n", file.size());
    offsets += offset;
    file += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
  }
  // Taken before the table is appended, as startxref must point at the word "xref". The sizes are
  // one more than the number of objects because entry 0, the head of the free list, counts too.
  const size_t xref = file.size();
  file += "xref\n0 " + std::to_string(std::size(objects) + 1) + "\n0000000000 65535 f \n" + offsets;
  file += "trailer\n<< /Size " + std::to_string(std::size(objects) + 1) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  std::string text = pdf::CPdfReader().Convert(file);
  // If the mark is not found, rfind gives npos and substr returns the whole text.
  return text.substr(0, text.rfind("\n--1/1--"));  // without the page's mark
}

std::string ThroughUtf8Text() {
  CTextReader::Options options;
  // The code is forced so that the test checks the conversion and not the guess at the encoding.
  options.forcedCode = TextCode::kUtf8;
  return CTextReader::Convert(Utf8Of(kCharacters), options);
}

std::string ThroughUtf16Text() {
  std::u16string units = Utf16Of(kCharacters);
  // Starts with a little-endian byte order mark, so the units follow low byte first.
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : units) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  CTextReader::Options options;
  options.forcedCode = TextCode::kUtf16;
  return CTextReader::Convert(bytes, options);
}

TEST(OneConversionTest, EveryConverterGivesTheSameShiftJis) {
  const std::string expected = Sjis(kExpected);
  // The shared conversion is checked first and ends the test if it fails, since the comparisons
  // below would then say nothing about the converters. They drop outer line ends, in which the
  // formats differ.
  ASSERT_EQ(platform::Utf8AsSjis(Utf8Of(kCharacters)), expected);
  testing_support::TempTree tree;
  EXPECT_EQ(Trimmed(ThroughHtml()), expected);
  EXPECT_EQ(Trimmed(ThroughRtf()), expected);
  EXPECT_EQ(Trimmed(ThroughDocx(tree)), expected);
  EXPECT_EQ(Trimmed(ThroughPdf()), expected);
  EXPECT_EQ(Trimmed(ThroughUtf8Text()), expected);
  EXPECT_EQ(Trimmed(ThroughUtf16Text()), expected);
}

}  // namespace
}  // namespace voranaocx
