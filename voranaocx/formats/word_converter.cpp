/*
 * Finds out from the leading bytes what a file really is and sends it to the matching reader. A
 * compound file supplies its main stream and whichever table streams it has; other files are read
 * whole, without tables. Both ways meet in TextOfContent, which tries RTF, Write and Word binary
 * in turn and returns anything else as it is. WordText then picks the text storage by the version
 * number, and its result passes through PostProcessWordText.
 */
#include "voranaocx/formats/word_converter.h"

#include <array>
#include <cstdio>

#include "voranaocx/engine/converter.h"
#include "voranaocx/formats/file_bytes.h"
#include "voranaocx/formats/rtf_converter.h"
#include "voranaocx/formats/word_pieces.h"
#include "voranaocx/formats/word_text.h"
#include "voranaocx/storage/compound_file.h"
#include "voranaocx/storage/little_endian.h"

namespace voranaocx {

namespace {

constexpr size_t kWriteTextStart = 128;
constexpr size_t kMinWordFileSize = 512;
constexpr uint16_t kFlagEncrypted = 0x0100;
constexpr uint16_t kFlagTable1 = 0x0200;
constexpr uint16_t kSingleByteProduct = 0xE063;

bool IsWordIdent(std::string_view content) {
  if (content.size() < 2) return false;
  const auto c = static_cast<unsigned char>(content[1]);
  return c == 0xA5 || c == 0xA6;
}

bool HasWriteHeader(std::string_view content) {
  if (content.size() < 6) return false;
  return (content[0] == '\x31' || content[0] == '\x32') && content.substr(1, 5) == std::string_view("\xBE\0\0\0\xAB", 5);
}

}  // namespace

std::string CWordConverter::Convert(platform::File& file) {
  std::array<char, 8> head{};
  if (!file.Seek(0)) return {};
  const int64_t got = file.Read(head.data(), head.size());
  // A failed read gives an empty view, which matches no signature, so the whole-file read below
  // gets to report the failure.
  const std::string_view first(head.data(), got > 0 ? static_cast<size_t>(got) : 0);

  if (CCompoundFile::HasSignature(first)) {
    CCompoundFile compound;
    if (!compound.Open(file)) return {};
    auto document = compound.ReadStream("WordDocument");
    if (!document) return {};
    return TextOfContent(*document, compound.ReadStream("0Table"), compound.ReadStream("1Table"));
  }
  // A ZIP package would otherwise pass for plain text and come out as raw bytes.
  if (first.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return {};
  std::string content;
  if (!ReadFileBytes(file, content)) throw ConvertFailure("read failed");
  return TextOfContent(content, std::nullopt, std::nullopt);
}

std::string CWordConverter::TextOfContent(std::string_view content, const std::optional<std::string>& table0,
                                          const std::optional<std::string>& table1) {
  if (content.substr(0, 5) == "{\\rtf") return CRtfConverter().Convert(content);
  if (HasWriteHeader(content)) return WriteText(content);
  // The size test puts the header fields that WordText reads, the last ending at byte 426, inside
  // the content.
  if (content.size() > kMinWordFileSize && IsWordIdent(content)) return WordText(content, table0, table1);
  return std::string(content);
}

std::string CWordConverter::WriteText(std::string_view file) {
  // A value of 628 at offset 14 gives a count of 500, so the text is bytes 128 to 627.
  const size_t count = size_t{ReadLe16(file, 14)} - kWriteTextStart;  // below 128 it wraps: the whole file
  if (count > file.size()) return std::string(file);
  return std::string(file.substr(std::min(kWriteTextStart, file.size()), count));
}

std::string CWordConverter::WordText(std::string_view document, const std::optional<std::string>& table0,
                                     const std::optional<std::string>& table1) {
  const uint16_t nFib = ReadLe16(document, 2);
  const uint16_t product = ReadLe16(document, 4);
  const uint16_t flags = ReadLe16(document, 10);
  // The notice is returned as if it were the document's text.
  if (flags & kFlagEncrypted) return "encrypted file.\n";

  uint32_t fcMin = ReadLe32(document, 24);
  // An end below fcMin wraps to a huge count, as 100 - 200 gives 4294967196; the size test then
  // falls back to the whole document.
  uint32_t count = ReadLe32(document, 28) - fcMin;
  if (count == 0 || count > document.size()) {
    count = static_cast<uint32_t>(document.size());
    fcMin = 0;
  }
  const std::string_view range = document.substr(std::min<size_t>(fcMin, document.size()), count);

  std::string text;
  // Version 104 with the single-byte product is taken as it stands, and with another product has
  // its bytes swapped. Version 105 and up goes through the piece table, unless both table streams
  // are absent.
  if (nFib <= 100 || (nFib <= 104 && product == kSingleByteProduct) || (nFib > 104 && !table0 && !table1)) {
    text = range;
  } else if (nFib <= 104) {
    text = range;
    // Turns units stored low byte first into Shift_JIS order, so A0 82 becomes 82 A0. An odd last
    // byte stays in place, and zero bytes are dropped later by PostProcessWordText.
    for (size_t k = 0; k + 1 < text.size(); k += 2) std::swap(text[k], text[k + 1]);
  } else {
    // The flag alone decides; the other table is no substitute if the chosen one is absent.
    const std::optional<std::string>& table = (flags & kFlagTable1) ? table1 : table0;
    if (!table) return {};
    auto pieces = PieceTableText(document, *table, ReadLe32(document, 418), ReadLe32(document, 422));
    if (!pieces) {
      std::fputs("Unknown type of 'fastsaved' format\n", stderr);
      return {};
    }
    text = std::move(*pieces);
  }
  return PostProcessWordText(text);
}

}  // namespace voranaocx
