// Conversions of a real Japanese text compared byte for byte with iconv
// (CP932, EUC-JP-MS, ISO-2022-JP) and nkf, which agree on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/tozuri/convert_helper.h"

namespace {

using tozuri::kEuc;
using tozuri::kJis;
using tozuri::kSjis;
using tozuri::kUtf8;

// Kanji, kana, half-width katakana, symbols, full-width letters, CR LF and LF.
const char kTextUtf8[] =
    "日本語のテキストです。\r\n"
    "漢字、ひらがな、カタカナ、ｶﾀｶﾅ（半角ｶﾅ）を含みます。\n"
    "記号：「」『』【】〒※→←↑↓○●◎□■△▲▽▼☆★♪\r\n"
    "全角英数字ＡＢＣ１２３と半角ABC123。\n"
    "ASCII only line.\r\n";

// ISO-2022-JP has no half-width katakana: the JIS comparisons use this one.
const char kTextWithoutHalfWidthUtf8[] =
    "日本語のテキストです。\r\n"
    "漢字、ひらがな、カタカナを含みます。\n"
    "記号：「」『』【】〒※→←↑↓○●◎□■△▲▽▼☆★♪\r\n"
    "ASCII only line.\r\n";

class RoundTrip : public testing::Test {
 protected:
  // Runs a tool with fixed arguments on a file written for it; returns its output.
  std::string Tool(const std::string& arguments, const std::string& input) {
    const std::string path = tree_.Write("tool-input-" + std::to_string(++files_), input);
    std::string output;
    FILE* pipe = ::popen((arguments + " " + path + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    ::pclose(pipe);
    return output;
  }
  std::string Iconv(const char* from, const char* to, const std::string& input) {
    return Tool(std::string("iconv -f ") + from + " -t " + to, input);
  }
  // Converts with detection, checking that the detected code is the expected one.
  std::string Tozuri(int outputCode, const std::string& input, int expectedInput) {
    auto result = tozuri_test::ConvertFile(tree_.Write("tozuri-input-" + std::to_string(++files_), input),
                                           tozuri_test::OutputTo(outputCode));
    EXPECT_EQ(result.code, expectedInput);
    return result.text;
  }

  void SetUp() override {
    sjis_ = Iconv("UTF-8", "CP932", kTextUtf8);
    sjisNoKana_ = Iconv("UTF-8", "CP932", kTextWithoutHalfWidthUtf8);
    ASSERT_FALSE(sjis_.empty()) << "iconv is needed";
    ASSERT_FALSE(Tool("nkf --version", "").empty()) << "nkf is needed";
  }

  testing_support::TempTree tree_;
  int files_ = 0;
  std::string sjis_;
  std::string sjisNoKana_;
};

TEST_F(RoundTrip, SjisAndEuc) {
  const std::string euc = Iconv("CP932", "EUC-JP-MS", sjis_);
  EXPECT_EQ(Tool("nkf -x -S -e", sjis_), euc);
  EXPECT_EQ(Tozuri(kEuc, sjis_, kSjis), euc);
  EXPECT_EQ(Tozuri(kSjis, euc, kEuc), sjis_);
  EXPECT_EQ(Tool("nkf -x -E -s", euc), sjis_);
}

TEST_F(RoundTrip, SjisAndUtf8) {
  const std::string utf8 = Iconv("CP932", "UTF-8", sjis_);
  EXPECT_EQ(utf8, kTextUtf8);
  EXPECT_EQ(Tool("nkf -x -S -w", sjis_), utf8);
  EXPECT_EQ(Tozuri(kUtf8, sjis_, kSjis), utf8);
  EXPECT_EQ(Tozuri(kSjis, utf8, kUtf8), sjis_);
  EXPECT_EQ(Tool("nkf -x -W -s", utf8), sjis_);
}

TEST_F(RoundTrip, SjisEucAndJis) {
  const std::string jis = Iconv("CP932", "ISO-2022-JP", sjisNoKana_);
  const std::string euc = Iconv("CP932", "EUC-JP-MS", sjisNoKana_);
  EXPECT_EQ(Tool("nkf -S -j", sjisNoKana_), jis);
  EXPECT_EQ(Tozuri(kJis, sjisNoKana_, kSjis), jis);
  EXPECT_EQ(Tozuri(kJis, euc, kEuc), jis);
  EXPECT_EQ(Tozuri(kSjis, jis, kJis), sjisNoKana_);
  EXPECT_EQ(Tozuri(kEuc, jis, kJis), euc);
  EXPECT_EQ(Iconv("ISO-2022-JP", "CP932", jis), sjisNoKana_);
}

// Where the converter's rules differ from the tools.
// Half-width katakana in JIS: the converter shifts with SO and SI; nkf -x
// writes ESC ( I instead and iconv's ISO-2022-JP cannot hold them at all. nkf
// reads the SO/SI form back to the same Shift_JIS text.
TEST_F(RoundTrip, HalfWidthKatakanaInJisUseShiftOutAndIn) {
  const std::string jis = Tozuri(kJis, sjis_, kSjis);
  EXPECT_NE(jis.find("\x0E" "6@6E\x0F"), std::string::npos);  // ｶﾀｶﾅ
  EXPECT_NE(Tool("nkf -x -S -j", sjis_), jis);
  EXPECT_EQ(Tool("nkf -x -J -s", jis), sjis_);
  EXPECT_EQ(Tozuri(kSjis, jis, kJis), sjis_);
}

// A text that ends in kanji: iconv closes with ESC ( B, the converter adds
// nothing at the end of the data.
TEST_F(RoundTrip, JisOutputAddsNothingAtTheEnd) {
  const std::string sjis = Iconv("UTF-8", "CP932", "日本");
  const std::string jis = Iconv("CP932", "ISO-2022-JP", sjis);
  EXPECT_EQ(Tozuri(kJis, sjis, kSjis) + "\x1B(B", jis);
}

// Control bytes other than TAB, LF and CR are invalid in every code: the
// converter writes "*" where iconv keeps them.
TEST_F(RoundTrip, ControlBytesBecomeMarks) {
  const std::string sjis = Iconv("UTF-8", "CP932", "表\f計算\n");
  EXPECT_NE(Iconv("CP932", "EUC-JP-MS", sjis).find('\f'), std::string::npos);
  EXPECT_EQ(Tozuri(kEuc, sjis, kSjis), Iconv("UTF-8", "EUC-JP-MS", "表*計算\n"));
}

}  // namespace
