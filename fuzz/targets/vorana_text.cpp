// The text reader: code detection, conversion of every Japanese code to
// Shift_JIS, line ends and MIME decoding. The first byte picks the forced
// code and whether the input is read as a mail.
#include <cstdint>
#include <string>

#include "voranaocx/engine/converter.h"
#include "voranaocx/text/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  voranaocx::CTextReader::Options options;
  options.forcedCode = static_cast<voranaocx::TextCode>(data[0] % 6);
  options.decodeMime = (data[0] & 0x10) != 0;
  options.normaliseLineEnds = (data[0] & 0x20) == 0;
  try {
    voranaocx::CTextReader::Convert(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), options);
  } catch (const voranaocx::ConvertFailure&) {
  }
  return 0;
}
