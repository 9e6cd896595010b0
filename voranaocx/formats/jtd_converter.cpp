/*
 * Turns Ichitaro files into Shift_JIS text by one of two routes, which the extension picks.
 * Convert first gathers the streams: up to three from a compound file, or the whole file as one.
 * For the newer formats each stream is scanned for text blocks, whose units go through one
 * CBlockDecoder that gathers wide characters and converts them in runs. For the older ones
 * OlderTextStream joins a chain of blocks and DecodeOlderText then strips the control codes. Other
 * extensions get the first stream undecoded.
 */
#include "voranaocx/formats/jtd_converter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/codepage.h"
#include "voranaocx/engine/converter.h"
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/allocation_guard.h"
#include "voranaocx/formats/file_bytes.h"
#include "voranaocx/storage/big_endian.h"
#include "voranaocx/storage/compound_file.h"
#include "voranaocx/storage/little_endian.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

namespace {

constexpr std::string_view kStreamSignature = "SsmgV.01";
constexpr std::string_view kTextMarker = "TextV.01";
constexpr size_t kMarkerCountOffset = 8;
constexpr size_t kMarkerUnitsOffset = 12;

constexpr char16_t kControlStart = 0x001C;
constexpr char16_t kControlEnd1 = 0x001D;
constexpr char16_t kControlEnd2 = 0x001F;
constexpr char16_t kRubyEnd = 0x001E;
constexpr char16_t kRubyStart = 0x0001;
constexpr char16_t kTabControl = 0x0030;

// The older container.
constexpr std::string_view kOlderSignature{"DOC\0", 4};
constexpr uint32_t kOlderMagic = 0x22028919;
constexpr size_t kOlderMagicOffset = 60;
constexpr size_t kDirectoryOffsetField = 226;
constexpr size_t kDirectoryCountField = 228;
constexpr size_t kBlocksOffsetField = 230;
constexpr size_t kBlockSizeField = 232;
constexpr size_t kDirectoryEntrySize = 64;
constexpr uint16_t kTextEntryType = 1;
constexpr uint16_t kTextEntryNumber = 2;
constexpr uint16_t kLastBlock = 0xFFFF;
constexpr size_t kBlockLinkSize = 2;
constexpr size_t kSingleBlockOffset = 2048;

// Decodes the units of text blocks; characters are gathered and converted
// a run at a time.
class CBlockDecoder {
 public:
  explicit CBlockDecoder(std::string& out) : out_(out) {}

  // Characters still pending at the end of a block stay unconverted, so a surrogate pair split
  // between two blocks reaches the conversion whole.
  void Decode(std::string_view units) {
    const size_t count = units.size() / 2;
    for (size_t k = 0; k < count; ++k) {
      stopSteps_.Step();
      const char16_t unit = ReadBe16(units, 2 * k);
      if (unit > 0x00FF) {
        // The big-endian unit is stored low byte first, as the UTF-16LE conversion needs: 0x3042
        // becomes the bytes 42 30.
        pending_ += static_cast<char>(unit & 0xFF);
        pending_ += static_cast<char>(unit >> 8);
        continue;
      }
      // Must come before a narrow unit is handled: the gathered characters precede it in the text,
      // and the empty-reading test below compares sizes of out_, which would miss a reading still
      // pending.
      Flush();
      if (unit == kControlStart) {
        k = SkipControl(units, k, count);
      } else if (unit == kRubyEnd) {
        if (rubyOpenedAt_ == out_.size())
          out_.pop_back();  // an empty reading leaves no brackets
        else
          out_ += ']';
      } else if (unit == 0x0009 || (unit >= 0x0020 && unit <= 0x007E)) {
        out_ += static_cast<char>(unit);
      } else if ((unit >= 0x000A && unit <= 0x000E) || unit == 0x0010) {
        out_ += "\r\n";
      }
    }
  }

  // Converts the characters gathered so far; called after the last block.
  void Flush() {
    if (pending_.empty()) return;
    Utf16LeToSjis(pending_, out_);
    pending_.clear();
  }

