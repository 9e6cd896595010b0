/*
 * Carries out the index commands and starts dives that go through the index. Refreshing, listing
 * and compacting each take the index folder and return an exit status: 0 when done, 2 when the
 * index could not be used, and 130 for a refresh that was interrupted. Messages go to standard
 * error, and only the status listing writes to standard output.
 */
#include "kelpra/cli/index_commands.h"

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "kelpra/index/index_compaction.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/index_refresh.h"
#include "kelpra/index/indexed_filter.h"
#include "kelpra/index/watched_changes.h"
#include "platform/xdg.h"

namespace {

void Say(const std::string& text) { std::fprintf(stderr, "kelpra-cli: %s\n", text.c_str()); }

uintmax_t FolderBytes(const std::string& folder) {
  std::error_code error;
  uintmax_t bytes = 0;
  // Only regular files directly in the folder are counted, not those in subfolders. A folder that
  // cannot be opened gives 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file(error)) bytes += entry.file_size(error);
  return bytes;
}

std::string LocalTime(int64_t seconds) {
  auto at = static_cast<time_t>(seconds);
  // The format yields 19 characters for a four-digit year, which fits with its terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&at));
  return text;
}

}  // namespace

std::string IndexFolder(const CIndexSwitches& switches) {
  return switches.folder.empty() ? kindex::DefaultIndexFolder() : switches.folder;
}

int BuildIndex(CKelpraApp& app, const CDiveRequest& request, const std::string& folder,
               const std::vector<std::string>* told) {
  if (!platform::CreatePrivateFolder(folder)) {
    Say(folder + ": " + std::strerror(errno));
    return 2;
  }
  try {
    kindex::CIndexWriter writer(folder);
    kindex::CRefreshCounts counts;
    kindex::CIndexRefresh refresh(writer, app.Driver());
    CDiveRequest walked = request;
    if (told) {
      // The told paths are narrowed against what the open writer already knows, so the writer has
      // to exist first. Only the walk gets the shorter list; request keeps the full trees for the
      // record below.
      walked.areaPaths = kindex::ToldChangedPaths(*told, writer.KnownFiles(), writer.FolderStamps());
      if (walked.areaPaths.empty()) return 0;
    }
    bool finished = refresh.Run(walked, app.DiveOptions().readSize, counts);
    // An interrupted walk leaves the tree records alone, since they would claim a refresh that did
    // not reach everything. Paths without a final slash are single files and get no record.
    if (finished) {
      std::vector<std::string> folders;
      for (const std::string& path : request.areaPaths)
        if (path.back() == '/') folders.push_back(path);
      refresh.RecordTrees(folders);
    }
    std::fprintf(stderr, "kelpra-cli: index %s: %lld files read, %lld unchanged, %lld removed%s\n", folder.c_str(),
                 static_cast<long long>(counts.read), static_cast<long long>(counts.unchanged),
                 static_cast<long long>(counts.removed), finished ? "" : " (interrupted: what was read is kept)");
    // WatchIndex tells an interruption from a failure by this 130 and ends on it, whereas it may
    // retry after a 2.
    return finished ? 0 : 130;
  } catch (const Xapian::Error& error) {
    Say(folder + ": " + error.get_description());
    return 2;
  }
}

int PrintIndexStatus(const std::string& folder) {
  try {
    // Opened before anything is printed, so an index that cannot be opened leaves standard output
    // empty.
    kindex::CIndexDatabase index(folder);
    std::printf("index %s: %ju bytes on disk\n", folder.c_str(), FolderBytes(folder));
    for (const kindex::CTreeRecord& tree : index.Trees())
      std::printf("%s\t%lld files\trefreshed %s\n", tree.path.c_str(), static_cast<long long>(tree.files),
                  LocalTime(tree.refreshed).c_str());
    return 0;
  } catch (const Xapian::Error& error) {
    Say(folder + ": no index (" + error.get_description() + ")");
    return 2;
  }
}

int CompactIndexFolder(const std::string& folder) {
  kindex::CCompaction sizes;
  std::string why;
  if (!kindex::CompactIndex(folder, [](const std::string& step) { Say("compacting " + step); }, sizes, why)) {
    Say(why + " (the index is as it was)");
    return 2;
  }
  std::fprintf(stderr, "kelpra-cli: index %s compacted: %ju bytes on disk, %ju before\n", folder.c_str(),
               sizes.bytesAfter, sizes.bytesBefore);
  return 0;
}

bool CIndexedDive::Begin(const CDiveRequest& request, const CGrepRequest& grep, const std::string& folder) {
  std::string why;
  if (dive_.Begin(request, grep, folder, app_.DiveOptions().readSize, why)) return true;
  // An empty reason means the dive goes without the index and nothing is said about it.
  if (!why.empty()) Say(why);
  return false;
}

void CIndexedDive::SayPassed() const {
  // Dive calls this even when it never called Begin, so without a filter nothing is said.
  if (const kindex::CIndexedFilter* filter = dive_.Filter())
    Say("the index ruled out " + std::to_string(filter->Passed()) + " files and gave the texts of " +
        std::to_string(filter->ReadFromIndex()) +
        (dive_.Watched() ? " (its watch told what changed since its last refresh)" : ""));
}
