#include "voranaocx/formats/format_table.h"
#include "voranaocx/zipdoc/zip_doc_converter.h"

namespace voranaocx {

// The archive is opened by name: minizip reads it itself.
std::string ConvertZipDocument(const ConverterInput& input) {
  return CZipDocConverter().Convert(input.path, input.extension);
}

}  // namespace voranaocx
