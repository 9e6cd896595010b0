// Reading the PDF fixtures and converting them, with the text in UTF-8 so
// that expectations read as what a user sees.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/codepage.h"
#include "platform/file.h"
#include "voranaocx/pdf/pdf_reader.h"

namespace pdf_test {

inline std::string FixturePath(const std::string& name) {
  const char* source = std::getenv("KELPRA_SOURCE");
  return std::string(source ? source : ".") + "/tests/fixtures/pdf/" + name;
}

inline std::string FixtureBytes(const std::string& name) {
  std::string bytes;
  platform::ReadWholeFile(FixturePath(name), bytes);
  return bytes;
}

// The Shift_JIS text of bytes as UTF-8.
inline std::string ConvertToUtf8(const std::string& bytes, voranaocx::pdf::CPdfReader::Options options = {}) {
  return platform::Cp932ToUtf8(voranaocx::pdf::CPdfReader(options).Convert(bytes));
}

inline std::string FixtureText(const std::string& name) { return ConvertToUtf8(FixtureBytes(name)); }

}  // namespace pdf_test
