/*
 * Loads the whole open file into memory and has the PDF reader convert it, passing on the ruby
 * option.
 */
#include "voranaocx/formats/format_table.h"
#include "voranaocx/pdf/pdf_reader.h"
#include "voranaocx/text/text_reader.h"

namespace voranaocx {

std::string ConvertPdf(const ConverterInput& input) {
  pdf::CPdfReader::Options options;
  options.ruby = input.ruby;
  return pdf::CPdfReader(options).Convert(ReadWholeOpenFile(input.file));
}

}  // namespace voranaocx
