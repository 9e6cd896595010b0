// A dive read by many worker threads gives exactly the result of a dive read
// on one: the same entries in the same order, the same texts, marks and
// labels, the same search log, over every fixture (archives, documents, other
// kanji codes), plain keywords, expressions and the line limit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

// The first line where two outputs part, with the line of each; empty when
// they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return {};
  size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
  start = start == std::string::npos ? 0 : start + 1;
  auto line = [&](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
  return "\n  " + line(a) + "\n  " + line(b);
}

class CliWorkers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures", tree.Folder("area/fixtures"),
                          std::filesystem::copy_options::recursive);
    // Many files of many hit lines, so that workers finish out of order,
    // and files whose hits fill more than one record.
    std::string sjis = platform::Utf8ToCp932("検索テストの行 KEY");
    for (int file = 0; file < 60; ++file) {
      std::string text;
      for (int line = 0; line < (file % 7) * 40 + (file == 13 ? 9000 : 0); ++line)
        text += (line % 3 ? std::string("filler\r\n") : sjis + " " + std::to_string(line) + "\r\n");
      tree.Write("area/many/f" + std::to_string(file) + ".txt", text);
    }
    tree.Write("area/codes/utf8.txt", "検索テストの行 KEY\n");
    tree.Write("area/codes/binary.txt", std::string("KEY\0KEY\n", 8));
    std::string shut = tree.Write("area/codes/shut.txt", "KEY\n");
    ::chmod(shut.c_str(), 0);
  }

  struct Dive {
    std::string out, log, tag;
  };

  Dive Run(const std::string& arguments, int workers) {
    std::string tag = home.Path("result-" + std::to_string(workers) + ".tax");
    std::string command = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
                          " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() +
                          "/kelpra-cli --log -j " + std::to_string(workers) + " -o '" + tag + "' " + arguments +
                          " '" + tree.Path("area") + "' 2>/dev/null";
    Dive dive;
    dive.out = testing_support::RunCommand(command).out;
    platform::ReadWholeFile(tag, dive.tag);
    return dive;
  }

  testing_support::TempTree home, tree;
};

TEST_F(CliWorkers, ManyWorkersGiveTheResultOfOne) {
  const char* cases[] = {
      "-K:検索 -C1",
      "-K:key -C1",
      "'-K:line 42 of' -C1",
      "-K:検索 -C0",
      "'-K:検索 && テスト' -M1 -C1",
      "'-K:KEY || 日本語' -M1 -C1",
      "'-K:! filler' -M1",
      "-K:KEY --max-lines 300",
      "'-K:KEY && テスト' -M1 --max-lines 200",
  };
  for (const char* arguments : cases) {
    Dive one = Run(arguments, 1);
    EXPECT_NE(one.out.find(tree.Path("area")), std::string::npos) << arguments;  // something was found
    for (int workers : {2, 8}) {
      Dive many = Run(arguments, workers);
      EXPECT_EQ(FirstDifference(many.out, one.out), "") << arguments << " with " << workers << " workers";
      EXPECT_FALSE(many.tag.empty()) << arguments;
      EXPECT_TRUE(many.tag == one.tag) << arguments << " with " << workers << " workers: the tag files differ";
    }
  }
}

}  // namespace
