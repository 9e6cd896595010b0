// An embedded CMap: how a composite font's codes (one to four bytes, as
// its codespace ranges tell) become CIDs, from its cidrange and cidchar
// sections; and the predefined CMap it builds on (usecmap), if any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voranaocx::pdf {

class CidCMap {
 public:
  // A hostile CMap cannot make the tables larger than this.
  static constexpr size_t kMaxRanges = 65536;

  explicit CidCMap(std::string_view cmap);

  // Whether the CMap maps codes itself (it has cidrange or cidchar entries).
  bool MapsCodes() const { return !ranges_.empty(); }
  // The predefined CMap named by usecmap, or empty.
  const std::string& BaseName() const { return baseName_; }

  struct Code {
    uint32_t value = 0;
    int bytes = 0;
    uint32_t cid = 0;  // 0 (notdef) for a code the CMap does not map
  };
  // The code starting at offset k of codes (one byte for bytes no
  // codespace range holds), and its CID.
  Code Next(std::string_view codes, size_t k) const;

 private:
  struct Range {
    int bytes;
    uint32_t low, high;
    uint32_t cid;  // of low; codespace ranges have none
  };

  int Length(std::string_view codes, size_t k) const;

  std::vector<Range> codespace_;
  std::vector<Range> ranges_;  // sorted by byte count, then low
  std::string baseName_;
};

}  // namespace voranaocx::pdf
