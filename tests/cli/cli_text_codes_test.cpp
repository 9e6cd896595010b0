// kelpra-cli over texts in UTF-16 and in UTF-8 with Latin letters only: found
// as text of their code and labelled with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

class CliTextCodes : public ::testing::Test {
 protected:
  testing_support::CommandRun Dive(const std::string& keyword, const std::string& path) {
    const std::string command = "XDG_CONFIG_HOME=" + home_.Path("config") + " XDG_DATA_HOME=" + home_.Path("data") +
                                " XDG_CACHE_HOME=" + home_.Path("cache") + " " + platform::ExecutableFolder() +
                                "/kelpra-cli -K:" + keyword + " '" + path + "' 2>/dev/null";
    return testing_support::RunCommand(command);
  }
  std::string Copy(const std::string& source, const std::string& name) {
    std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/" + source, tree_.Path(name));
    return tree_.Path(name);
  }

  testing_support::TempTree home_, tree_;
};

TEST_F(CliTextCodes, Utf16TextIsFoundInEveryForm) {
  const std::string line = "(2):開発者の Guido van Rossum は";
  const struct {
    std::string path;
    std::string keyword;
    std::string hit;  // the start of the hit line after the path
  } cases[] = {
      {Copy("tests/fixtures/cjkencodings/utf16le-bom.txt", "le-bom.txt"), "開発者", line},
      {Copy("tests/fixtures/cjkencodings/utf16be-bom.txt", "be-bom.txt"), "開発者", line},
      {Copy("tests/fixtures/cjkencodings/utf16le.txt", "le.txt"), "開発者", line},
      {Copy("tests/fixtures/cjkencodings/utf16be.txt", "be.txt"), "開発者", line},
      {Copy("samples/docs/text-utf16.txt", "sample.txt"), "ｶﾀｶﾅ", "(2):二行目：ｶﾀｶﾅ（半角）"},
      {tree_.Write("crlf.txt", std::string("a\0\r\0\n\0\x1C\x69\x22\x7D\r\0\n\0", 14)), "検索", "(2):検索"},
      {tree_.Write("ascii-be.txt", std::string("\0o\0n\0e\0\n\0t\0w\0o\0\n", 16)), "two", "(2):two"},
  };
  for (const auto& c : cases) {
    testing_support::CommandRun run = Dive(c.keyword, c.path);
    EXPECT_EQ(run.status, 0) << c.path;
    EXPECT_TRUE(run.out.starts_with(c.path + " <utf16>" + c.hit)) << run.out;
  }
}

// Debian's copyright files name Raphaël and Torbjörn: UTF-8, not EUC-JP,
// so no kanji is read into them.
TEST_F(CliTextCodes, Utf8WithLatinLettersOnlyIsUtf8) {
  const std::string path = tree_.Write("copyright", "Copyright: 2007 Rapha\xC3\xABl Hertzog\n 2009 Torbj\xC3\xB6rn\n");
  testing_support::CommandRun run = Dive("Hertzog", path);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with(path + " <utf>(1):Copyright: 2007 Rapha")) << run.out;
  EXPECT_EQ(Dive("谷", path).status, 1);
}

}  // namespace
