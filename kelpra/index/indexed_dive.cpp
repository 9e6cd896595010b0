/*
 * Readies a dive to answer from the index, or says why it must go without. Begin asks the watch,
 * opens the index, checks that it covers the area and was read with the same settings, reads in
 * what changed, and only then queries for candidates and hands the driver a filter. The order
 * matters: each step relies on the state the one before left. The filter reads from the database
 * that index_ owns, and the driver keeps using the filter until this object goes.
 */
#include "kelpra/index/indexed_dive.h"

#include "kelpra/dive/file_spec.h"
#include "kelpra/index/candidate_query.h"
#include "kelpra/index/index_changes.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/index_refresh.h"
#include "kelpra/index/indexed_filter.h"
#include "kelpra/index/watch/watch_question.h"
#include "kelpra/index/watched_changes.h"
#include "platform/xdg.h"

namespace kindex {
namespace {

// The area's folders (trailing '/') and files: the path arguments, else the
// folders of the area text.
std::vector<std::string> AreaPaths(const CDiveRequest& request) {
  if (!request.areaPaths.empty()) return request.areaPaths;
  std::vector<std::string> paths;
  CDPathSpec folders(request.area.Path());
  for (int i = 0; i < folders.Count(); ++i) {
    std::string folder = folders.GetAt(i);
    if (folder.empty()) continue;
    // A folder given as /data becomes /data/, as the path arguments write theirs.
    if (folder.back() != '/') folder.push_back('/');
    paths.push_back(std::move(folder));
  }
  return paths;
}

}  // namespace

std::string DefaultIndexFolder() { return platform::ProgramDataFolder() + "/index"; }

CIndexedDive::CIndexedDive(CDiveDriver& driver) : driver_(driver) {}

// The driver was given a bare pointer to filter_, so it is taken back before the members are
// destroyed. The driver must therefore outlive this object.
CIndexedDive::~CIndexedDive() { driver_.SetFileFilter(nullptr); }

bool CIndexedDive::Begin(const CDiveRequest& request, CSearchMethodList& methods, const CKeywordLanguage& language,
                         const std::string& folder, int readSize, std::string& why) {
  why.clear();
  if (request.keywordEmpty || request.area.Path().empty()) return false;
  std::optional<CGrepRequest> grep = MatcherRequest(request, methods, language);
  return grep && Begin(request, *grep, folder, readSize, why);
}

bool CIndexedDive::Begin(const CDiveRequest& request, const CGrepRequest& grep, const std::string& folder,
                         int readSize, std::string& why) {
  why.clear();
  try {
    std::vector<std::string> area = AreaPaths(request);
    if (area.empty()) return false;
    // Asked before the index is opened: whatever the watch's own refresh
    // took off its list since is in the index as opened.
    std::optional<std::vector<std::string>> told = AskWatch(folder, area);
    index_ = std::make_unique<CIndexDatabase>(folder);
    std::vector<CTreeRecord> trees = index_->Trees();
    for (const std::string& path : area) {
      bool inside = false;
      for (const CTreeRecord& tree : trees) inside = inside || path.starts_with(tree.path);
      if (!inside) {
        why = path + ": not in the index (kelpra-cli --index adds it): searched without it";
        return false;
      }
    }
    // Checked before any refresh: that reads only the changed paths, and would put texts read with
    // this dive's settings beside others read differently.
    if (index_->Reading() != ReadingOf(request)) {
      why = "the index read documents with other settings: searched without it (kelpra-cli --index refreshes it)";
      return false;
    }
    CKnownFiles known = index_->KnownFiles();
    // An empty list still counts as an answer from the watch; only a missing one sends the dive to
    // check the known files' stamps.
    watched_ = told.has_value();
    std::vector<std::string> changed = told ? ToldChangedPaths(*told, known, index_->FolderStamps())
                                            : ChangedPaths(area, known, index_->FolderStamps());
    if (!changed.empty()) {
      CIndexWriter writer(folder);
      // The refresh reads as the dive would, but over the changed paths alone.
      CDiveRequest refresh = request;
      refresh.areaPaths = std::move(changed);
      CIndexRefresh run(writer, driver_);
      run.LeaveErrorsToTheDive();
      stopped_ = !run.Run(refresh, readSize, refreshed_);
      if (stopped_) return false;
      // The stamps loaded above describe the index before the refresh.
      known = CKnownFiles(run.TakeStamps());
      // An open Xapian database keeps showing the revision it was opened at, so the query below
      // would miss what the refresh wrote.
      index_->Reopen();
    }
    CMatchedMembers members;
    CCandidateMap candidates = index_->Candidates(CandidateQuery(grep), &members);
    // The filter refers to the database without owning it: index_ is declared before filter_ so
    // that it is destroyed after it.
    filter_ = std::make_unique<CIndexedFilter>(std::move(known), std::move(candidates), std::move(members),
                                               request.archives != 0, index_->database());
    driver_.SetFileFilter(filter_.get());
    return true;
  } catch (const Xapian::Error& error) {
    why = folder + ": " + error.get_description() + ": searched without the index";
    filter_.reset();
    return false;
  }
}

}  // namespace kindex
