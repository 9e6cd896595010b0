// The converters built so far, one per format kind; each lives in its own
// file of this folder. A kind missing here gives the empty text.
#pragma once

#include <string>

#include "voranaocx/engine/converter.h"
#include "voranaocx/engine/converter_table.h"

namespace voranaocx {

const ConverterTable& DefaultConverters();

// Files of no known kind: the text reader without MIME decoding.
std::string ConvertPlainText(const ConverterInput& input);
// HTML, XML, SGML and web archives.
std::string ConvertMarkup(const ConverterInput& input);
// Word documents, Write files and RTF, told apart by their content.
std::string ConvertWord(const ConverterInput& input);
// Excel binary workbooks.
std::string ConvertExcel(const ConverterInput& input);
// Lotus 1-2-3 worksheets.
std::string ConvertLotus(const ConverterInput& input);
// Japanese word processor documents: Ichitaro, Oasys, Matsu.
std::string ConvertIchitaro(const ConverterInput& input);
std::string ConvertOasys(const ConverterInput& input);
std::string ConvertMatsu(const ConverterInput& input);
// PowerPoint binary presentations.
std::string ConvertPowerPoint(const ConverterInput& input);
// PDF documents.
std::string ConvertPdf(const ConverterInput& input);
// Office Open XML and OpenDocument files.
std::string ConvertZipDocument(const ConverterInput& input);

}  // namespace voranaocx
