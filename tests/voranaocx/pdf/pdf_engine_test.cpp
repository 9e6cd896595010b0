// The PDF converter as the engine runs it: through the cache, with the
// host's message pump called, and its stop check asked, between content
// streams.
#include <gtest/gtest.h>

#include <thread>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "tests/voranaocx/engine_fixture.h"
#include "tests/voranaocx/pdf/pdf_fixture.h"
#include "tests/voranaocx/stop_at.h"
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/format_table.h"

namespace {

class PdfEngineTest : public voranaocx_test::EngineFixture {
 protected:
  void SetUp() override { converters_ = voranaocx::DefaultConverters(); }
};

TEST_F(PdfEngineTest, CachedTextIsServedFromItsSlotFile) {
  const std::string path = tree_.Path("doc.pdf");
  ASSERT_TRUE(platform::WriteWholeFile(path, pdf_test::FixtureBytes("sjis_90ms.pdf")));
  const std::string first = Run(path, true);
  EXPECT_NE(platform::Cp932ToUtf8(first).find("全文検索ABC"), std::string::npos);
  // The second call reads the slot file: a changed slot shows that no PDF was parsed.
  const std::string slot = tree_.Path("cache") + "/tmp00000.txt";
  std::string stored;
  ASSERT_TRUE(platform::ReadWholeFile(slot, stored));
  EXPECT_EQ(stored, first);
  ASSERT_TRUE(platform::WriteWholeFile(slot, "from the cache"));
  EXPECT_EQ(Run(path, true), "from the cache");
  EXPECT_EQ(Run(path, false), first);
}

int g_pumped = 0;
void CountPump() { ++g_pumped; }

TEST(PdfMessagePumpTest, RunsOnceBeforeEachContentStream) {
  g_pumped = 0;
  voranaocx::SetMessagePump(CountPump);
  pdf_test::FixtureText("flate_two_pages.pdf");  // three content items, two distinct streams
  voranaocx::SetMessagePump(nullptr);
  EXPECT_EQ(g_pumped, 2);
  pdf_test::FixtureText("flate_two_pages.pdf");
  EXPECT_EQ(g_pumped, 2) << "no pump installed, nothing called";
}

using testing_support::StopAt;

TEST_F(PdfEngineTest, AStoppedConversionGivesNothingAndKeepsNothing) {
  const std::string path = tree_.Path("doc.pdf");
  ASSERT_TRUE(platform::WriteWholeFile(path, pdf_test::FixtureBytes("flate_two_pages.pdf")));
  const std::string whole = Run(path, false);
  ASSERT_FALSE(whole.empty());
  // A check that never stops: asked at each page node and content stream.
  StopAt never{1000};
  voranaocx::SetStopCheck(&StopAt::Check, &never);
  EXPECT_EQ(Run(path, false), whole);
  voranaocx::SetStopCheck(nullptr, nullptr);
  ASSERT_GE(never.asked, 2);
  // Stopped at the first question and at the last (the last content stream).
  for (int stopAt : {1, never.asked}) {
    StopAt stop{stopAt};
    voranaocx::SetStopCheck(&StopAt::Check, &stop);
    const std::string text = Run(path, true);
    voranaocx::SetStopCheck(nullptr, nullptr);
    EXPECT_EQ(text, "") << "stop at " << stopAt;
    EXPECT_EQ(stop.asked, stopAt);
    // Nothing of it was cached: the next conversion parses the PDF again.
    EXPECT_FALSE(platform::FileExists(tree_.Path("cache") + "/tmp00000.txt")) << "stop at " << stopAt;
  }
  EXPECT_EQ(Run(path, true), whole);
}

TEST_F(PdfEngineTest, AStopCheckHoldsForItsOwnThreadOnly) {
  const std::string path = tree_.Path("doc.pdf");
  ASSERT_TRUE(platform::WriteWholeFile(path, pdf_test::FixtureBytes("flate_two_pages.pdf")));
  StopAt stop{1};
  voranaocx::SetStopCheck(&StopAt::Check, &stop);
  std::string other;
  std::thread([&] { other = Run(path, false); }).join();
  voranaocx::SetStopCheck(nullptr, nullptr);
  EXPECT_FALSE(other.empty());
  EXPECT_EQ(stop.asked, 0);
}

}  // namespace
