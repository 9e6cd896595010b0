#include "voranaocx/formats/file_bytes.h"

namespace voranaocx {

bool ReadFileBytes(platform::File& file, std::string& out) {
  const int64_t size = file.Size();
  if (size < 0 || !file.Seek(0)) return false;
  out.resize(static_cast<size_t>(size));
  return file.Read(out.data(), size) == size;
}

}  // namespace voranaocx
