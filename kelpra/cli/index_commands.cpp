#include "kelpra/cli/index_commands.h"

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "kelpra/index/candidate_query.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/index_refresh.h"
#include "kelpra/index/indexed_filter.h"
#include "platform/xdg.h"

namespace {

void Say(const std::string& text) { std::fprintf(stderr, "kelpra-cli: %s\n", text.c_str()); }

uintmax_t FolderBytes(const std::string& folder) {
  std::error_code error;
  uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file(error)) bytes += entry.file_size(error);
  return bytes;
}

std::string LocalTime(int64_t seconds) {
  auto at = static_cast<time_t>(seconds);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&at));
  return text;
}

// Refreshes the request's area: false when it was stopped. stamps, when
// given, receives what the index holds afterwards.
bool Refresh(CKelpraApp& app, const CTerminalHooks& hooks, kindex::CIndexWriter& writer, const CDiveRequest& request,
             kindex::CRefreshCounts& counts, kindex::CStampMap* stamps = nullptr) {
  kindex::CIndexRefresh refresh(writer, app.Driver(), [&hooks] { return hooks.ErrorCount(); });
  bool finished = refresh.Run(request, app.DiveOptions().readSize, counts);
  if (stamps) *stamps = refresh.TakeStamps();
  return finished;
}

}  // namespace

std::string IndexFolder(const CIndexSwitches& switches) {
  return switches.folder.empty() ? platform::ProgramDataFolder() + "/index" : switches.folder;
}

int BuildIndex(CKelpraApp& app, const CTerminalHooks& hooks, const CDiveRequest& request, const std::string& folder) {
  if (!platform::CreatePrivateFolder(folder)) {
    Say(folder + ": " + std::strerror(errno));
    return 2;
  }
  try {
    kindex::CIndexWriter writer(folder);
    kindex::CRefreshCounts counts;
    bool finished = Refresh(app, hooks, writer, request, counts);
    std::fprintf(stderr, "kelpra-cli: index %s: %lld files read, %lld unchanged, %lld removed%s\n", folder.c_str(),
                 static_cast<long long>(counts.read), static_cast<long long>(counts.unchanged),
                 static_cast<long long>(counts.removed), finished ? "" : " (interrupted: what was read is kept)");
    return finished ? 0 : 130;
  } catch (const Xapian::Error& error) {
    Say(folder + ": " + error.get_description());
    return 2;
  }
}

int PrintIndexStatus(const std::string& folder) {
  try {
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

CIndexedDive::~CIndexedDive() { app_.Driver().SetFileFilter(nullptr); }

bool CIndexedDive::Begin(const CDiveRequest& request, const CGrepRequest& grep, const std::string& folder) {
  try {
    index_ = std::make_unique<kindex::CIndexWriter>(folder);
    kindex::CIndexWriter& writer = *index_;
    std::vector<kindex::CTreeRecord> trees = writer.Trees();
    for (const std::string& path : request.areaPaths) {
      bool inside = false;
      for (const kindex::CTreeRecord& tree : trees) inside = inside || path.starts_with(tree.path);
      if (!inside) {
        Say(path + ": not in the index (kelpra-cli --index adds it): searched without it");
        return false;
      }
    }
    if (request.areaPaths.empty()) return false;
    if (writer.Reading() != kindex::ReadingOf(request)) {
      Say("the index read documents with other settings: searched without it (kelpra-cli --index refreshes it)");
      return false;
    }
    kindex::CRefreshCounts counts;
    kindex::CStampMap stamps;
    if (!Refresh(app_, hooks_, writer, request, counts, &stamps)) return false;
    filter_ = std::make_unique<kindex::CIndexedFilter>(std::move(stamps), writer.Candidates(kindex::CandidateQuery(grep)),
                                                       request.archives != 0, writer.database());
    app_.Driver().SetFileFilter(filter_.get());
    return true;
  } catch (const Xapian::Error& error) {
    Say(folder + ": " + error.get_description() + ": searched without the index");
    return false;
  }
}

void CIndexedDive::SayPassed() const {
  if (filter_)
    Say("the index ruled out " + std::to_string(filter_->Passed()) + " files and gave the texts of " +
        std::to_string(filter_->ReadFromIndex()));
}
