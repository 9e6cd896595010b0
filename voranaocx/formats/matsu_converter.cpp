/*
 * Looks up the text offset and the widths in the header, then walks 16-bit units and lets the high
 * byte decide whether each is a character, a line end, a tab, a skipped stretch or the end of the
 * text. CWrappedWriter holds the column, which both wrapping and tab stops depend on, so decoded
 * output has to go through it. An unknown header returns the input bytes unchanged.
 */
#include "voranaocx/formats/matsu_converter.h"

#include "voranaocx/engine/converter.h"
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/allocation_guard.h"
#include "voranaocx/formats/file_bytes.h"
#include "voranaocx/storage/little_endian.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

namespace {

struct Layout {
  size_t textOffset;
  size_t lineWidth;
  size_t tabWidth;
};

constexpr size_t kDefaultTabWidth = 8;
constexpr size_t kMaxTabWidth = 16;

bool LayoutOf(std::string_view content, Layout& layout) {
  size_t widthField = 92, tabField = 252;
  switch (ReadLe16(content, 0)) {
    case 0x4D00: {
      const uint16_t offset = ReadLe16(content, 68);
      layout.textOffset = offset == 522 ? 522 : 402;
      break;
    }
    case 0x4D01: layout.textOffset = 414; break;
    case 0x4D1A:
      layout.textOffset = 266;
      widthField = 88;
      tabField = 130;
      break;
    default: return false;
  }
  layout.lineWidth = ReadLe16(content, widthField);
  const uint16_t tab = ReadLe16(content, tabField);
  // Zero must not get through, as the tab code takes a remainder by this width.
  layout.tabWidth = tab == 0 || tab > kMaxTabWidth ? kDefaultTabWidth : tab;
  return true;
}

bool IsLineEnd(uint8_t high) {
  return high == 0x80 || high == 0x81 || high == 0x85 || high == 0x86 || high == 0x87 || high == 0xD2;
}

class CWrappedWriter {
 public:
  // The width counts double-byte characters while column_ counts bytes: a width of 40 breaks the
  // line at 80.
  CWrappedWriter(std::string& out, size_t lineWidth) : out_(out), wrapAt_(2 * lineWidth) {}
  void NewLine() {
    out_ += "\r\n";
    column_ = 0;
  }
  void Text(std::string_view text) {
    out_ += text;
    column_ += text.size();
    if (wrapAt_ != 0 && column_ >= wrapAt_) NewLine();
  }
  size_t Column() const { return column_; }

 private:
  std::string& out_;
  size_t wrapAt_;  // 0: no wrapping
  size_t column_ = 0;
};

}  // namespace

std::string CMatsuConverter::DocumentText(std::string_view content) {
  Layout layout{};
  if (!LayoutOf(content, layout)) return std::string(content);
  std::string out;
  return TextKeptOnAllocationFailure("Matsu", out, [&] {
    CWrappedWriter writer(out, layout.lineWidth);
    const std::string_view text = SubBytes(content, layout.textOffset);
    const size_t units = text.size() / 2;
    CStopSteps stopSteps(16384);
    for (size_t k = 0; k < units; ++k) {
      stopSteps.Step();
      const auto low = static_cast<uint8_t>(text[2 * k]);
      const auto high = static_cast<uint8_t>(text[2 * k + 1]);
      if (high == 0x84) break;
      if (high == 0x00 || high == 0x01 || high == 0x02 || high == 0xC5) {
        // The low byte is the character itself: the bytes 41 00 give "A".
        if (low != 0) writer.Text(std::string_view(reinterpret_cast<const char*>(&text[2 * k]), 1));
      } else if (high >= 0x21 && high <= 0x7E && low >= 0x21 && low <= 0x7E) {
        std::string sjis;
        AppendJisAsSjis(high, low, sjis);
        writer.Text(sjis);
      } else if (IsLineEnd(high)) {
        writer.NewLine();
      } else if (high == 0x82 || high == 0x83) {
        // Pads to the next stop: at column 13 with a width of 8 it writes 3 spaces, at column 16 a
        // full 8.
        writer.Text(std::string(layout.tabWidth - writer.Column() % layout.tabWidth, ' '));
      } else if (high == 0xFE) {
        while (k + 1 < units && static_cast<uint8_t>(text[2 * (k + 1) + 1]) != 0xFE) ++k;
        // The scan stops on the unit before the closing 0xFE; this step and the loop's ++k pass
        // it. Without a closing unit the rest of the text is skipped.
        ++k;  // the closing unit
      }
    }
  });
}

std::string CMatsuConverter::Convert(platform::File& file) {
  std::string content;
  if (!ReadFileBytes(file, content)) throw ConvertFailure("read failed");
  return DocumentText(content);
}

}  // namespace voranaocx
