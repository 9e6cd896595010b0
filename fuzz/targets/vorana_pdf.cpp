// The PDF converter over bytes in memory: cross-reference data, objects,
// stream filters, decryption (the RC4 library beside the program, when the
// fuzz build has one) and page text.
#include <cstdint>
#include <new>
#include <string>

#include "voranaocx/pdf/pdf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    voranaocx::pdf::CPdfReader().Convert(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
