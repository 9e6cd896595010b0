// The Ichitaro converter: the first byte picks the way in (a stream of the
// newer format, an older container, or a file under one of the extensions);
// the rest is the input.
#include <cstdint>
#include <string_view>

#include "fuzz/support/input_file.h"
#include "platform/file.h"
#include "voranaocx/engine/converter.h"
#include "voranaocx/formats/jtd_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: voranaocx::CJtdConverter::NewerStreamText(rest); return 0;
    case 1: voranaocx::CJtdConverter::OlderDocumentText(rest); return 0;
    default: break;
  }
  fuzz::InputFile input(data + 1, size - 1);
  platform::File file;
  if (!input.ok() || !file.Open(input.path())) return 0;
  try {
    voranaocx::CJtdConverter().Convert(file, data[0] % 4 == 2 ? "jtd" : "jaw");
  } catch (const voranaocx::ConvertFailure&) {
  }
  return 0;
}
