// Office Open XML and OpenDocument files. The first byte picks what the rest
// is: a document of one of six kinds (an archive read through minizip), or
// the XML of a part given straight to every part reader, so that mutations
// reach the readers without passing the archive's checks.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/input_file.h"
#include "voranaocx/zipdoc/paragraph_text.h"
#include "voranaocx/zipdoc/sheet_text.h"
#include "voranaocx/zipdoc/spreadsheet_text.h"
#include "voranaocx/zipdoc/workbook_tables.h"
#include "voranaocx/zipdoc/zip_doc_converter.h"

namespace {
constexpr size_t kTextLimit = 1 << 20;

void ReadAsEveryPart(std::string_view xml) {
  voranaocx::CWorkbookTables workbook;
  workbook.ReadSharedStrings(xml);
  workbook.ReadStyles(xml);
  workbook.ReadWorkbook(xml);
  std::string text;
  voranaocx::AppendSheetText(xml, workbook, text, kTextLimit);
  voranaocx::AppendWordText(xml, text);
  voranaocx::AppendParagraphText(xml, text);
  voranaocx::AppendSpreadsheetText(xml, text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kExtensions[] = {"docx", "xlsx", "pptx", "odt", "ods", "odp"};
  constexpr size_t kKinds = sizeof(kExtensions) / sizeof(kExtensions[0]);
  if (size < 1) return 0;
  const size_t mode = data[0] % (kKinds + 1);
  if (mode == kKinds) {
    ReadAsEveryPart(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
  }
  fuzz::InputFile input(data + 1, size - 1);
  if (!input.ok()) return 0;
  // Small limits keep each run short; the limits themselves are what is tested.
  voranaocx::ZipDocLimits limits;
  limits.partBytes = 4 << 20;
  limits.documentBytes = 8 << 20;
  limits.textBytes = kTextLimit;
  voranaocx::CZipDocConverter(limits).Convert(input.path(), kExtensions[mode]);
  return 0;
}
