#include "voranaocx/text/text_reader.h"

#include "voranaocx/engine/converter.h"
#include "voranaocx/text/code_detect.h"
#include "voranaocx/text/line_ends.h"
#include "voranaocx/text/mime_decoder.h"

namespace voranaocx {

namespace {
std::string ToSjis(std::string text, TextCode code) {
  std::string out;
  switch (code) {
    case TextCode::kJis: JisToSjis(text, out); break;
    case TextCode::kEucJp: EucJpToSjis(text, out); break;
    case TextCode::kUtf8: Utf8ToSjis(text, out); break;
    case TextCode::kUtf16: Utf16BytesToSjis(text, out); break;
    case TextCode::kSjis:
    case TextCode::kDetect: return text;
  }
  return out;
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
  if (std::string mime; options.decodeMime && CMimeDecoder::Decode(bytes, mime)) bytes.swap(mime);
  TextCode code = options.forcedCode == TextCode::kDetect ? DetectCode(bytes) : options.forcedCode;
  std::string text = ToSjis(std::move(bytes), code);
  if (options.normaliseLineEnds) NormaliseLineEnds(text);
  return text;
}

}  // namespace voranaocx
