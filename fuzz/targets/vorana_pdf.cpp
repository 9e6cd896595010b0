// The PDF converter over bytes in memory: cross-reference data, objects,
// stream filters, decryption (the RC4 library beside the program, when the
// fuzz build has one) and page text.
#include <dlfcn.h>

#include <cstdint>
#include <new>
#include <string>

#include "voranaocx/pdf/pdf_reader.h"
#include "voranaocx/pdf/rc4_library.h"

namespace {

// The converter loads and unloads the RC4 library for each encrypted input;
// libFuzzer reads the coverage counters of every loaded module after each
// input, so the library must stay mapped for the whole run.
void KeepRc4LibraryLoaded() {
  static void* const pinned =
      dlopen(voranaocx::pdf::Rc4Library::DefaultPath().c_str(), RTLD_NOW | RTLD_NODELETE);
  (void)pinned;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeepRc4LibraryLoaded();
  try {
    voranaocx::pdf::CPdfReader().Convert(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
