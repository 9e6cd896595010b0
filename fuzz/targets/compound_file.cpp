// The compound file reader over any bytes: open, then read the streams the
// converters ask for.
#include <cstdint>
#include <string_view>

#include "voranaocx/storage/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  voranaocx::CCompoundFile compound;
  if (!compound.Open(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  for (const char* name : {"WordDocument", "1Table", "0Table", "PowerPoint Document", "Text_Content", "Workbook"}) {
    compound.ReadStream(name);
  }
  return 0;
}
