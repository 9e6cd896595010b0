// A dive with archives and documents on reads every file of the area and
// leaves the area exactly as it found it: extraction and conversion happen
// in the work folder only.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

// Equality is memberwise, so a difference in any one field marks the entry as changed. Access time
// is not kept, since merely reading a file may move it.
struct EntryState {
  fs::file_type type;
  std::string content;
  mode_t mode;
  long long modifiedNanoseconds;

  bool operator==(const EntryState&) const = default;
};

// Keys are paths relative to root, and root itself gets no entry. The iterator does not descend
// into symlinked folders.
std::map<std::string, EntryState> Snapshot(const std::string& root) {
  std::map<std::string, EntryState> states;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat status;
    // lstat describes a symlink itself, not its target, in line with symlink_status below.
    EXPECT_EQ(::lstat(entry.path().c_str(), &status), 0);
    // Seconds and nanoseconds join into one number, so 2 s and 5 ns give 2000000005 and a rewrite
    // within the same second still shows.
    EntryState state{entry.symlink_status().type(), "", status.st_mode,
                     status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
    // This test follows symlinks, so a link to a file stores its target's bytes; folders keep an
    // empty content.
    if (entry.is_regular_file()) {
      std::ostringstream bytes;
      bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
      state.content = bytes.str();
    }
    states.emplace(fs::relative(entry.path(), root).string(), std::move(state));
  }
  return states;
}

TEST(CliUntouchedArea, DivingArchivesAndDocumentsChangesNothingInTheArea) {
  const std::string source = std::getenv("KELPRA_SOURCE");
  testing_support::TempTree home, tree;
  tree.Folder("area");
  fs::copy(source + "/samples", tree.Path("area/samples"), fs::copy_options::recursive);
  fs::copy(source + "/tests/fixtures", tree.Path("area/fixtures"), fs::copy_options::recursive);
  // Taken once, before the first dive, so a change made by one keyword's run is reported again for
  // those after it.
  const std::map<std::string, EntryState> before = Snapshot(tree.Path("area"));
  // An almost empty area would compare equal without proving anything, so the test stops here.
  ASSERT_GT(before.size(), 50u);

  for (const char* keyword : {"-K:検索", "-K:e", "-K:"}) {
    const std::string command = "XDG_CONFIG_HOME=" + home.Path("config") + " XDG_DATA_HOME=" + home.Path("data") +
                                " XDG_CACHE_HOME=" + home.Path("cache") + " " + platform::ExecutableFolder() +
                                "/kelpra-cli -C1 --max-lines 100000 " + keyword + " '" + tree.Path("area") +
                                "' 2>/dev/null";
    const testing_support::CommandRun run = testing_support::RunCommand(command);
    EXPECT_NE(run.out.find('>'), std::string::npos) << keyword << ": no archive member was listed";
    const std::map<std::string, EntryState> after = Snapshot(tree.Path("area"));
    for (const auto& [path, state] : after) {
      auto old = before.find(path);
      if (old == before.end()) {
        ADD_FAILURE() << keyword << " left a new entry in the area: " << path;
      } else if (!(old->second == state)) {
        ADD_FAILURE() << keyword << " changed " << path;
      }
    }
    // The loop visits only entries that exist now, so a deleted one shows up here: 60 before and
    // 59 after fails.
    EXPECT_EQ(after.size(), before.size()) << keyword;
  }
}

}  // namespace
