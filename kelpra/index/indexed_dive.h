// What an indexed dive holds while it runs, for every front end: the
// area's changes read into the index first (only what changed: what the
// index's watch tells, else what the known files' stamps tell), then the
// filter that answers from the index, opened for reading. Its header names
// no Xapian type, so that a window's code can hold one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelpra/dive/dive_driver.h"
#include "kelpra/dive/dive_request.h"
#include "kelpra/dive/dive_run.h"
#include "kelpra/index/refresh_counts.h"
#include "kelpra/keywords/grep_engine.h"

namespace kindex {

class CIndexDatabase;
class CIndexedFilter;

// The index's folder when no other is named: $XDG_DATA_HOME/kelpra/index.
std::string DefaultIndexFolder();

class CIndexedDive {
 public:
  explicit CIndexedDive(CDiveDriver& driver);
  ~CIndexedDive();
  CIndexedDive(const CIndexedDive&) = delete;
  CIndexedDive& operator=(const CIndexedDive&) = delete;

  // Readies the dive of request (validated) whose matcher takes grep,
  // through the index in folder. False when the dive goes without it; why
  // then says why (empty when the refresh was stopped).
  bool Begin(const CDiveRequest& request, const CGrepRequest& grep, const std::string& folder, int readSize,
             std::string& why);
  // The same with the matcher's request made as the dive makes it; a file
  // listing and a narrowing search go without the index, saying nothing.
  bool Begin(const CDiveRequest& request, CSearchMethodList& methods, const CKeywordLanguage& language,
             const std::string& folder, int readSize, std::string& why);
  // During and after the dive: what the filter spared it; none before.
  const CIndexedFilter* Filter() const { return filter_.get(); }
  const CRefreshCounts& Refreshed() const { return refreshed_; }
  // Whether the user stopped the refresh: the dive should not follow.
  bool Stopped() const { return stopped_; }
  // Whether a watch of the index told what changed, so that only that was
  // looked at (else every known file's stamp was).
  bool Watched() const { return watched_; }

 private:
  CDiveDriver& driver_;
  std::unique_ptr<CIndexDatabase> index_;
  std::unique_ptr<CIndexedFilter> filter_;
  CRefreshCounts refreshed_;
  bool stopped_ = false;
  bool watched_ = false;
};

}  // namespace kindex
