// The Excel converter: with an odd first byte the rest is a record stream;
// otherwise the rest is a file (a compound file or a bare record stream).
#include <cstdint>
#include <string_view>

#include "fuzz/support/input_file.h"
#include "platform/file.h"
#include "voranaocx/engine/converter.h"
#include "voranaocx/formats/excel_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) {
    voranaocx::CExcelConverter::StreamText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  fuzz::InputFile input(data + 1, size - 1);
  platform::File file;
  if (!input.ok() || !file.Open(input.path())) return 0;
  try {
    voranaocx::CExcelConverter().Convert(file);
  } catch (const voranaocx::ConvertFailure&) {
  }
  return 0;
}
