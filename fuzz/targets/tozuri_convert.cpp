// Tozuri's detection and conversion: the first byte picks the input code
// (detected or forced) and the output code, the rest is the file.
#include <cstdint>
#include <vector>

#include "fuzz/support/input_file.h"
#include "tozuri/converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static constexpr int kInputs[] = {tozuri::kAscii, tozuri::kJis, tozuri::kEuc, tozuri::kSjis, tozuri::kUtf8};
  static constexpr int kOutputs[] = {tozuri::kJis, tozuri::kEuc, tozuri::kSjis, tozuri::kUtf8};
  tozuri::CTozuri converter;
  converter.options().inputCode = kInputs[data[0] % 5];
  converter.options().outputCode = kOutputs[(data[0] / 5) % 4];
  fuzz::InputFile file(data + 1, size - 1);
  if (!file.ok() || !converter.Open(file.path())) return 0;
  std::vector<uint8_t> block(4096);
  while (!converter.IsEOF() && converter.Read(block.data(), static_cast<int>(block.size()), nullptr) > 0) {
  }
  return 0;
}
