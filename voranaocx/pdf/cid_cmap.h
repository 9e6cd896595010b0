// An embedded CMap: how a composite font's codes (one to four bytes, as
// its codespace ranges tell) become CIDs, from its cidrange and cidchar
// sections, and from the embedded CMap it builds on for the codes it does
// not map; and the predefined CMap it or that one builds on (usecmap), if any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace voranaocx::pdf {

class CidCMap {
 public:
  // A hostile CMap cannot make the tables larger than this.
  static constexpr size_t kMaxRanges = 65536;

  explicit CidCMap(std::string_view cmap);

  // Takes the embedded CMap this one builds on (a /UseCMap stream).
  void BuildOn(std::unique_ptr<const CidCMap> base) { base_ = std::move(base); }
  // Whether the CMap, or the one it builds on, maps codes itself (it has
  // cidrange or cidchar entries).
  bool MapsCodes() const { return !ranges_.empty() || (base_ && base_->MapsCodes()); }
  // The predefined CMap named by usecmap, here or in the CMap built on, or empty.
  const std::string& BaseName() const { return baseName_.empty() && base_ ? base_->BaseName() : baseName_; }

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
  std::unique_ptr<const CidCMap> base_;
};

}  // namespace voranaocx::pdf
