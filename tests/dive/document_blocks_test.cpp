// A converted document's text is read in blocks of the read size, as a
// file is, rather than as one block of it all (whose int size cut a text
// past 2 GiB): every byte is scanned once, lines count on across blocks.
#include <gtest/gtest.h>

#include <string>

#include "kelpra/dive/file_reader.h"

namespace {

class WholeTextConverter : public CTextConverter {
 public:
  explicit WholeTextConverter(std::string text) : text_(std::move(text)) {}
  int Kind() const override { return kDocuments; }
  int Attach(const std::string&) override { return 1; }
  int OpenText() override { return 1; }
  int ReadText(unsigned char*, int) override { return -1; }
  int IsTextEnd() override { return 1; }
  void CloseText() override {}
  std::string CodeLabel() override { return "doc"; }
  std::string ConvertDocument(const std::string&) override { return text_; }

 private:
  std::string text_;
};

TEST(DocumentBlocks, ATextLargerThanTheReadSizeIsReadInBlocksWithItsLinesCountedOn) {
  std::string text;
  for (int i = 1; i <= 5000; ++i) text += "line " + std::to_string(i) + "\r\n";
  const int64_t lastLine = static_cast<int64_t>(text.size());
  text += "KEY at the end";
  WholeTextConverter converter(text);
  CDiveOptions options;
  CFileReader reader(options);
  ASSERT_TRUE(reader.AllocateBuffer(4096, 1));
  ASSERT_TRUE(reader.Open("/documents/big.doc", &converter));
  std::string scanned;
  int blocks = 0;
  CLineLocation last;
  for (int valid; (valid = reader.ReadNext()) > 0;) {
    const CGrepBlock& block = reader.Block();
    ++blocks;
    EXPECT_LE(block.valid, block.bufferSize);
    ASSERT_EQ(block.offset + block.scanStart, static_cast<int64_t>(scanned.size()));
    scanned.append(reinterpret_cast<const char*>(block.bytes) + block.scanStart,
                   static_cast<size_t>(block.valid - block.scanStart));
    if (lastLine >= block.offset + block.scanStart && lastLine < block.offset + block.valid)
      last = reader.LocateLine(lastLine);
  }
  EXPECT_GT(blocks, 10);
  EXPECT_TRUE(scanned == text);
  EXPECT_EQ(last.line, 5001);
  ASSERT_NE(last.text, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(last.text), 14), "KEY at the end");
  reader.Close();
}

}  // namespace
