// kelpra-cli diving into every archive kind and reading every kanji code:
// the printed lines, and a work folder left empty afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

std::vector<std::string> SortedLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

class CliArchiveDive : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string fixtures = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/";
    tree.Folder("area");
    for (const char* name : {"deflate.zip", "sjis.zip", "plain.tar", "gzip.tar.gz", "bzip2.tar.bz2", "compress.tar.Z",
                             "lh5.lzh", "method4.arj", "mszip.cab", "stored5.rar", "note.txt.gz", "note.txt.bz2",
                             "note.txt.Z", "hostile.zip", "hostile.tar", "xz.tar.xz", "zstd.tar.zst", "lz4.tar.lz4",
                             "lzma.tar.lzma", "lzip.tar.lz", "note.txt.xz", "note.txt.zst", "note.txt.lz4",
                             "note.txt.lzma", "note.txt.lz", "dot.tgz", "dot.zip"})
      std::filesystem::copy_file(fixtures + name, tree.Path(std::string("area/") + name));
    std::string line = "検索テストの行";
    tree.Write("area/codes/utf8.txt", line + "\n");
    tree.Write("area/codes/sjis.txt", platform::Utf8ToCp932(line) + "\n");
  }

  // The command line of a dive of the area, without its output redirections.
  std::string Dive(const std::string& arguments) const {
    return "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
           " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() + "/kelpra-cli " + arguments +
           " '" + tree.Path("area") + "'";
  }
  testing_support::CommandRun Run(const std::string& arguments) {
    return testing_support::RunCommand(Dive(arguments) + " 2>/dev/null");
  }
  bool WorkFolderIsEmpty() const {
    std::filesystem::path work = home.Path("cache/kelpra/work");
    return std::filesystem::is_directory(work) && std::filesystem::is_empty(work);
  }

  testing_support::TempTree home, tree;
};

TEST_F(CliArchiveDive, FindsWordsInEveryArchiveKindAndKanjiCode) {
  std::string area = tree.Path("area") + "/";
  std::vector<std::string> expected;
  for (const char* archive :
       {"bzip2.tar.bz2", "compress.tar.Z", "deflate.zip", "gzip.tar.gz", "method4.arj", "plain.tar", "sjis.zip",
        "stored5.rar", "xz.tar.xz", "zstd.tar.zst", "lz4.tar.lz4", "lzma.tar.lzma", "lzip.tar.lz", "dot.tgz", "dot.zip"})
    expected.push_back(area + archive + ">日本語/メモ.txt(1):検索テスト");
  expected.push_back(area + "codes/sjis.txt(1):検索テストの行");
  expected.push_back(area + "codes/utf8.txt <utf>(1):検索テストの行");
  std::sort(expected.begin(), expected.end());
  testing_support::CommandRun run = Run("-K:検索テスト -C1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(SortedLines(run.out), expected);

  expected.clear();
  for (const char* member : {"bzip2.tar.bz2>dir/sub/note.txt", "compress.tar.Z>dir/sub/note.txt",
                             "deflate.zip>dir/sub/note.txt", "gzip.tar.gz>dir/sub/note.txt", "lh5.lzh>dir/sub/note.txt",
                             "method4.arj>dir/sub/note.txt", "mszip.cab>dir/sub/note.txt", "note.txt.Z>note.txt",
                             "note.txt.bz2>note.txt", "note.txt.gz>note.txt", "plain.tar>dir/sub/note.txt",
                             "sjis.zip>dir/sub/note.txt", "stored5.rar>dir/sub/note.txt", "xz.tar.xz>dir/sub/note.txt",
                             "zstd.tar.zst>dir/sub/note.txt", "lz4.tar.lz4>dir/sub/note.txt",
                             "lzma.tar.lzma>dir/sub/note.txt", "lzip.tar.lz>dir/sub/note.txt", "note.txt.xz>note.txt",
                             "note.txt.zst>note.txt", "note.txt.lz4>note.txt", "note.txt.lzma>note.txt",
                             "note.txt.lz>note.txt", "dot.tgz>dir/sub/note.txt", "dot.zip>dir/sub/note.txt"})
    expected.push_back(area + member + "(43):line 42 of the note");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedLines(Run("'-K:line 42 of' -C1").out), expected);
  // -C0 reads archives as files: only stored members' raw text is found, never a member.
  EXPECT_EQ(Run("'-K:line 42 of' -C0").out.find('>'), std::string::npos);
}

