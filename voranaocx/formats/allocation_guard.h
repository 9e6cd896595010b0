// A converter that runs out of memory keeps the text written so far and
// says so in one line on standard error (a library shows no message box).
#pragma once

#include <cstdio>
#include <new>
#include <string>

namespace voranaocx {

// Runs write, which appends to out; on an allocation failure out keeps what
// it held when the failure struck.
template <class Write>
std::string TextKeptOnAllocationFailure(const char* format, std::string& out, Write&& write) {
  try {
    write();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory, text cut at %zu bytes\n", format, out.size());
  }
  return std::move(out);
}

}  // namespace voranaocx
