#include "voranaocx/formats/format_table.h"
#include "voranaocx/text/text_reader.h"

namespace voranaocx {

// A file of no document kind that is binary (a program, say) has no text.
std::string ConvertPlainText(const ConverterInput& input) {
  CTextReader::Options options;
  options.refuseBinary = true;
  return CTextReader::Read(input.file, options);
}

}  // namespace voranaocx
