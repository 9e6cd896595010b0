// The Word, RTF and PowerPoint fixtures under tests/fixtures/office.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/file.h"

namespace voranaocx_test {

inline std::string OfficeFixturePath(const std::string& name) {
  return std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/office/" + name;
}

inline std::string ReadFixture(const std::string& name) {
  std::string content;
  if (!platform::ReadWholeFile(OfficeFixturePath(name), content)) return "<missing fixture " + name + ">";
  return content;
}

// The bytes the fixture script fills the streams of its compound files with.
inline std::string FixturePattern(size_t size, int seed = 0) {
  std::string out(size, '\0');
  for (size_t k = 0; k < size; ++k) out[k] = static_cast<char>((seed + k) % 251);
  return out;
}

}  // namespace voranaocx_test
