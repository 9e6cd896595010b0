// Reading a tag file: counts, prefixed strings in both forms, entries and
// the search log, from a hostile file.
#include <cstdint>

#include "fuzz/support/input_file.h"
#include "kelpra/dive/tag_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputFile input(data, size);
  if (!input.ok()) return 0;
  CDiveOptions options;
  CFindList list(options);
  CDiveRequest request;
  LoadTagFile(input.path(), list, request);
  return 0;
}
