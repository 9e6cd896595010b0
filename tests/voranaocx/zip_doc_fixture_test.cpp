// Office documents written by LibreOffice (tests/fixtures/zipdoc), converted
// through the engine as the control converts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/support/run_command.h"
#include "tests/voranaocx/encodings.h"
#include "tests/voranaocx/engine_fixture.h"
#include "voranaocx/formats/format_table.h"

namespace voranaocx {
namespace {
using voranaocx_test::Sjis;

std::string Fixture(const std::string& name) {
  return std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/zipdoc/" + name;
}

class ZipDocFixtureTest : public voranaocx_test::EngineFixture {
 protected:
  // Uses the default converter table, so a document passes through the same selection by format as
  // in the engine.
  void SetUp() override { converters_ = DefaultConverters(); }
};

TEST_F(ZipDocFixtureTest, EachDocumentGivesItsText) {
  const std::string text =
      "全文検索の手引き\r\nこの文書は検索の試験です。\r\n項目\r\n値\r\n形式\r\n文書\r\n最後の段落 & 記号\r\n";
  const std::string slides = "発表の題名\r\n一枚目の本文です\r\n二行目\r\n";
  // The two spreadsheets hold the same data but differ in blanks: the xlsx text has an empty line
  // after each sheet and for a skipped row, while the ods text has a tab for an empty cell, as in
  // the third row of 売上.
  struct Case {
    const char* file;
    std::string expected;
  } cases[] = {
      {"text.docx", text + "ヘッダーの文\r\n"},  // the header part follows the body in the archive
      {"text.odt", "ヘッダーの文\r\n" + text},   // the styles part comes first
      {"sheets.xlsx",
       "[売上]\r\n品名\t数量\t日付\t割合\t\r\nりんご\t12\t2024/04/01\t25%\t\r\n東京\t\t東京\t\r\n\r\n"
       "[経費一覧]\r\n交通費\t1234.5\t\r\n\r\n東京\t合計\t\r\n\r\n"},
      {"sheets.ods",
       "[売上]\r\n品名\t数量\t日付\t割合\t\r\nりんご\t12\t2024/04/01\t25%\t\r\n東京\t\t東京\t\t\r\n"
       "[経費一覧]\r\n交通費\t1234.5\t\r\n\t\r\n東京\t合計\t\r\n"},
      {"slides.pptx", "[Page1]\r\n" + slides + "\r\n[Page2]\r\n二枚目\r\nまとめ\r\n\r\n"},
      {"slides.odp", slides + "二枚目\r\nまとめ\r\n"},
  };
  // The engine's output is turned into UTF-8 so that expectations can be written as plain literals
  // and failures can be read.
  for (const Case& c : cases) EXPECT_EQ(platform::Cp932ToUtf8(Run(Fixture(c.file))), c.expected) << c.file;
}

TEST_F(ZipDocFixtureTest, PasswordProtectedDocumentIsReportedEncrypted) {
  EXPECT_EQ(Run(Fixture("protected.docx")), "encrypted file.\n");
}

// Every text node of the document's text parts, as unzip extracts them, is
// found in the converted text.
TEST_F(ZipDocFixtureTest, TextNodesOfThePartsAreAllFound) {
  struct Case {
    const char* file;
    std::vector<const char*> parts;
  } cases[] = {
      {"text.docx", {"word/document.xml", "word/header1.xml"}},
      {"text.odt", {"content.xml"}},
      {"sheets.xlsx", {"xl/sharedStrings.xml"}},
      {"sheets.ods", {"content.xml"}},
      {"slides.pptx", {"ppt/slides/slide1.xml", "ppt/slides/slide2.xml"}},
      {"slides.odp", {"content.xml"}},
  };
  // Matches text between two tags that has at least one character other than white space, so
  // indentation between elements does not count as a node.
  const std::regex textNode(">([^<]*[^<\\s][^<]*)<");
  for (const Case& c : cases) {
    const std::string text = platform::Cp932ToUtf8(Run(Fixture(c.file)));
    for (const char* part : c.parts) {
      // Needs the unzip program; -p writes only the member's bytes to standard output.
      testing_support::CommandRun unzip = testing_support::RunCommand("unzip -p '" + Fixture(c.file) + "' " + part);
      ASSERT_EQ(unzip.status, 0) << c.file << " " << part;
      // In OpenDocument parts the styles before the body hold literal texts that are not
      // converted. Office parts have no such element and are searched whole.
      const size_t body = unzip.out.find("<office:body");
      const std::string xml = body == std::string::npos ? unzip.out : unzip.out.substr(body);
      size_t nodes = 0;
      for (std::sregex_iterator it(xml.begin(), xml.end(), textNode), end; it != end; ++it, ++nodes) {
        std::string node = std::regex_replace((*it)[1].str(), std::regex("&amp;"), "&");
        // Leading white space is reduced to one space before the comparison.
        node = std::regex_replace(node, std::regex("^\\s+"), " ");
        EXPECT_NE(text.find(node), std::string::npos) << c.file << " " << part << ": " << node;
      }
      // Without this check a part with no matches would pass unnoticed.
      EXPECT_GT(nodes, 0u) << c.file << " " << part;
    }
  }
}

}  // namespace
}  // namespace voranaocx
