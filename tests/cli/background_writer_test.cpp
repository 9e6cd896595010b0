// Lines handed to the writing threads come out as the dive's thread would
// have written them: in order, Shift_JIS text converted, nothing lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kelpra/cli/background_writer.h"
#include "kelpra/cli/print_batch.h"
#include "platform/codepage.h"

namespace {

// Fills a batch with the lines of one numbered piece: UTF-8 heads, Shift_JIS
// texts (kanji, ASCII and half-width kana), some of them empty.
void FillPiece(CPrintBatch& batch, int piece) {
  const std::string texts[] = {platform::Utf8ToCp932("全文検索の結果"), "plain ascii", "",
                               platform::Utf8ToCp932("ｶﾀｶﾅと漢字 mixed")};
  for (int line = 0; line < 50; ++line) {
    batch.Utf8() += "/path/ファイル" + std::to_string(piece) + "(" + std::to_string(line) + "):";
    batch.AppendCp932(texts[(piece + line) % 4]);
    batch.Utf8() += '\n';
  }
}

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

TEST(BackgroundWriter, BatchesComeOutInOrderAsOneThreadWritesThem) {
  constexpr int kPieces = 300;  // many more than may wait at once
  constexpr int kDrainedAfter = kPieces / 2;
  std::string expected;
  size_t drainedSize = 0;
  std::string rendered;
  for (int piece = 0; piece < kPieces; ++piece) {
    CPrintBatch atOnce(true);
    FillPiece(atOnce, piece);
    atOnce.Render(rendered);
    expected += rendered;
    if (piece == kDrainedAfter) drainedSize = expected.size();
  }
  for (int threads : {1, 3}) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
      CBackgroundWriter writer(out, threads);
      CPrintBatch batch(false);
      for (int piece = 0; piece < kPieces; ++piece) {
        FillPiece(batch, piece);
        writer.Hand(batch);
        EXPECT_TRUE(batch.Empty());
        if (piece == kDrainedAfter) {
          writer.Drain();
          EXPECT_EQ(ReadAll(out).size(), drainedSize) << threads << " threads: drained before all was written";
          std::fseek(out, 0, SEEK_END);
        }
      }
    }
    EXPECT_EQ(ReadAll(out), expected) << threads << " threads";
    std::fclose(out);
  }
}

}  // namespace
