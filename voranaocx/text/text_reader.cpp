#include "voranaocx/text/text_reader.h"

#include "voranaocx/engine/converter.h"
#include "voranaocx/text/code_detect.h"
#include "voranaocx/text/line_ends.h"
#include "voranaocx/text/mime_decoder.h"

namespace voranaocx {

namespace {
// The text in Shift_JIS, from its detected code unless one is forced.
std::string CodeConverted(std::string bytes, TextCode forced) {
  TextCode code = forced == TextCode::kDetect ? DetectCode(bytes) : forced;
  if (code == TextCode::kSjis) return bytes;
  std::string text;
  ToSjis(bytes, code, text);
  return text;
}
}  // namespace

std::string ReadWholeOpenFile(platform::File& file) {
  int64_t size = file.Size();
  if (size < 0 || !file.Seek(0)) throw ConvertFailure("cannot read the file");
  std::string bytes(static_cast<size_t>(size), '\0');
  int64_t got = file.Read(bytes.data(), size);
  if (got < 0) throw ConvertFailure("cannot read the file");
  bytes.resize(static_cast<size_t>(got));
  return bytes;
}

std::string CTextReader::Read(platform::File& file, const Options& options) {
  return Convert(ReadWholeOpenFile(file), options);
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
