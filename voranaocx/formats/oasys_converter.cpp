/*
 * Extracts Shift_JIS text from three Oasys layouts, chosen by extension. An oas file is decoded by
 * OasText as JIS byte pairs from a fixed offset. The other two share UnitText, which decodes
 * Shift_JIS mixed with layout codes: for oa2, Oa2TextRecord first joins the data of the text's
 * records; for the rest, Oa3TextStream finds the text stream in a compound file. Both decoders
 * write through CLineWriter, whose line-start flag decides whether a paragraph code or a leading
 * space adds anything.
 */
#include "voranaocx/formats/oasys_converter.h"

#include <algorithm>
#include <cctype>
#include <optional>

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

constexpr size_t kOasTextOffset = 768;
constexpr std::string_view kFullWidthSpace = "\x81\x40";
constexpr std::string_view kUnknownCharacter = "\x81\xA0";  // □

// oa2 records: type, sub-type, 16-bit big-endian length of the data.
constexpr size_t kOa2HeaderSize = 4;
constexpr uint8_t kOa2DataRecord = 0xF0;
constexpr uint8_t kOa2NamedRecord = 0xF4;
constexpr uint8_t kOa2NameSubType = 0;
constexpr uint8_t kOa2LengthSubType = 6;
constexpr std::string_view kOa2TextName = "\x35\xC4\xD6\xE2\xE3\xE7\xE3\x40\x40";

constexpr std::string_view kStreamList = "OasysStreamFileList";
constexpr std::string_view kStreamNameKey = "StreamName=";
constexpr std::string_view kTextStreamSuffix = ".DOC";

// External characters: the circled numbers 1 to 20, the ones both layouts
// share with Shift_JIS. A code without an entry gives nothing.
constexpr uint16_t kCircledOne = 0x8740;
constexpr uint16_t kCircledCount = 20;
constexpr uint16_t kUnitGaijiFirst = 0xEC41;  // oa2, oa3
constexpr uint16_t kOasGaijiFirst = 0x2821;   // oas: "(" and a JIS cell

void AppendGaiji(uint16_t code, uint16_t first, std::string& out) {
  // Codes outside the 20 known cells append nothing. 0xEC43 lies 2 past 0xEC41, so it becomes
  // 0x8742, the circled 3.
  if (code < first || code - first >= kCircledCount) return;
  const uint16_t sjis = static_cast<uint16_t>(kCircledOne + (code - first));
  out += static_cast<char>(sjis >> 8);
  out += static_cast<char>(sjis & 0xFF);
}

bool IsPrintable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }
bool IsJisByte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Line ends that must not double: a paragraph code right after a line end
// adds nothing.
class CLineWriter {
 public:
  explicit CLineWriter(std::string& out) : out_(out) {}
  void NewLine() {
    out_ += "\r\n";
    atLineStart_ = true;
  }
  void NewLineUnlessStarted() {
    if (!atLineStart_) NewLine();
  }
  void Text(std::string_view text) {
    // An external character without an entry arrives as empty text and must not clear the
    // line-start flag.
    if (text.empty()) return;
    out_ += text;
    atLineStart_ = false;
  }
  bool AtLineStart() const { return atLineStart_; }

 private:
  std::string& out_;
  // True at the start, so a paragraph code before the first text makes no blank line.
  bool atLineStart_ = true;
};

// The list stream is text with one entry a line. The first name ending in .DOC, in upper or lower
// case, is read; without the list or such a name there is no text.
std::optional<std::string> Oa3TextStream(std::string_view content) {
  CCompoundFile compound;
  if (!compound.Open(content)) return std::nullopt;
  const std::optional<std::string> list = compound.ReadStream(kStreamList);
  if (!list) return std::nullopt;
  for (size_t pos = 0; pos < list->size();) {
    size_t end = list->find_first_of("\r\n", pos);
    if (end == std::string::npos) end = list->size();
    const std::string_view line = std::string_view(*list).substr(pos, end - pos);
    pos = end + 1;
    if (line.substr(0, kStreamNameKey.size()) != kStreamNameKey) continue;
    const std::string_view name = line.substr(kStreamNameKey.size());
    if (name.size() < kTextStreamSuffix.size()) continue;
    std::string suffix(name.substr(name.size() - kTextStreamSuffix.size()));
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (suffix == kTextStreamSuffix) return compound.ReadStream(name);
  }
  return std::nullopt;
}

}  // namespace

std::string COasysConverter::OasText(std::string_view content) {
  std::string out;
  return TextKeptOnAllocationFailure("Oasys", out, [&] {
    CLineWriter writer(out);
    const std::string_view text = SubBytes(content, kOasTextOffset);
    CStopSteps stopSteps(16384);
    for (size_t i = 0; i < text.size();) {
      stopSteps.Step();
      const auto b1 = static_cast<unsigned char>(text[i]);
      // Control bytes are dropped singly, so the pairing of bytes starts afresh after them.
      if (b1 < 0x20) {
        ++i;
        continue;
      }
      if (i + 1 == text.size()) break;
      const auto b2 = static_cast<unsigned char>(text[i + 1]);
      i += 2;
      // A high bit in either byte marks two single characters: 0xC1 0x42 gives "AB". If one is
      // unprintable, both are dropped.
      if (((b1 | b2) & 0x80) != 0) {
        const char plain[2] = {static_cast<char>(b1 & 0x7F), static_cast<char>(b2 & 0x7F)};
        if (IsPrintable(b1 & 0x7F) && IsPrintable(b2 & 0x7F)) writer.Text(std::string_view(plain, 2));
      } else if (b1 == '/' && (b2 == '"' || b2 == '#')) {
        writer.NewLine();
      } else if (b1 == '/' && b2 == '%') {
        writer.NewLineUnlessStarted();
      } else if (b1 == '/' && b2 == '$') {
        // nothing
      } else if (b1 == '!' && b2 == '!') {
        // Dropping the space leaves the flag set, so a whole run of indenting spaces disappears.
        if (!writer.AtLineStart()) writer.Text(kFullWidthSpace);
      } else if (b1 >= '(' && b1 <= '/') {
        // The "/" codes are tested above because "/" itself falls in this range. Only cells 0x2821
        // to 0x2834 give a character.
        std::string gaiji;
        AppendGaiji(static_cast<uint16_t>((b1 << 8) | b2), kOasGaijiFirst, gaiji);
        writer.Text(gaiji);
      } else if (IsJisByte(b1) && IsJisByte(b2)) {
        std::string sjis;
        AppendJisAsSjis(b1, b2, sjis);
        writer.Text(sjis);
      }
    }
  });
}

