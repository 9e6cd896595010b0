#include "kelpra/index/indexed_filter.h"

#include "kelpra/common/dfile.h"
#include "kelpra/dive/archive_kinds.h"
#include "kelpra/index/file_stamp.h"

namespace kindex {

bool CIndexedFilter::Wanted(const std::string& path) {
  if (candidates_.count(path)) return true;
  CFileStamp stamp;
  auto known = stamps_.find(path);
  if (known == stamps_.end() || !StampOf(path, stamp) || !(known->second == stamp)) return true;
  if (!archivesExpanded_ && IsArchiveExtension(CDFile(path).Extension())) return true;
  ++passed_;
  return false;
}

}  // namespace kindex
