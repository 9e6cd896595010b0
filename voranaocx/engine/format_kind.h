// Which converter a file goes to, decided by its extension, and the
// extensions that are never converted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voranaocx {

// Bit values, as the settings of the control number them.
enum class FormatKind : uint32_t {
  kText = 0,
  kPdf = 1,
  kWord = 2,
  kExcel = 4,
  kPowerPoint = 8,
  kLotus = 64,
  kIchitaro = 128,
  kMatsu = 256,
  kOasys = 512,
  kMarkup = 0x8000,
  kZipDocument = 0x10000,
};

// The lower-cased text after the last "." of the file name (after the last
// "/"); empty when the name has none.
std::string ExtensionOf(std::string_view path);
// Kind of a lower-case extension; kText for anything unknown.
FormatKind ClassifyExtension(std::string_view extension);

// Extensions of programs, libraries, archives and images: never text.
class CNeverConvertList {
 public:
  CNeverConvertList();
  // Tokens of list split at ";", ",", "/", blank and tab.
  explicit CNeverConvertList(std::string_view list);
  bool Contains(std::string_view extension) const;

 private:
  std::vector<std::string> extensions_;
};

}  // namespace voranaocx
