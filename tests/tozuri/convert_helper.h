// Runs the converter over a file written for the test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_tree.h"
#include "tozuri/converter.h"

namespace tozuri_test {

struct Converted {
  std::string text;
  int code = 0;
  std::vector<int> readSizes;  // bytes placed by each read
};

// Reads the whole file through a converter in blocks of blockSize bytes.
inline Converted ConvertFile(const std::string& path, const tozuri::Options& options, int blockSize = 65536) {
  tozuri::CTozuri converter;
  converter.options() = options;
  Converted result;
  if (!converter.Open(path)) return result;
  std::vector<uint8_t> block(static_cast<size_t>(blockSize));
  while (!converter.IsEOF()) {
    int n = converter.Read(block.data(), blockSize, nullptr);
    result.readSizes.push_back(n);
    if (n == 0) break;
    result.text.append(reinterpret_cast<char*>(block.data()), static_cast<size_t>(n));
  }
  result.code = converter.InputCode();
  return result;
}

inline tozuri::Options OutputTo(int outputCode, int inputCode = tozuri::kAscii) {
  tozuri::Options options;
  options.outputCode = outputCode;
  options.inputCode = inputCode;
  return options;
}

inline std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace tozuri_test
