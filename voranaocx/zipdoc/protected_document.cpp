#include "voranaocx/zipdoc/protected_document.h"

#include "platform/file.h"
#include "voranaocx/storage/compound_file.h"

namespace voranaocx {

bool IsProtectedOfficeDocument(const std::string& path) {
  platform::File file;
  std::string head(CCompoundFile::kSignature.size(), '\0');
  // The signature first, so that a large file of another kind is not read whole.
  if (!file.Open(path) || file.Read(head.data(), static_cast<int64_t>(head.size())) != static_cast<int64_t>(head.size()) ||
      head != CCompoundFile::kSignature)
    return false;
  CCompoundFile compound;
  return compound.Open(file) && compound.HasStream("EncryptionInfo");
}

}  // namespace voranaocx
