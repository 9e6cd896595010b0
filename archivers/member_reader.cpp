#include "archivers/member_reader.h"

#include "archivers/arj/arj_reader.h"
#include "archivers/libarchive_reader.h"

namespace archivers {

std::unique_ptr<MemberReader> OpenMemberReader(Kind kind, const std::string& path) {
  if (kind == Kind::kArj) return arj::OpenArjReader(arj::OpenFileInput(path));
  return OpenLibarchiveReader(kind, path);
}

}  // namespace archivers
