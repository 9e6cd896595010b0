#include "voranaocx/formats/format_table.h"
#include "voranaocx/formats/html_converter.h"
#include "voranaocx/text/line_ends.h"
#include "voranaocx/text/mime_decoder.h"
#include "voranaocx/text/text_reader.h"

namespace voranaocx {

// A web archive is a MIME message: its HTML parts are converted each as a
// page of its own, while its header blocks, delimiters and other text parts
// are text already and must not be taken for markup.
std::string ConvertMarkup(const ConverterInput& input) {
  std::string bytes = ReadWholeOpenFile(input.file);
  std::vector<MimeText> parts;
  if (!CMimeDecoder::Decode(bytes, parts))
    return CHtmlConverter(input.ruby).Convert(CTextReader::Convert(std::move(bytes), {}));
  std::string text;
  for (MimeText& part : parts) {
    NormaliseLineEnds(part.text);
    text += part.markup ? CHtmlConverter(input.ruby).Convert(part.text) : part.text;
  }
  return text;
}

}  // namespace voranaocx
