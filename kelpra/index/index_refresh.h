// Brings the index up to date for some folders and files: a dive's walk with
// every kind of file and archives on, which reads (through the dive's own
// readers and converters) only what is new or changed since it went in, and
// then removes what has gone.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "kelpra/dive/dive_driver.h"
#include "kelpra/dive/dive_request.h"
#include "kelpra/index/folder_stamps.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/refresh_counts.h"

namespace kindex {

// How a request reads files, as the index records it: a dive that reads
// them otherwise cannot go by the index's texts.
std::string ReadingOf(const CDiveRequest& request);

class CIndexRefresh : private CFileFilter {
 public:
  // errorCount: how many read errors the front end has been told of so far.
  // A found file whose reading met one is read by every indexed dive, which
  // then meets the error again as a plain dive would.
  CIndexRefresh(CIndexWriter& writer, CDiveDriver& driver, std::function<long()> errorCount)
      : writer_(writer), driver_(driver), errorCount_(std::move(errorCount)) {}

  // request: the folders (trailing '/') and files in area and areaPaths,
  // the document switches in conditions; the rest is set here. Every file
  // under the folders is looked at, and what is gone from them removed.
  // False when the refresh was stopped (what was read so far is kept).
  bool Run(CDiveRequest request, int readSize, CRefreshCounts& counts);
  // After Run over whole trees: records them, with the files found.
  void RecordTrees(const std::vector<std::string>& folders);
  // The stamps the index holds after Run, which an indexed dive goes by.
  CStampMap TakeStamps() { return std::move(stamps_); }

 private:
  bool Wanted(const std::string& path) override;
  int ReadTarget();
  void RemoveGone(const std::vector<std::string>& folders);
  // The found file read last is done: marked when its reading met an error.
  void EndFoundFile();

  CIndexWriter& writer_;
  CDiveDriver& driver_;
  CStampMap stamps_;
  std::unordered_set<std::string> seen_;
  CRefreshCounts* counts_ = nullptr;
  std::function<long()> errorCount_;
  std::string reading_;  // the found file being read, or empty
  long errorsBefore_ = 0;
};

}  // namespace kindex
