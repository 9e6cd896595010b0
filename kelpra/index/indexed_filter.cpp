#include "kelpra/index/indexed_filter.h"

#include <algorithm>

#include "kelpra/common/dfile.h"
#include "kelpra/dive/archive_kinds.h"

namespace kindex {

bool CIndexedFilter::Wanted(const std::string& path) {
  if (candidates_.count(path)) return true;
  if (!known_.Holds(path)) return true;
  if (!archivesExpanded_ && IsArchiveExtension(CDFile(path).Extension())) return true;
  ++passed_;
  return false;
}

std::shared_ptr<const CStoredText> CIndexedFilter::StoredText(const std::string& path) {
  auto candidate = candidates_.find(path);
  // An archive's own document keeps no text of its members.
  if (candidate == candidates_.end() || candidate->second == 0 || IsArchiveExtension(CDFile(path).Extension()) ||
      !known_.Holds(path))
    return nullptr;
  std::shared_ptr<const CStoredText> stored;
  try {
    stored = StoredTextOf(database_.get_document(candidate->second));
  } catch (const Xapian::Error&) {
    // A refresh that committed twice since the dive opened the index may
    // have taken the text's blocks: the file is read instead.
    return nullptr;
  }
  if (stored) ++fromIndex_;
  return stored;
}

bool CIndexedFilter::StoredArchive(const std::string& path, const CFileScan& members, CStoredArchive& steps) {
  if (!archivesExpanded_ || !known_.Holds(path)) return false;
  try {
    if (!StoredArchiveOf(database_, path, members_, members, steps)) return false;
  } catch (const Xapian::Error&) {
    // As for a found file's text: the archive is read instead.
    return false;
  }
  fromIndex_ += std::count_if(steps.begin(), steps.end(),
                              [](const CStoredArchiveStep& step) { return step.kind == CStoredArchiveStep::Kind::kMember; });
  return true;
}

}  // namespace kindex
