// Office documents, pages, RTF, worksheets and Japanese word processors'
// documents as the engine converts them with the host's stop check
// installed: asked within the conversion, not only before it, and a
// conversion stopped at any of its questions gives no text, so that a
// stopped dive need not wait for a large document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/codepage.h"
#include "platform/fs.h"
#include "tests/voranaocx/engine_fixture.h"
#include "tests/voranaocx/office_fixtures.h"
#include "tests/voranaocx/stop_at.h"
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/format_table.h"

namespace {

using testing_support::StopAt;

std::string FixtureIn(const std::string& folder, const std::string& name) {
  std::string content;
  if (!platform::ReadWholeFile(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/" + folder + "/" + name, content))
    return "<missing fixture " + name + ">";
  return content;
}

// Far more groups and characters than one question covers.
std::string LongRtf() {
  std::string rtf = "{\\rtf1\\ansi ";
  for (int paragraph = 0; paragraph < 4000; ++paragraph) rtf += "{\\b word} text of the paragraph\\par ";
  return rtf + "}";
}

std::string LongPage() {
  std::string page = "<html><body>";
  for (int paragraph = 0; paragraph < 4000; ++paragraph) page += "<p>text <b>of</b> the page</p>";
  return page + "</body></html>";
}

void AppendLe16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Label records, one a row: far more than one question covers.
std::string LongWorksheet() {
  std::string sheet;
  for (unsigned row = 0; row < 20000; ++row) {
    const std::string label = "'cell";
    AppendLe16(sheet, 15);
    AppendLe16(sheet, static_cast<unsigned>(5 + label.size() + 1));
    sheet += '\0';           // format
    AppendLe16(sheet, 0);    // column
    AppendLe16(sheet, row);  // row
    sheet += label;
    sheet += '\0';
  }
  return sheet;
}

// A text stream without its compound file: one block of 40,000 units.
std::string LongIchitaroText() {
  std::string stream = "SsmgV.01TextV.01";
  const unsigned units = 40000;
  for (int shift : {24, 16, 8, 0}) stream += static_cast<char>((units >> shift) & 0xFF);
  for (unsigned k = 0; k < units; ++k) stream += k % 64 == 63 ? std::string("\0\n", 2) : std::string("\0a", 2);
  return stream;
}

// JIS pairs after the 768-byte header, a line end every 32.
std::string LongOasysText() {
  std::string text(768, '\0');
  for (int k = 0; k < 40000; ++k) text += k % 32 == 31 ? "/\"" : "\x30\x21";
  return text;
}

// Identifier 0x4D1A, text units from 266, no wrapping.
std::string LongMatsuText() {
  std::string text(266, '\0');
  text[0] = '\x1A';
  text[1] = '\x4D';
  for (int k = 0; k < 40000; ++k) text += k % 64 == 63 ? std::string("\0\x80", 2) : std::string("a\0", 2);
  return text;
}

class StoppedConversionTest : public voranaocx_test::EngineFixture {
 protected:
  void SetUp() override { converters_ = voranaocx::DefaultConverters(); }

  // Converted with check installed on this thread.
  std::string RunStopping(const std::string& path, StopAt& check) {
    voranaocx::SetStopCheck(&StopAt::Check, &check);
    std::string text = Run(path);
    voranaocx::SetStopCheck(nullptr, nullptr);
    return text;
  }
};

TEST_F(StoppedConversionTest, EveryOfficeFormatAsksWithinItsConversionAndGivesNothingOnceStopped) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"sample.doc", voranaocx_test::ReadFixture("sample.doc")},
      {"workbook.xls", voranaocx_test::ReadFixture("workbook.xls")},
      {"sample.ppt", voranaocx_test::ReadFixture("sample.ppt")},
      {"long.rtf", LongRtf()},
      {"long.html", LongPage()},
      {"text.docx", FixtureIn("zipdoc", "text.docx")},
      {"sheets.xlsx", FixtureIn("zipdoc", "sheets.xlsx")},
      {"slides.pptx", FixtureIn("zipdoc", "slides.pptx")},
      {"text.odt", FixtureIn("zipdoc", "text.odt")},
      {"sample.wk1", FixtureIn("lotus", "sample.wk1")},
      {"sample.wk3", FixtureIn("lotus", "sample.wk3")},
      {"sample.jtd", FixtureIn("jwp", "sample.jtd")},
      {"older.jaw", FixtureIn("jwp", "older.jaw")},
      {"sample.oas", FixtureIn("jwp", "sample.oas")},
      {"sample.oa2", FixtureIn("jwp", "sample.oa2")},
      {"sample.oa3", FixtureIn("jwp", "sample.oa3")},
      {"sample.bun", FixtureIn("jwp", "sample.bun")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tree_.Path(c.name);
    ASSERT_TRUE(platform::WriteWholeFile(path, c.bytes));
    const std::string whole = Run(path);
    ASSERT_FALSE(whole.empty());
    StopAt never{1 << 30};
    EXPECT_EQ(RunStopping(path, never), whole);
    ASSERT_GE(never.asked, 1) << "the stop check was never asked";
    for (int stopAt : {1, never.asked}) {
      StopAt stop{stopAt};
      EXPECT_EQ(RunStopping(path, stop), "") << "stopped at question " << stopAt;
      EXPECT_EQ(stop.asked, stopAt);
    }
    // Nothing of a stopped conversion stays behind for the next one.
    EXPECT_EQ(Run(path), whole);
  }
}

// A long worksheet or document is asked again as it goes, not only at its
// start, and a question in its middle stops it.
TEST_F(StoppedConversionTest, LongWorksheetsAndJapaneseDocumentsAreAskedAgainAsTheyGo) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"long.wk1", LongWorksheet()},
      {"long.jtd", LongIchitaroText()},
      {"long.oas", LongOasysText()},
      {"long.bun", LongMatsuText()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tree_.Path(c.name);
    ASSERT_TRUE(platform::WriteWholeFile(path, c.bytes));
    const std::string whole = Run(path);
    ASSERT_GT(whole.size(), 20000u);
    StopAt never{1 << 30};
    EXPECT_EQ(RunStopping(path, never), whole);
    EXPECT_GE(never.asked, 3) << "asked only at the start";
    StopAt midway{2};
    EXPECT_EQ(RunStopping(path, midway), "");
    EXPECT_EQ(midway.asked, 2);
  }
}

}  // namespace
