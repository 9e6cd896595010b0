/*
 * Checks the UTF-8 texts behind message numbers, the empty text for number 1, and the conversion
 * to Shift_JIS.
 */
#include "kelpra/common/messages.h"

#include <gtest/gtest.h>

namespace {

TEST(Messages, TextsStandAsWrittenAndConvertToShiftJis) {
  EXPECT_EQ(MessageUtf8(msg::kInterrupted), "処理は中断されました");
  EXPECT_EQ(MessageUtf8(msg::kFileOpenErrorLog), "：ﾌｧｲﾙｵｰﾌﾟﾝ･ｴﾗｰ");
  EXPECT_TRUE(MessageUtf8(1).empty());
  // 検索終了 in Shift_JIS.
  EXPECT_EQ(Message(msg::kDiveFinished), CDString("\x8c\x9f\x8d\xf5\x8f\x49\x97\xb9"));
}

}  // namespace