TEST_F(CliArchiveDive, LeavesNothingInTheWorkFolderAndNothingOutsideIt) {
  Run("-K:x -C1");
  std::filesystem::path work = home.Path("cache/kelpra/work");
  ASSERT_TRUE(std::filesystem::is_directory(work));
  EXPECT_TRUE(std::filesystem::is_empty(work));
  // Only the copied fixtures and texts are below the area.
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Root()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 29u);
}

// Damaged archives: what can be read is searched, each is named once on
// standard error with the reader's reason, and the dive ends with status 2.
TEST(CliDamagedArchive, SearchesWhatCanBeReadAndNamesTheDamage) {
  testing_support::TempTree home, tree;
  std::string fixtures = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/";
  tree.Folder("area");
  for (const char* name : {"truncated.zip", "brokendir.zip", "truncated.tar.gz", "deflate.zip"})
    std::filesystem::copy_file(fixtures + name, tree.Path(std::string("area/") + name));
  std::string area = tree.Path("area") + "/";
  std::string command = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
                        " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() +
                        "/kelpra-cli '-K:hello, archive' -C1 '" + area + "' 2>'" + home.Path("stderr") + "'";
  testing_support::CommandRun run = testing_support::RunCommand(command);
  EXPECT_EQ(run.status, 2);
  // The central directory is broken: the members are read by their own
  // headers. The tar.gz breaks off in its first block: the tar it holds is
  // listed as far as it goes, its member searched up to the break.
  EXPECT_EQ(SortedLines(run.out),
            (std::vector<std::string>{area + "brokendir.zip>hello.txt(1):hello, archive",
                                      area + "deflate.zip>hello.txt(1):hello, archive",
                                      area + "truncated.tar.gz>hello.txt(1):hello, archive",
                                      area + "truncated.zip>hello.txt(1):hello, archive"}));
  std::ifstream in(home.Path("stderr"));
  std::vector<std::string> errors;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("kelpra-cli: ")) errors.push_back(line);
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "kelpra-cli: " + area + "brokendir.zip: damaged archive (Damaged Zip archive)",
                        "kelpra-cli: " + area + "truncated.tar.gz: damaged archive (truncated gzip input)",
                        "kelpra-cli: " + area + "truncated.zip: damaged archive (Truncated ZIP file header)"}));
}

