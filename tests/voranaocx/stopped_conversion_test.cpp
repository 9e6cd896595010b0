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
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/format_table.h"

namespace {

// Stops at the ask'th question.
struct StopAt {
  int ask;
  int asked = 0;
  static int Check(void* context) {
    auto* self = static_cast<StopAt*>(context);
    return ++self->asked >= self->ask ? 1 : 0;
  }
};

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

}  // namespace
