#include "kelpra/index/indexed_dive.h"

#include "kelpra/index/candidate_query.h"
#include "kelpra/index/index_changes.h"

namespace kindex {

bool CIndexedDive::Begin(const CDiveRequest& request, const CGrepRequest& grep, const std::string& folder,
                         int readSize, std::string& why) {
  why.clear();
  try {
    index_ = std::make_unique<CIndexDatabase>(folder);
    std::vector<CTreeRecord> trees = index_->Trees();
    if (request.areaPaths.empty()) return false;
    for (const std::string& path : request.areaPaths) {
      bool inside = false;
      for (const CTreeRecord& tree : trees) inside = inside || path.starts_with(tree.path);
      if (!inside) {
        why = path + ": not in the index (kelpra-cli --index adds it): searched without it";
        return false;
      }
    }
    if (index_->Reading() != ReadingOf(request)) {
      why = "the index read documents with other settings: searched without it (kelpra-cli --index refreshes it)";
      return false;
    }
    CStampMap stamps = index_->Stamps();
    std::vector<std::string> changed = ChangedPaths(request.areaPaths, stamps, index_->FolderStamps());
    if (!changed.empty()) {
      if (!RefreshChanges(request, changed, folder, readSize, stamps)) return false;
      index_->Reopen();
    }
    filter_ = std::make_unique<CIndexedFilter>(std::move(stamps), index_->Candidates(CandidateQuery(grep)),
                                               request.archives != 0, index_->database());
    driver_.SetFileFilter(filter_.get());
    return true;
  } catch (const Xapian::Error& error) {
    why = folder + ": " + error.get_description() + ": searched without the index";
    filter_.reset();
    return false;
  }
}

bool CIndexedDive::RefreshChanges(const CDiveRequest& request, const std::vector<std::string>& changed,
                                  const std::string& folder, int readSize, CStampMap& stamps) {
  CIndexWriter writer(folder);
  CDiveRequest refresh = request;
  refresh.areaPaths = changed;
  CIndexRefresh run(writer, driver_, errorCount_);
  if (!run.Run(refresh, readSize, refreshed_)) return false;
  stamps = run.TakeStamps();
  return true;
}

}  // namespace kindex
