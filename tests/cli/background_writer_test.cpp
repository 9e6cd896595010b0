// Lines handed to the writing threads come out as the dive's thread would
// have written them: in order, Shift_JIS text converted, nothing lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kelpra/cli/background_writer.h"
#include "kelpra/cli/print_batch.h"
#include "platform/codepage.h"

namespace {

// Fills a batch with the lines of one numbered piece: hit lines of files
// that change every few lines, Shift_JIS texts (kanji, ASCII and half-width
// kana), some of them empty, and now and then a plain line.
void FillPiece(CPrintBatch& batch, int piece) {
  const std::string texts[] = {platform::Utf8ToCp932("全文検索の結果"), "plain ascii", "",
                               platform::Utf8ToCp932("ｶﾀｶﾅと漢字 mixed")};
  for (int line = 0; line < 50; ++line) {
    std::string path = "/path/ファイル" + std::to_string(piece) + "-" + std::to_string(line / 7);
    if (line % 13 == 5) batch.AppendLine(path + ": binary file matches");
    batch.AppendHitLine(path, {static_cast<uint32_t>(line * 37), line % 2 == 1}, texts[(piece + line) % 4]);
  }
}

TEST(PrintBatch, HitLinesBecomePathHeadAndTextInUtf8WhetherPutTogetherAtOnceOrLater) {
  const std::string expected =
      "/a/ファイル(1):全文検索\n"
      "/a/ファイル(2):ｶﾅ\n"
      "/b: binary file matches\n"
      "/a/ファイル(3):\n"
      "/c(A):x\n";
  for (bool atOnce : {true, false}) {
    CPrintBatch batch(atOnce);
    batch.AppendHitLine("/a/ファイル", {1, false}, platform::Utf8ToCp932("全文検索"));
    batch.AppendHitLine("/a/ファイル", {2, false}, platform::Utf8ToCp932("ｶﾅ"));
    batch.AppendLine("/b: binary file matches");
    batch.AppendHitLine("/a/ファイル", {3, false}, "");
    batch.AppendHitLine("/c", {0xA, true}, "x");
    std::string rendered;
    batch.Render(rendered);
    EXPECT_EQ(rendered, expected) << (atOnce ? "at once" : "later");
    EXPECT_TRUE(batch.Empty());
    // Its size, which bounds a write, counts what the lines render to:
    // a path kept once still comes out on every line.
    EXPECT_EQ(batch.Size(), 0u);
    for (int line = 0; line < 100; ++line) batch.AppendHitLine(std::string(200, 'p'), {1, false}, "x");
    EXPECT_GE(batch.Size(), 100u * 200);
    batch.Render(rendered);
    EXPECT_EQ(batch.Size(), 0u);
    // An emptied batch keeps nothing of the lines before.
    batch.AppendHitLine("/d", {0xBEEF, true}, "y");
    batch.Render(rendered);
    EXPECT_EQ(rendered, "/d(BEEF):y\n");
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
