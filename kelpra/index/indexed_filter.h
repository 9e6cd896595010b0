// The index's answer to a dive: read a found file only when the index does
// not know it as it is now, or when its text (or a member's) may hold what
// the dive seeks; and read a candidate the index holds unchanged from the
// text it keeps rather than from the file.
#pragma once

#include <string>

#include <xapian.h>

#include "kelpra/dive/file_filter.h"
#include "kelpra/index/index_reading.h"

namespace kindex {

class CIndexedFilter : public CFileFilter {
 public:
  // known: the found files the index holds as they are now. archivesExpanded:
  // the dive reads archives' members (else it reads an archive's own bytes,
  // which the index does not hold). database: what the candidates' texts
  // are read from, while the dive runs.
  CIndexedFilter(CKnownFiles known, CCandidateMap candidates, CMatchedMembers members, bool archivesExpanded,
                 const Xapian::Database& database)
      : known_(std::move(known)),
        candidates_(std::move(candidates)),
        members_(std::move(members)),
        archivesExpanded_(archivesExpanded),
        database_(database) {}

  bool Wanted(const std::string& path) override;
  std::shared_ptr<const CStoredText> StoredText(const std::string& path) override;
  bool StoredArchive(const std::string& path, const CFileScan& members, CStoredArchive& steps) override;
  int64_t Passed() const { return passed_; }
  int64_t ReadFromIndex() const { return fromIndex_; }

 private:
  CKnownFiles known_;
  CCandidateMap candidates_;
  CMatchedMembers members_;
  bool archivesExpanded_;
  const Xapian::Database& database_;
  int64_t passed_ = 0;
  int64_t fromIndex_ = 0;
};

}  // namespace kindex
