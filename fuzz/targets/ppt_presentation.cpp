// The PowerPoint converter: with an odd first byte the rest is a
// "PowerPoint Document" stream; otherwise the rest is a file.
#include <cstdint>
#include <string_view>

#include "fuzz/support/input_file.h"
#include "platform/file.h"
#include "voranaocx/formats/ppt_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) {
    voranaocx::CPptConverter::TextAtoms(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  fuzz::InputFile input(data + 1, size - 1);
  platform::File file;
  if (input.ok() && file.Open(input.path())) voranaocx::CPptConverter().Convert(file);
  return 0;
}
