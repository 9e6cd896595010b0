// The Oasys converter: the first byte picks the layout ("oas", "oa2", the
// 16-bit text alone, or an "oa3" file); the rest is the input.
#include <cstdint>
#include <string_view>

#include "fuzz/support/input_file.h"
#include "platform/file.h"
#include "voranaocx/engine/converter.h"
#include "voranaocx/formats/oasys_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: voranaocx::COasysConverter::OasText(rest); return 0;
    case 1: voranaocx::COasysConverter::UnitText(voranaocx::COasysConverter::Oa2TextRecord(rest)); return 0;
    case 2: voranaocx::COasysConverter::UnitText(rest); return 0;
    default: break;
  }
  fuzz::InputFile input(data + 1, size - 1);
  platform::File file;
  if (!input.ok() || !file.Open(input.path())) return 0;
  try {
    voranaocx::COasysConverter().Convert(file, "oa3");
  } catch (const voranaocx::ConvertFailure&) {
  }
  return 0;
}