std::string COasysConverter::Oa2TextRecord(std::string_view content) {
  std::string text;
  std::optional<uint32_t> length;
  bool inText = false;
  bool collected = false;
  CStopSteps stopSteps(4096);
  for (size_t pos = 0; content.size() - pos >= kOa2HeaderSize;) {
    stopSteps.Step();
    const auto type = static_cast<uint8_t>(content[pos]);
    const auto subType = static_cast<uint8_t>(content[pos + 1]);
    const std::string_view data = SubBytes(content, pos + kOa2HeaderSize, ReadBe16(content, pos + 2));
    // data may be shorter than its stated length at the end of the file; pos never exceeds
    // content.size(), which the loop's subtraction relies on.
    pos = std::min(content.size(), pos + kOa2HeaderSize + data.size());
    if (type < kOa2DataRecord) break;
    if (type == kOa2DataRecord && inText) {
      text.append(data);
      collected = true;
      if (length && text.size() >= *length) break;
      continue;
    }
    // Data records are taken above while inText holds, so this is another record type, and a later
    // text block is not joined on.
    if (collected) break;  // the text's records have ended
    // Each name record decides afresh whether the data that follow belong to the text.
    if (type == kOa2NamedRecord && subType == kOa2NameSubType) inText = data.substr(0, kOa2TextName.size()) == kOa2TextName;
    if (type == kOa2NamedRecord && subType == kOa2LengthSubType) length = ReadBe32(data, 0);
  }
  if (length && text.size() > *length) text.resize(*length);
  return text;
}

std::string COasysConverter::UnitText(std::string_view text) {
  std::string out;
  return TextKeptOnAllocationFailure("Oasys", out, [&] {
    CLineWriter writer(out);
    CStopSteps stopSteps(16384);
    for (size_t i = 0; i < text.size();) {
      stopSteps.Step();
      const auto b1 = static_cast<unsigned char>(text[i]);
      const uint16_t unit = ReadBe16(text, i);
      // With one byte left there is no pair, hence the bounds check on the 0x0000 test.
      if (b1 == 0x1A || (i + 1 < text.size() && unit == 0x0000)) break;
      if (unit == 0x0D0A) {
        writer.NewLineUnlessStarted();
        i += 2;
      } else if (unit == 0xEFA0 || unit == 0xEFA1) {
        writer.NewLine();
        // Moves to the next CR, or to the end if there is none; a CR LF there finds the line
        // already broken and adds nothing.
        i = std::min(text.find('\r', i + 2), text.size());
      } else if (unit == 0xEFA3) {
        writer.NewLineUnlessStarted();
        i += 2;
      } else if (unit == 0xEFA2) {
        i += 2;
      } else if (unit == 0xEFAF || unit == 0xEFBF) {
        i += 5;
      } else if (unit == 0xEFC0) {
        i += 3;
      } else if (unit == 0xEFCC) {
        const int high = HexDigit(static_cast<char>(ReadByte(text, i + 2)));
        const int low = HexDigit(static_cast<char>(ReadByte(text, i + 3)));
        // Two hex digits give the number of bytes after the code's own four: "1A" skips 4 + 26 =
        // 30. If either digit is invalid, only the four are skipped.
        i += 4 + (high < 0 || low < 0 ? 0 : static_cast<size_t>(high * 16 + low));
      } else if (!platform::IsSjisLead(b1)) {
        if (b1 >= 0x20) writer.Text(text.substr(i, 1));
        i += 1;
      } else if (i + 1 == text.size()) {
        break;  // a lead byte without its second byte
      } else {
        // Codes up to 0xEC40 are copied as they are; the external ones begin at 0xEC41. Leads
        // above 0xEF, and pairs below 0x8140, become □.
        if (unit >= 0x8140 && unit <= 0xEC40) {
          writer.Text(text.substr(i, 2));
        } else if (b1 >= 0xEC && b1 <= 0xEF) {
          std::string gaiji;
          AppendGaiji(unit, kUnitGaijiFirst, gaiji);
          writer.Text(gaiji);
        } else {
          writer.Text(kUnknownCharacter);
        }
        i += 2;
      }
    }
  });
}

std::string COasysConverter::Convert(platform::File& file, std::string_view extension) {
  std::string content;
  if (!ReadFileBytes(file, content)) throw ConvertFailure("read failed");
  if (extension == "oas") return OasText(content);
  if (extension == "oa2") return UnitText(Oa2TextRecord(content));
  // Extensions other than oas and oa2 end up here, and a file without the compound signature gives
  // empty text.
  if (!CCompoundFile::HasSignature(content)) return {};
  const std::optional<std::string> stream = Oa3TextStream(content);
  return stream ? UnitText(*stream) : std::string();
}

}  // namespace voranaocx
