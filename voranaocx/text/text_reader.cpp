#include "voranaocx/text/text_reader.h"

#include "platform/large_buffer.h"
#include "voranaocx/engine/converter.h"
#include "voranaocx/text/code_detect.h"
#include "voranaocx/text/line_ends.h"
#include "voranaocx/text/mime_decoder.h"

namespace voranaocx {

namespace {
// Room for the line ends a normalisation adds, so that it widens the text in
// place: one per eight bytes is more than texts of usual line lengths need; a
// text of shorter lines is widened into a new buffer instead.
size_t LineEndRoom(size_t size) { return size / 8; }

// The text in Shift_JIS, from its detected code unless one is forced. No code
// makes Shift_JIS longer than its source, so one buffer of the source's size
// holds the text.
std::string CodeConverted(std::string bytes, TextCode forced) {
  TextCode code = forced == TextCode::kDetect ? DetectCode(bytes) : forced;
  if (code == TextCode::kSjis) return bytes;
  std::string text;
  platform::ReserveLarge(text, bytes.size() + LineEndRoom(bytes.size()));
  ToSjis(bytes, code, text);
  return text;
}

std::string ReadWhole(platform::File& file, size_t room) {
  int64_t size = file.Size();
  if (size < 0 || !file.Seek(0)) throw ConvertFailure("cannot read the file");
  std::string bytes;
  platform::ReserveLarge(bytes, static_cast<size_t>(size) + room);
  bytes.resize(static_cast<size_t>(size));
  int64_t got = file.Read(bytes.data(), size);
  if (got < 0) throw ConvertFailure("cannot read the file");
  bytes.resize(static_cast<size_t>(got));
  return bytes;
}
}  // namespace

std::string ReadWholeOpenFile(platform::File& file) { return ReadWhole(file, 0); }

// Text in the 8-bit codes holds no NUL byte; UTF-16 is told by its mark.
bool CTextReader::IsBinary(std::string_view bytes) {
  constexpr size_t kLookedAt = 64 * 1024;
  std::string_view head = bytes.substr(0, kLookedAt);
  return head.find('\0') != std::string_view::npos && DetectCode(head) != TextCode::kUtf16;
}

std::string CTextReader::Read(platform::File& file, const Options& options) {
  // A Shift_JIS text stays in the buffer it was read into.
  int64_t size = file.Size();
  std::string bytes = ReadWhole(file, size > 0 ? LineEndRoom(static_cast<size_t>(size)) : 0);
  if (options.refuseBinary && IsBinary(bytes)) return {};
  return Convert(std::move(bytes), options);
}

std::string CTextReader::Convert(std::string bytes, const Options& options) {
  // A saved mail opens with its header block; it is decoded even where MIME
  // decoding is off, or its encoded subject and encoded bodies stay unread.
  // The decoder delivers Shift_JIS.
  const bool mime = options.decodeMime || CMimeDecoder::IsMail(bytes);
  std::string text;
  if (!(mime && CMimeDecoder::Decode(bytes, text))) text = CodeConverted(std::move(bytes), options.forcedCode);
  if (options.normaliseLineEnds) NormaliseLineEnds(text);
  return text;
}

}  // namespace voranaocx
