// The PDF converter as the engine runs it: through the cache, with the
// host's message pump called between content streams.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/file.h"
#include "tests/voranaocx/engine_fixture.h"
#include "tests/voranaocx/pdf/pdf_fixture.h"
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

}  // namespace
