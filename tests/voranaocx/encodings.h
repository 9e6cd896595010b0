// Test texts in the codes the converters read, made from UTF-8 literals.
#pragma once

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace voranaocx_test {

inline std::string Sjis(std::string_view utf8) { return platform::Utf8ToCp932(utf8); }

// utf8 converted to code ("EUC-JP", "ISO-2022-JP", "UTF-16LE", ...).
inline std::string Encode(const char* code, std::string_view utf8) {
  std::string out;
  platform::CodeConverter(code, "UTF-8").Convert(utf8, out);
  return out;
}

}  // namespace voranaocx_test
