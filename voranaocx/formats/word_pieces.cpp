/*
 * Puts a Word document's text together from runs scattered over its main stream. The blocks before
 * the piece list are stepped over first. Then each pair of neighbouring character positions gives
 * a run's length, and the descriptor of the same index gives its place and character width. Runs
 * are converted in list order, and one that fails a bounds check ends the loop, keeping the text
 * gathered so far.
 */
#include "voranaocx/formats/word_pieces.h"

#include <algorithm>

#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/latin_fold.h"
#include "voranaocx/storage/little_endian.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

namespace {

constexpr uint8_t kFillerBlock = 0;
constexpr uint8_t kPropertyBlock = 1;
constexpr uint8_t kPieceListBlock = 2;
constexpr uint32_t kCompressedBit = 0x40000000;
constexpr size_t kPieceDescriptorSize = 8;

}  // namespace

std::optional<std::string> PieceTableText(std::string_view document, std::string_view table, uint32_t clxOffset,
                                          uint32_t clxSize) {
  const std::string_view clx = SubBytes(table, clxOffset, clxSize);
  size_t pos = 0;
  while (pos < clx.size()) {
    const auto type = static_cast<uint8_t>(clx[pos]);
    if (type == kPieceListBlock) break;
    if (type == kPropertyBlock) {
      // One type byte, two length bytes, then the data: a length of 10 moves pos by 13.
      pos += 3 + size_t{ReadLe16(clx, pos + 1)};
    } else if (type == kFillerBlock) {
      pos += 2;
    } else {
      return std::nullopt;
    }
  }
  if (pos >= clx.size()) return std::string();

  const std::string_view list = SubBytes(clx, pos + 5, ReadLe32(clx, pos + 1));
  // n pieces take n + 1 positions of 4 bytes and n descriptors of 8, so a 28-byte list holds 2
  // pieces and its descriptors start at 12.
  const size_t pieces = list.size() < 4 ? 0 : (list.size() - 4) / (4 + kPieceDescriptorSize);
  const std::string_view descriptors = SubBytes(list, 4 * (pieces + 1));
  const size_t capacity = document.size() + 1;
  std::string out;
  out.reserve(document.size());
  for (size_t k = 0; k < pieces; ++k) {
    StopIfAsked();
    const uint32_t count = ReadLe32(list, 4 * (k + 1)) - ReadLe32(list, 4 * k);
    const uint32_t fc = ReadLe32(descriptors, kPieceDescriptorSize * k + 2);
    const bool compressed = fc & kCompressedBit;
    // An 8-bit run stores twice its offset beside the flag: 0x40000800 means byte 0x400.
    const uint64_t start = compressed ? (fc & ~kCompressedBit) / 2 : fc;
    // Doubling in 64 bits cannot overflow, even if falling positions made count wrap.
    const uint64_t bytes = compressed ? uint64_t{count} : uint64_t{count} * 2;
    if (start > document.size() || bytes > document.size() - start) break;
    if (out.size() + bytes >= capacity) break;
    const std::string_view run = document.substr(start, bytes);
    if (compressed) {
      AppendLatinFolded(run, kWordLatinFold, out);
    } else {
      Utf16LeToSjis(run, out);
    }
  }
  return out;
}

}  // namespace voranaocx
