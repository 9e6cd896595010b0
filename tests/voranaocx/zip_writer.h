// Writes small zip archives for tests, member by member in the given order.
#pragma once

#include <minizip/zip.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace voranaocx_test {

using ZipMembers = std::vector<std::pair<std::string, std::string>>;  // name, content

// Writes members to a new archive at path (deflated); false on any error.
inline bool WriteZip(const std::string& path, const ZipMembers& members) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const auto& [name, content] : members) {
    zip_fileinfo info{};
    ok = ok &&
         zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1) == ZIP_OK &&
         zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace voranaocx_test