  // A control: 0x001C, its sub-code, the number of units that follow, those
  // units. A length that runs past the block ends the control at the next
  // 0x001D or 0x001F instead. Returns the index of its last unit.
  size_t SkipControl(std::string_view units, size_t start, size_t count) {
    const char16_t subCode = ReadBe16(units, 2 * (start + 1));
    if (subCode == kRubyStart) {
      // The reading is not among the control's own units; it follows as ordinary text until 0x001E
      // closes it.
      out_ += '[';
      rubyOpenedAt_ = out_.size();
    } else if (subCode == kTabControl) {
      out_ += '\t';
    }
    const size_t length = ReadBe16(units, 2 * (start + 2));
    // With start 10, length 4 and count 20 the data are units 13 to 16, and 16 is returned. At
    // most 7 units could follow there, so a length of 8 goes to the scan below.
    if (start + 3 <= count && length <= count - (start + 3)) return start + 2 + length;
    size_t k = start + 1;
    while (k < count && ReadBe16(units, 2 * k) != kControlEnd1 && ReadBe16(units, 2 * k) != kControlEnd2) ++k;
    // Equals count when neither end code turns up, which drops the rest of the block.
    return k;
  }

  std::string& out_;
  std::string pending_;  // UTF-16LE bytes not yet converted
  size_t rubyOpenedAt_ = std::string::npos;  // the text's size right after a ruby's "["
  // Over all the blocks: one block may hold the whole text, or each a few units.
  CStopSteps stopSteps_{16384};
};

// The text stream of the older container: the blocks of the directory's
// text entry in chain order (each block's last two bytes give the next
// block's number), or the single block at 2048.
std::optional<std::string> OlderTextStream(std::string_view content) {
  if (content.substr(0, kOlderSignature.size()) != kOlderSignature || ReadLe32(content, kOlderMagicOffset) != kOlderMagic)
    return std::nullopt;
  const size_t directory = ReadLe16(content, kDirectoryOffsetField);
  const size_t entries = ReadLe16(content, kDirectoryCountField);
  const size_t blocksStart = ReadLe16(content, kBlocksOffsetField);
  const size_t blockSize = ReadLe16(content, kBlockSizeField);
  for (size_t k = 0; k < entries; ++k) {
    const std::string_view entry = SubBytes(content, directory + k * kDirectoryEntrySize, kDirectoryEntrySize);
    if (entry.size() < kDirectoryEntrySize) break;
    if (ReadLe16(entry, 0) != kTextEntryType || ReadLe16(entry, 2) != kTextEntryNumber) continue;
    // The link must leave room for text, or the payload size below would be zero or wrap around.
    if (blockSize <= kBlockLinkSize) return std::nullopt;
    std::string stream;
    std::vector<bool> visited;
    // Bytes 4 and 5 of the entry give the first block. With blocks starting at 512 and a size of
    // 256, block 3 spans bytes 1280 to 1535: 254 bytes of text and the link. An entry that starts
    // with 0xFFFF yields an empty stream, not the block at 2048.
    for (uint16_t block = ReadLe16(entry, 4); block != kLastBlock;) {
      const std::string_view bytes = SubBytes(content, blocksStart + size_t{block} * blockSize, blockSize);
      // A block that runs past the file is dropped whole; those joined so far are kept.
      if (bytes.size() < blockSize) break;
      if (visited.size() <= block) visited.resize(size_t{block} + 1);
      if (visited[block]) break;  // a chain that loops ends where it meets itself
      visited[block] = true;
      stream.append(bytes.substr(0, blockSize - kBlockLinkSize));
      block = ReadLe16(bytes, blockSize - kBlockLinkSize);
    }
    return stream;
  }
  return std::string(SubBytes(content, kSingleBlockOffset));
}

// Codes 129 to 143 repeat 33 to 47 at a distance of 96, so 37 and 133 both give 0x84A1, the corner
// ┌.
uint16_t BoxCharacter(uint8_t code) {
  switch (code) {
    case 33: case 34: case 35: case 129: case 130: case 131: return 0x84A0;
    case 37: case 133: return 0x84A1;
    case 38: case 134: return 0x84A4;
    case 39: case 135: return 0x84A5;
    case 41: case 137: return 0x84A2;
    case 42: case 138: return 0x84A3;
    case 43: case 139: return 0x84A7;
    case 45: case 141: return 0x84A6;
    case 46: case 142: return 0x84A8;
    case 47: case 143: return 0x84A9;
    case 36: case 40: case 44: case 132: case 136: case 140: return 0x849F;
    default: return 0x8145;  // ・
  }
}

bool IsOlderLineEnd(uint8_t code) {
  return (code >= 0x41 && code <= 0x43) || (code >= 0x45 && code <= 0x47) || (code >= 0x49 && code <= 0x4B);
}

void DecodeOlderText(std::string_view text, std::string& out) {
  CStopSteps stopSteps(16384);
  for (size_t i = 0; i < text.size();) {
    stopSteps.Step();
    const auto c = static_cast<unsigned char>(text[i]);
    const uint8_t next = ReadByte(text, i + 1);
    switch (c) {
      case 0x11: case 0x12: case 0x1C: i += 3; continue;
      case 0x1E: i += 1; continue;
      // The third byte gives the length of the whole item, counted from the 0x1F: 8 skips 8 bytes.
      // Values under 3 are raised to 3, so a zero cannot stall the loop.
      case 0x1F: i += std::max<size_t>(3, ReadByte(text, i + 2)); continue;
      case 0xFD: {
        const uint16_t box = BoxCharacter(next);
        out += static_cast<char>(box >> 8);
        out += static_cast<char>(box & 0xFF);
        i += 2;
        continue;
      }
      case 0xFE:
        if (IsOlderLineEnd(next)) out += "\r\n";
        i += 2;
        continue;
      default: break;
    }
    // Pairs are copied whole, so a second byte in the ASCII range, as in 0x83 0x5C, is not
    // examined by itself.
    if (platform::IsSjisLead(c) && i + 1 < text.size()) {
      out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if ((c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n') out += static_cast<char>(c);
    ++i;
  }
}

bool IsOneOf(std::string_view extension, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), extension) != names.end();
}

}  // namespace

std::string CJtdConverter::NewerStreamText(std::string_view stream) {
  if (stream.substr(0, kStreamSignature.size()) != kStreamSignature) return {};
  std::string out;
  return TextKeptOnAllocationFailure("Ichitaro", out, [&] {
    CBlockDecoder decoder(out);
    for (size_t marker = stream.find(kTextMarker); marker != std::string_view::npos;) {
      const size_t unitsAt = marker + kMarkerUnitsOffset;
      const std::string_view rest = SubBytes(stream, unitsAt);
      // The stored count is capped by what the stream still holds, so a cut-off block gives what
      // is there.
      const size_t count = std::min<size_t>(ReadBe32(stream, marker + kMarkerCountOffset), rest.size() / 2);
      decoder.Decode(rest.substr(0, 2 * count));
      // The search resumes behind the units, so marker bytes inside the text do not open a new
      // block. A marker at 100 with 5 units has them at 112 to 121, and the search goes on from
      // 122.
      marker = stream.find(kTextMarker, std::max(unitsAt + 2 * count, marker + kTextMarker.size()));
    }
    decoder.Flush();
  });
}

std::string CJtdConverter::OlderDocumentText(std::string_view content) {
  const std::optional<std::string> stream = OlderTextStream(content);
  if (!stream) return {};
  // The first four bytes hold the text's length in bytes. Zero or a value with the top bit set
  // gives empty text, and a 254-byte stream accepts at most 250.
  const auto length = static_cast<int32_t>(ReadLe32(*stream, 0));
  if (length <= 0 || static_cast<size_t>(length) > stream->size() - 4) return {};
  std::string out;
  return TextKeptOnAllocationFailure("Ichitaro", out,
                                     [&] { DecodeOlderText(std::string_view(*stream).substr(4, static_cast<size_t>(length)), out); });
}

std::string CJtdConverter::Convert(platform::File& file, std::string_view extension) {
  std::string content;
  if (!ReadFileBytes(file, content)) throw ConvertFailure("read failed");
  const bool newer = IsOneOf(extension, {"jtd", "jtt", "jfw", "jvw"});
  const bool older = IsOneOf(extension, {"jbw", "juw", "jaw", "jtw"});
  // Without a compound file the file stands for "DocumentText" alone.
  std::vector<std::string> streams;
  CCompoundFile compound;
  if (!CCompoundFile::HasSignature(content)) {
    streams.push_back(std::move(content));
  } else if (compound.Open(std::string_view(content))) {
    for (const char* name : {"DocumentText", "LayoutBoxText", "Footnote"}) {
      std::optional<std::string> stream = compound.ReadStream(name);
      // DocumentText is read first and is required; once it is held, a missing LayoutBoxText or
      // Footnote is passed over.
      if (!stream && streams.empty()) return {};
      if (stream) streams.push_back(std::move(*stream));
    }
  } else {
    return {};
  }
  // Only the first stream is used here; an extension in neither list gets its bytes back
  // undecoded.
  if (!newer) return older ? OlderDocumentText(streams.front()) : streams.front();
  std::string out;
  for (const std::string& stream : streams) out += NewerStreamText(stream) + "\n";
  std::replace(out.begin(), out.end(), '\0', ' ');
  return out;
}

}  // namespace voranaocx
