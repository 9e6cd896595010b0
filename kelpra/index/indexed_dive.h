// What an indexed dive holds while it runs, for every front end: the
// area's changes read into the index first (only what changed), then the
// filter that answers from the index, opened for reading.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kelpra/dive/dive_driver.h"
#include "kelpra/dive/dive_request.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/index_refresh.h"
#include "kelpra/index/indexed_filter.h"
#include "kelpra/keywords/grep_engine.h"

namespace kindex {

class CIndexedDive {
 public:
  // errorCount: as CIndexRefresh takes it.
  CIndexedDive(CDiveDriver& driver, std::function<long()> errorCount)
      : driver_(driver), errorCount_(std::move(errorCount)) {}
  ~CIndexedDive() { driver_.SetFileFilter(nullptr); }
  CIndexedDive(const CIndexedDive&) = delete;
  CIndexedDive& operator=(const CIndexedDive&) = delete;

  // Readies the dive of request (validated, with areaPaths) whose matcher
  // takes grep, through the index in folder. False when the dive goes
  // without it; why then says why (empty when the refresh was stopped).
  bool Begin(const CDiveRequest& request, const CGrepRequest& grep, const std::string& folder, int readSize,
             std::string& why);
  // During and after the dive: what the filter spared it; none before.
  const CIndexedFilter* Filter() const { return filter_.get(); }
  const CRefreshCounts& Refreshed() const { return refreshed_; }

 private:
  // Reads what changed in the area into the index: false when stopped.
  bool RefreshChanges(const CDiveRequest& request, const std::vector<std::string>& changed, const std::string& folder,
                      int readSize, CStampMap& stamps);

  CDiveDriver& driver_;
  std::function<long()> errorCount_;
  std::unique_ptr<CIndexDatabase> index_;
  std::unique_ptr<CIndexedFilter> filter_;
  CRefreshCounts refreshed_;
};

}  // namespace kindex
