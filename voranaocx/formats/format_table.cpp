#include "voranaocx/formats/format_table.h"

namespace voranaocx {

const ConverterTable& DefaultConverters() {
  static const ConverterTable table = [] {
    ConverterTable t;
    t.Set(FormatKind::kText, ConvertPlainText);
    t.Set(FormatKind::kMarkup, ConvertMarkup);
    t.Set(FormatKind::kWord, ConvertWord);
    t.Set(FormatKind::kExcel, ConvertExcel);
    t.Set(FormatKind::kLotus, ConvertLotus);
    t.Set(FormatKind::kIchitaro, ConvertIchitaro);
    t.Set(FormatKind::kOasys, ConvertOasys);
    t.Set(FormatKind::kMatsu, ConvertMatsu);
    t.Set(FormatKind::kPowerPoint, ConvertPowerPoint);
    t.Set(FormatKind::kPdf, ConvertPdf);
    t.Set(FormatKind::kZipDocument, ConvertZipDocument);
    return t;
  }();
  return table;
}

}  // namespace voranaocx
