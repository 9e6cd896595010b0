// The Word converter: with an odd first byte the rest is a "WordDocument"
// stream that serves as its own table stream too (so the piece table is
// reached without a compound file around it); otherwise the rest is a file.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/support/input_file.h"
#include "platform/file.h"
#include "voranaocx/engine/converter.h"
#include "voranaocx/formats/word_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) {
    const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
    voranaocx::CWordConverter::WordText(stream, stream, stream);
    return 0;
  }
  fuzz::InputFile input(data + 1, size - 1);
  platform::File file;
  if (!input.ok() || !file.Open(input.path())) return 0;
  try {
    voranaocx::CWordConverter().Convert(file);
  } catch (const voranaocx::ConvertFailure&) {
  }
  return 0;
}
