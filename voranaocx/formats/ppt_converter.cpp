/*
 * Pulls the text out of a compound file in two stages. Convert checks the signature and returns a
 * ready-made text stream if there is one, otherwise it hands the document stream to TextAtoms.
 * That walks the records by their 8-byte headers, converts the two kinds of text atom and steps
 * over other records, keeping the output no longer than the stream.
 */
#include "voranaocx/formats/ppt_converter.h"

#include <array>

#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/latin_fold.h"
#include "voranaocx/storage/compound_file.h"
#include "voranaocx/storage/little_endian.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

namespace {

constexpr size_t kRecordHeaderSize = 8;
constexpr uint16_t kContainerVersion = 0xF;
constexpr uint16_t kTextCharsAtom = 4000;
constexpr uint16_t kTextBytesAtom = 4008;

// The UTF-16 characters of an atom as Shift_JIS, at most limit bytes.
void AppendTextChars(std::string_view atom, size_t limit, std::string& out) {
  std::string text;
  Utf16LeToSjis(atom, text);
  out.append(text, 0, limit);
}

}  // namespace

std::string CPptConverter::Convert(platform::File& file) {
  std::array<char, 8> head{};
  if (!file.Seek(0)) return {};
  const int64_t got = file.Read(head.data(), head.size());
  // A failed or short read ends here, before got is cast to an unsigned size.
  if (got < 4 || !CCompoundFile::HasSignature(std::string_view(head.data(), static_cast<size_t>(got)))) return {};
  CCompoundFile compound;
  if (!compound.Open(file)) return {};
  if (auto content = compound.ReadStream("Text_Content")) return std::move(*content);
  auto document = compound.ReadStream("PowerPoint Document");
  return document ? TextAtoms(*document) : std::string();
}

std::string CPptConverter::TextAtoms(std::string_view stream) {
  std::string out;
  out.reserve(stream.size());
  size_t pos = 0;
  CStopSteps stopSteps(4096);
  // pos never passes the end of the stream, so the unsigned subtraction cannot wrap.
  while (stream.size() - pos >= kRecordHeaderSize && out.size() < stream.size()) {
    stopSteps.Step();
    const uint16_t version = ReadLe16(stream, pos) & 0xF;
    const uint16_t type = ReadLe16(stream, pos + 2);
    const uint32_t length = ReadLe32(stream, pos + 4);
    pos += kRecordHeaderSize;
    // Only the header is stepped over, so nested records come up in this same loop without
    // recursion.
    if (version == kContainerVersion) continue;  // its records follow
    if (length > stream.size() - pos) break;
    const std::string_view atom = stream.substr(pos, length);
    const size_t room = stream.size() - out.size();
    if (type == kTextCharsAtom) {
      AppendTextChars(atom, std::min<size_t>(room, length), out);
      if (out.size() < stream.size()) out += '\r';
    } else if (type == kTextBytesAtom) {
      AppendLatinFolded(atom.substr(0, room), kPresentationLatinFold, out);
      if (out.size() < stream.size()) out += '\n';
    }
    pos += length;
  }
  // room limits the bytes fed to the folding, not the bytes it writes, so the total is capped once
  // more.
  out.resize(std::min(out.size(), stream.size()));
  return out;
}

}  // namespace voranaocx
