// The Lotus 1-2-3 converter over the bytes of a worksheet file.
#include <cstdint>
#include <string_view>

#include "voranaocx/formats/lotus_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  voranaocx::CLotusConverter::WorksheetText(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