// A gzip'd text cut short or damaged (zgrep finds the lines before the
// damage): every line gzip gives is searched, and the damage is told.
TEST(CliDamagedArchive, AGzipCutShortOrDamagedIsSearchedAsFarAsGzipReadsIt) {
  testing_support::TempTree home, tree;
  std::string whole;
  for (int i = 0; i < 300000; ++i) whole += "line " + std::to_string(i) + (i % 1000 == 0 ? " 検索語\n" : "\n");
  std::string text = tree.Write("whole.txt", whole);
  std::string page = std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/manpages-ja/locale.5.gz";
  long pageSize = static_cast<long>(std::filesystem::file_size(page));
  struct Case {
    std::string name;
    std::string make;  // the shell command that writes the file to "$out"
    const char* keyword;
    const char* damage;
  };
  // Cuts inside the first block (libarchive could not start on it) and far
  // on; a real manual page cut in half, and one whose CRC is wrong.
  std::vector<Case> cases;
  for (int cutAt : {3000, 20000, 400000})
    cases.push_back({"cut" + std::to_string(cutAt) + ".txt.gz",
                     "gzip -n -c '" + text + "' | head -c " + std::to_string(cutAt) + " > \"$out\"", "検索語",
                     "truncated gzip input"});
  cases.push_back({"half.5.gz", "head -c " + std::to_string(pageSize / 2) + " '" + page + "' > \"$out\"", "の",
                   "truncated gzip input"});
  cases.push_back({"crc.5.gz",
                   "cp '" + page + "' \"$out\" && printf '\\377' | dd of=\"$out\" bs=1 seek=" +
                       std::to_string(pageSize - 8) + " conv=notrunc 2>/dev/null",
                   "の", "invalid gzip data: incorrect data check"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string cut = tree.Folder("area") + "/" + c.name;
    ASSERT_EQ(std::system(("out='" + cut + "'; " + c.make).c_str()), 0);
    testing_support::CommandRun zgrep =
        testing_support::RunCommand("zcat '" + cut + "' 2>/dev/null | grep -c " + c.keyword);
    std::string command = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
                          " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() +
                          "/kelpra-cli --max-lines 100000 -K:" + c.keyword + " -C1 '" + cut + "' 2>'" +
                          home.Path("stderr") + "'";
    testing_support::CommandRun run = testing_support::RunCommand(command);
    EXPECT_EQ(run.status, 2);
    EXPECT_GT(std::stol(zgrep.out), 0);
    EXPECT_EQ(static_cast<long>(SortedLines(run.out).size()), std::stol(zgrep.out));
    std::ifstream in(home.Path("stderr"));
    std::string errors(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(errors.find("kelpra-cli: " + cut + ": damaged archive (" + c.damage + ")\n"), std::string::npos)
        << errors;
  }
}

// A work folder that cannot be made is told once, with the system's
// reason; the plain files are searched all the same.
TEST(CliWorkFolder, OneThatCannotBeMadeIsToldOnceAndTheStatusIsTwo) {
  testing_support::TempTree home, tree;
  std::string blocked = home.Write("blocked", "a file where folders should go\n");
  std::string text = tree.Write("area/a.txt", "開発者\n");
  std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/deflate.zip",
                             tree.Path("area/deflate.zip"));
  std::string command = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + blocked + "/data" +
                        " XDG_CACHE_HOME=" + blocked + "/cache " + platform::ExecutableFolder() +
                        "/kelpra-cli -K:開発者 -C1 '" + tree.Path("area") + "' 2>'" + home.Path("stderr") + "'";
  testing_support::CommandRun run = testing_support::RunCommand(command);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, text + " <utf>(1):開発者\n");
  std::ifstream in(home.Path("stderr"));
  std::vector<std::string> errors;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("kelpra-cli: ")) errors.push_back(line);
  EXPECT_EQ(errors, std::vector<std::string>{"kelpra-cli: " + blocked + "/cache/kelpra/work: Not a directory"});
}

// Dives at once on one home each have their own work: the same complete
// lines, no errors, and nothing left. Archives of one name and stamp in
// several folders met in the shared work folder before.
TEST_F(CliArchiveDive, FourDivesAtOnceGiveTheSameCompleteLines) {
  for (const char* folder : {"a", "b", "c", "d", "e", "f"})
    for (const char* name : {"deflate.zip", "gzip.tar.gz", "lh5.lzh", "nested.tar"}) {
      tree.Folder(std::string("area/") + folder);
      std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/" + name,
                                 tree.Path(std::string("area/") + folder + "/" + name));
    }
  std::string alone = testing_support::RunCommand(Dive("'-K:line' -C1 --max-lines 100000000") + " 2> '" +
                                                  home.Path("err-alone") + "'").out;
  std::ifstream aloneErr(home.Path("err-alone"));
  std::string summary(std::istreambuf_iterator<char>(aloneErr), {});  // the summary line alone
  ASSERT_GT(SortedLines(alone).size(), 100u);
  std::string script;
  for (int i = 0; i < 4; ++i)
    script += Dive("'-K:line' -C1 --max-lines 100000000") + " > '" + home.Path("out" + std::to_string(i)) + "' 2> '" +
              home.Path("err" + std::to_string(i)) + "' & p" + std::to_string(i) + "=$!; ";
  script += "s=0; for p in $p0 $p1 $p2 $p3; do wait $p || s=$?; done; exit $s";
  EXPECT_EQ(testing_support::RunCommand(script).status, 0);
  for (int i = 0; i < 4; ++i) {
    std::ifstream out(home.Path("out" + std::to_string(i))), err(home.Path("err" + std::to_string(i)));
    EXPECT_EQ(SortedLines(std::string(std::istreambuf_iterator<char>(out), {})), SortedLines(alone)) << i;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(err), {}), summary) << i;
  }
  EXPECT_TRUE(WorkFolderIsEmpty());
}

