// The PDF converter: reads the whole file, finds its cross-reference data,
// opens it when it is encrypted, walks the page tree and writes each page's
// text followed by a "--page/pages--" marker line.
#pragma once

#include <string>
#include <utility>

namespace voranaocx::pdf {

class CPdfReader {
 public:
  struct Options {
    int spaceThreshold = 92;   // percent of the font size
    int ruby = 1;              // ruby readings: 1 in parentheses, 2 in double angle brackets, else dropped
    std::string rc4Library;    // path of libcryptlib.so; empty: beside this code
  };

  CPdfReader() = default;
  explicit CPdfReader(Options options) : options_(std::move(options)) {}

  // The document's Shift_JIS text: empty when it is no PDF or has no pages,
  // "encrypted." when it cannot be opened, "error." when its cross-reference
  // stream is unreadable.
  std::string Convert(std::string bytes) const;

 private:
  Options options_;
};

}  // namespace voranaocx::pdf
