#include "voranaocx/zipdoc/protected_document.h"

#include <cstring>

#include "platform/file.h"

namespace voranaocx {

namespace {
constexpr unsigned char kCompoundFileSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
}  // namespace

bool IsProtectedOfficeDocument(const std::string& path) {
  platform::File file;
  unsigned char head[sizeof(kCompoundFileSignature)] = {};
  return file.Open(path) && file.Read(head, sizeof(head)) == static_cast<int64_t>(sizeof(head)) &&
         std::memcmp(head, kCompoundFileSignature, sizeof(head)) == 0;
}

}  // namespace voranaocx
