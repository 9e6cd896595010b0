// The RTF filter over any bytes.
#include <cstdint>
#include <string_view>

#include "voranaocx/formats/rtf_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  voranaocx::CRtfConverter().Convert(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
