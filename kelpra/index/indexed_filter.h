// The index's answer to a dive: read a found file only when the index does
// not know it as it is now, or when its text (or a member's) may hold what
// the dive seeks.
#pragma once

#include <string>
#include <unordered_set>

#include "kelpra/dive/file_filter.h"
#include "kelpra/index/index_database.h"

namespace kindex {

class CIndexedFilter : public CFileFilter {
 public:
  // archivesExpanded: the dive reads archives' members (else it reads an
  // archive's own bytes, which the index does not hold).
  CIndexedFilter(CStampMap stamps, std::unordered_set<std::string> candidates, bool archivesExpanded)
      : stamps_(std::move(stamps)), candidates_(std::move(candidates)), archivesExpanded_(archivesExpanded) {}

  bool Wanted(const std::string& path) override;
  int64_t Passed() const { return passed_; }

 private:
  CStampMap stamps_;
  std::unordered_set<std::string> candidates_;
  bool archivesExpanded_;
  int64_t passed_ = 0;
};

}  // namespace kindex
