// RTF reduced to its text in one pass over the bytes, without a document
// model: control words dropped, pictures, objects, field instructions and
// starred destinations skipped, paragraph marks turned into CR LF, escaped
// bytes and Unicode characters into Shift_JIS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voranaocx {

class CRtfConverter {
 public:
  std::string Convert(std::string_view rtf);

 private:
  void OpenGroup();
  void CloseGroup();
  void ControlWord();
  void ControlSymbol();
  void HexEscape();
  void PlainByte(char c);
  // Whether what is written now reaches the output.
  bool Writing() const { return skipDepth_ < 0; }
  void Write(std::string_view bytes);
  void FlushUnicode();
  // Skips the group being read, unless an enclosing one is skipped already.
  void SkipGroup();
  // A fallback character after \u is read and dropped; true when c was one.
  bool TakeFallback();

  std::string_view in_;
  size_t pos_ = 0;
  std::string out_;
  std::u16string unicode_;          // \u characters waiting to be converted together
  int depth_ = 0;
  int skipDepth_ = -1;
  bool afterLeadByte_ = false;
  int fallbackLeft_ = 0;
  std::vector<uint16_t> fallbackSizes_{1};  // \uc of each open group
};

}  // namespace voranaocx
