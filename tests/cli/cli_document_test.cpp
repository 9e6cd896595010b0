// kelpra-cli finding Japanese words inside spreadsheets and word processor
// documents, converted through the document control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

class CliDocumentDive : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string fixtures = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/";
    tree.Folder("area");
    for (const char* name : {"office/workbook.xls", "office/excel95.xls", "lotus/sample.wk3", "jwp/sample.jtd",
                             "jwp/sample.oa3", "jwp/sample.bun"})
      std::filesystem::copy_file(fixtures + name, tree.Path("area/" + std::filesystem::path(name).filename().string()));
  }

  std::string Dive(const std::string& keyword) {
    const std::string command = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
                                " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() +
                                "/kelpra-cli -K:" + keyword + " '" + tree.Path("area") + "' 2>/dev/null";
    return testing_support::RunCommand(command).out;
  }

  testing_support::TempTree home, tree;
};

TEST_F(CliDocumentDive, FindsWordsInWorkbooksWorksheetsAndDocuments) {
  const std::string area = tree.Path("area") + "/";
  struct Case {
    const char* keyword;
    std::string line;
  } cases[] = {
      {"注釈の文字", area + "workbook.xls <xls>(9):注釈の文字です\n"},
      {"漢字の検索", area + "excel95.xls <xls>(3):漢字の検索 ﾊﾝｶｸ\n"},
      {"ロータス", area + "sample.wk3 <wk3>(2): ロータス\n"},
      {"脚注の本文", area + "sample.jtd <jtd>(5):脚注の本文\n"},
      {"親指シフト", area + "sample.oa3 <oa3>(1):親指シフト\n"},
      {"松の文書", area + "sample.bun <bun>(1):松の文書abc     x\n"},
  };
  // The hit lines print tabs as blanks.
  for (const Case& c : cases) EXPECT_EQ(Dive(c.keyword), c.line) << c.keyword;
}

// Word (97 and 95), both kinds of RTF, PowerPoint and the zip-based office
// documents: body, header, notes, a word with a bold half, sheet names and
// slides are all found. Several files hold some words, so each expected line
// is looked for among the dive's lines.
TEST_F(CliDocumentDive, FindsWordsInOfficeDocuments) {
  const std::string fixtures = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/";
  for (const char* name : {"office/sample.doc", "office/word95.doc", "office/sample.rtf", "office/sjis.rtf",
                           "office/sample.ppt", "zipdoc/text.docx", "zipdoc/text.odt", "zipdoc/sheets.xlsx",
                           "zipdoc/sheets.ods", "zipdoc/slides.pptx", "zipdoc/slides.odp"})
    std::filesystem::copy_file(fixtures + name, tree.Path("area/" + std::filesystem::path(name).filename().string()));
  const std::string area = tree.Path("area") + "/";
  struct Case {
    const char* keyword;
    std::string line;
  } cases[] = {
      {"脚注の本文", "sample.doc <doc>(6):脚注の本文"},
      {"ヘッダーの文字", "sample.doc <doc>(8):ヘッダーの文字"},
      {"ワード95", "word95.doc <doc>(1):ワード95の文書です。"},
      {"ヘッダーの文字", "sample.rtf <rtf>(1):ヘッダーの文字"},
      {"手書き", "sjis.rtf <rtf>(1):手書きのRTF"},
      {"話者のノート", "sample.ppt <ppt>(23):話者のノートです"},
      {"ヘッダーの文", "text.docx <docx>(8):ヘッダーの文"},
      {"ヘッダーの文", "text.odt <odt>(1):ヘッダーの文"},
      {"検索の試験", "text.docx <docx>(2):この文書は検索の試験です。"},
      {"検索の試験", "text.odt <odt>(3):この文書は検索の試験です。"},
      {"経費一覧", "sheets.xlsx <xlsx>(6):[経費一覧]"},
      {"経費一覧", "sheets.ods <ods>(5):[経費一覧]"},
      {"まとめ", "slides.pptx <pptx>(8):まとめ"},
      {"まとめ", "slides.odp <odp>(5):まとめ"},
  };
  for (const Case& c : cases) {
    const std::string lines = Dive(c.keyword);
    EXPECT_NE(lines.find(area + c.line + "\n"), std::string::npos) << c.keyword << " in:\n" << lines;
  }
}

// A saved mail whose text parts carry different charsets: the words of each
// part are found on their own lines.
TEST_F(CliDocumentDive, FindsWordsInEveryTextPartOfAMail) {
  std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/mail/two_charsets.eml",
                             tree.Path("area/two_charsets.eml"));
  const std::string mail = tree.Path("area") + "/two_charsets.eml <eml>";
  EXPECT_EQ(Dive("東京支店"), mail + "(13):最初の部分は東京支店からの報告です。\n");
  EXPECT_EQ(Dive("大阪支店"), mail + "(19):二番目の部分は大阪支店からの連絡です。\n");
}

// Real TeX output of Debian's texlive-lang-japanese (ruby, JIS2004 forms)
// and small PDFs of the same structure as larger ones (TeX's Latin fonts,
// beamer's nested saves): each word a user looks for is found on its line.
TEST_F(CliDocumentDive, FindsWordsInTexPdfs) {
  const std::string fixtures = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/pdf/";
  for (const char* name : {"texlive/test-toc.pdf", "texlive/sample-2004jis.pdf", "texlive/kanbun-example.pdf",
                           "latin_fonts.pdf", "nested_saves.pdf"})
    std::filesystem::copy_file(fixtures + name, tree.Path("area/" + std::filesystem::path(name).filename().string()));
  const std::string area = tree.Path("area") + "/";
  struct Case {
    const char* keyword;
    std::string line;
  } cases[] = {
      {"日本国憲法", area + "test-toc.pdf <pdf>(3):1 日本国憲法前文（にほんこくけんぽうぜんぶん）\n"},
      {"葛餅", area + "sample-2004jis.pdf <pdf>(2):葛餅で蓬餅で、かつ煎餅！\n"},
      {"劉貴人", area + "kanbun-example.pdf <pdf>(2):初メテ，帝ノ母劉貴人ハ賜（たま）ハリ死ヲ，太祖ハ告ゲ帝ニ曰ハク「昔漢\n"},
      {"documentclass", area + "latin_fonts.pdf <pdf>(3):\\documentclass{jarticle}\n"},
      {"日本語", area + "nested_saves.pdf <pdf>(2):How to do日本語\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dive(c.keyword), c.line) << c.keyword;
}

}  // namespace

// HTML pages are raw lines by default; --html reads them as documents, so a
// word split by a tag, written with an entity or a reference, is found.
TEST_F(CliDocumentDive, HtmlSwitchReadsPagesAsDocuments) {
  tree.Write("page/p.html", "<html><body><p>全文<b>検索</b> caf&eacute; &#x65E5;&#26412;</p></body></html>\n");
  const std::string base = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
                           " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() +
                           "/kelpra-cli ";
  const std::string page = " '" + tree.Path("page") + "' 2>/dev/null";
  for (const char* keyword : {"全文検索", "cafe", "日本"}) {
    EXPECT_EQ(testing_support::RunCommand(base + "-K:" + keyword + page).out, "") << keyword;
    EXPECT_NE(testing_support::RunCommand(base + "--html -K:" + keyword + page).out.find("p.html"), std::string::npos)
        << keyword;
  }
}
