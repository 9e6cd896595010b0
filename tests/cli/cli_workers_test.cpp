// A dive read by many worker threads gives exactly the result of a dive read
// on one: the same entries in the same order, the same texts, marks and
// labels, the same search log, over every fixture (archives, documents, other
// kanji codes), plain keywords, expressions and the line limit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kelpra/dive/dive_request.h"
#include "kelpra/dive/find_list.h"
#include "kelpra/dive/tag_file.h"

#include "platform/codepage.h"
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

// Every entry of a saved result with all it holds, and the search log. An
// archive member's extraction chain names the run's own work folder and
// the time of extraction: those are masked.
std::vector<std::string> SavedEntries(const std::string& tagPath) {
  CDiveOptions options;
  CFindList list(options);
  CDiveRequest request;
  std::vector<std::string> entries;
  if (LoadTagFile(tagPath, list, request) != CTagFileStatus::kOk) return entries;
  const CListEntryArray& all = list.Entries();
  for (int i = 0; i < all.Count(); ++i) {
    const CListEntry& entry = all[i];
    std::string text = entry.text.str();
    if (entry.path.Path().find('>') != std::string::npos) {
      text = std::regex_replace(text, std::regex("kelpra-run-[^/]*"), "RUN");
      for (char& c : text) c = std::isdigit(static_cast<unsigned char>(c)) ? '#' : c;
    }
    std::string marks;
    for (size_t m = 0; m < entry.marks.Count(); ++m)
      marks += " " + std::to_string(entry.marks[m].start) + "+" + std::to_string(entry.marks[m].length);
    entries.push_back(entry.path.Path() + "|" + text + "|" + std::to_string(entry.numberA) + "|" +
                      std::to_string(entry.numberB) + "|" + marks + "|" + std::to_string(entry.binary) + "|" +
                      std::to_string(entry.path.attributes) + "|" + std::to_string(entry.path.sizeLow));
  }
  entries.push_back(list.Log().Text().str());
  return entries;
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
    int status = -1;
    std::string out;
    std::string errors;  // what it wrote to standard error, shown when a case fails
    std::vector<std::string> tag;
  };

  Dive Run(const std::string& arguments, int workers) {
    std::string tag = home.Path("result-" + std::to_string(workers) + ".tax");
    std::string errors = home.Path("errors-" + std::to_string(workers) + ".txt");
    std::string command = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
                          " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() +
                          "/kelpra-cli --log -j " + std::to_string(workers) + " -o '" + tag + "' " + arguments +
                          " '" + tree.Path("area") + "' 2>'" + errors + "'";
    Dive dive;
    testing_support::CommandRun run = testing_support::RunCommand(command);
    dive.status = run.status;
    dive.out = run.out;
    std::ostringstream written;
    written << std::ifstream(errors).rdbuf();
    dive.errors = written.str();
    dive.tag = SavedEntries(tag);
    return dive;
  }

  static std::string Errors(const Dive& one, const Dive& many) {
    return "\none worker printed " + std::to_string(one.out.size()) + " bytes and wrote:\n" + one.errors +
           "many workers printed " + std::to_string(many.out.size()) + " bytes and wrote:\n" + many.errors;
  }

  testing_support::TempTree home, tree;
};

// One dive of every fixture, archives and documents included, on one and on
// eight workers: the case test.sh runs under ThreadSanitizer, whose report
// would end the program with a status of its own.
TEST_F(CliWorkers, EveryFixtureOnEightWorkersGivesTheResultOfOne) {
  Dive one = Run("-K:検索 -C1", 1);
  Dive many = Run("-K:検索 -C1", 8);
  EXPECT_EQ(many.status, one.status) << Errors(one, many);
  EXPECT_EQ(FirstDifference(many.out, one.out), "");
  EXPECT_EQ(many.tag, one.tag);
}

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
      // A race found by ThreadSanitizer ends the program with its own status.
      EXPECT_EQ(many.status, one.status) << arguments << " with " << workers << " workers" << Errors(one, many);
      EXPECT_EQ(FirstDifference(many.out, one.out), "") << arguments << " with " << workers << " workers";
      EXPECT_FALSE(many.tag.empty()) << arguments;
      EXPECT_EQ(many.tag, one.tag) << arguments << " with " << workers << " workers";
    }
  }
}

}  // namespace
