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
#include "kelpra/index/reading_messages.h"
#include "kelpra/index/refresh_counts.h"

namespace kindex {

// How a request reads files, as the index records it: a dive that reads
// them otherwise cannot go by the index's texts.
std::string ReadingOf(const CDiveRequest& request);

// A found file whose reading met an error is read by every indexed dive,
// which then meets the error again as a plain dive would; an archive's
// members and what its reading said are kept to be given again.
class CIndexRefresh : private CFileFilter {
 public:
  CIndexRefresh(CIndexWriter& writer, CDiveDriver& driver) : writer_(writer), driver_(driver) {}
  // The refresh before an indexed dive names no errors: the dive names
  // those of the files it reads, as a plain dive would.
  void LeaveErrorsToTheDive() { sayErrors_ = false; }

  // request: the folders (trailing '/') and files in area and areaPaths,
  // the document switches in conditions; the rest is set here. Every file
  // under the folders is looked at, and what is gone from them removed.
  // False when the refresh was stopped (what was read so far is kept).
  bool Run(CDiveRequest request, int readSize, CRefreshCounts& counts);
  // After a finished Run: records the trees it refreshed, with the files
  // the index holds in each.
  void RecordTrees(const std::vector<std::string>& folders);
  // The stamps the index holds after Run, which an indexed dive goes by.
  CStampMap TakeStamps() { return std::move(stamps_); }

 private:
  bool Wanted(const std::string& path) override;
  int ReadTarget();
  void RemoveGone(const std::vector<std::string>& folders);
  // The found file read last is done: marked when its reading met an
  // error, its archive record kept.
  void EndFoundFile();

  CIndexWriter& writer_;
  CDiveDriver& driver_;
  CStampMap stamps_;
  std::unordered_set<std::string> seen_;
  CRefreshCounts* counts_ = nullptr;
  CReadingMessages* messages_ = nullptr;  // while Run runs
  std::string reading_;  // the found file being read, or empty
  int64_t errorsBefore_ = 0;
  CStoredArchive steps_;  // what reading it gave so far
  bool sayErrors_ = true;
};

}  // namespace kindex