// A reader that stops early (head) ends the dive by SIGPIPE: its work goes too.
TEST_F(CliArchiveDive, AClosedOutputPipeLeavesNothingInTheWorkFolder) {
  for (int copy = 0; copy < 40; ++copy)
    std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/deflate.zip",
                               tree.Path("area/copy" + std::to_string(copy) + ".zip"));
  testing_support::CommandRun run =
      testing_support::RunCommand(Dive("'-K:line' -C1 --max-lines 100000000") + " 2>/dev/null | head -c 10");
  EXPECT_EQ(run.out.size(), 10u);
  EXPECT_TRUE(WorkFolderIsEmpty());
}

// A dive ended by SIGTERM, SIGHUP or Ctrl+C (SIGINT) while it extracts
// leaves nothing in the work folder; the signals still end it as before.
TEST_F(CliArchiveDive, ASignalThatEndsTheDiveLeavesNothingInTheWorkFolder) {
  for (int copy = 0; copy < 3000; ++copy)
    std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/deflate.zip",
                               tree.Path("area/copy" + std::to_string(copy) + ".zip"));
  std::filesystem::path work = home.Path("cache/kelpra/work");
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    pid_t child = ::fork();
    if (child == 0) {
      ::execl("/bin/sh", "sh", "-c", ("exec env " + Dive("'-K:line' -C1 --max-lines 100000000") + " >/dev/null 2>&1").c_str(), nullptr);
      ::_exit(127);
    }
    // Waits until the dive has extracted something.
    bool extracting = false;
    for (int wait = 0; wait < 2000 && !extracting; ++wait) {
      std::error_code ignored;
      for (auto it = std::filesystem::recursive_directory_iterator(work, ignored);
           it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        extracting = extracting || it.depth() == 1;  // an archive's folder in the run's
      if (!extracting) ::usleep(5000);
    }
    EXPECT_TRUE(extracting) << signal;
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (signal == SIGINT) {
      EXPECT_TRUE(WIFEXITED(status)) << "Ctrl+C stops the dive, which then ends as usual";
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    }
    EXPECT_TRUE(WorkFolderIsEmpty()) << signal;
  }
}

// Members named like archives that are none (a text named .zip, gzip'd
// text named .tgz) are searched once each, and the member after them too.
TEST_F(CliArchiveDive, AMemberNamedLikeAnArchiveThatIsNoneIsSearchedOnce) {
  std::filesystem::remove_all(tree.Path("area"));
  tree.Folder("area");
  std::filesystem::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/fakenames.zip",
                             tree.Path("area/fakenames.zip"));
  std::string zip = tree.Path("area") + "/fakenames.zip>";
  testing_support::CommandRun run = Run("-K:mark -C1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, zip + "notreally.zip(1):mark: not an archive at all\n" + zip +
                         "text.tgz>text.tar(1):mark: compressed text named as a tar\n" + zip +
                         "after.txt(1):mark: the member after them\n");
  EXPECT_TRUE(WorkFolderIsEmpty());
}

}  // namespace
