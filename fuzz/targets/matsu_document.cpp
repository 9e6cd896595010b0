// The Matsu converter over the bytes of a document.
#include <cstdint>
#include <string_view>

#include "voranaocx/formats/matsu_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  voranaocx::CMatsuConverter::DocumentText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
