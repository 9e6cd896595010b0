#include "voranaocx/formats/format_table.h"
#include "voranaocx/formats/html_converter.h"
#include "voranaocx/text/text_reader.h"

namespace voranaocx {

// Web archives are MIME messages, so the reader decodes MIME first.
std::string ConvertMarkup(const ConverterInput& input) {
  CTextReader::Options options;
  options.decodeMime = true;
  return CHtmlConverter(input.ruby).Convert(CTextReader::Read(input.file, options));
}

}  // namespace voranaocx
