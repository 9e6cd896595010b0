// Office Open XML and OpenDocument files to Shift_JIS text: the parts that
// hold a document's text are read from its zip archive and written by the
// rules of its kind; slides and sheets come page by page under a header line.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "voranaocx/zipdoc/document_kind.h"
#include "voranaocx/zipdoc/workbook_tables.h"

namespace voranaocx {

class CZipArchive;

struct ZipDocLimits {
  // XML read from one part; the rest of a larger part (a zip bomb) is dropped.
  size_t partBytes = size_t{256} << 20;
  // XML read from all parts of one document (a bomb of many parts).
  size_t documentBytes = size_t{1} << 30;
  // Text of one document; reading stops there.
  size_t textBytes = size_t{256} << 20;
};

class CZipDocConverter {
 public:
  explicit CZipDocConverter(ZipDocLimits limits = {}) : limits_(limits) {}

  // The text of the document at path, of the kind its lower-case extension
  // names; "encrypted file.\n" for a protected one; empty when it gives none.
  std::string Convert(const std::string& path, std::string_view extension);

 private:
  std::string ConvertOfficeOpenXml(CZipArchive& archive, ZipDocKind kind);
  std::string ConvertOpenDocument(CZipArchive& archive, ZipDocKind kind);
  // Reads every text part of kind into out_ or pages_; false when the
  // archive holds an "EncryptionInfo" member.
  bool ReadParts(CZipArchive& archive, ZipDocKind kind);
  void ReadPart(ZipDocKind kind, PartRole role, std::string_view memberName, std::string_view xml);
  void ReadText(ZipDocKind kind, std::string_view xml, std::string& text);
  bool WithinLimits() const { return xmlRead_ < limits_.documentBytes && textWritten_ < limits_.textBytes; }
  std::string PageText(ZipDocKind kind) const;

  ZipDocLimits limits_;
  std::string out_;
  CWorkbookTables workbook_;
  std::map<uint32_t, std::string> pages_;  // by slide or sheet number
  size_t xmlRead_ = 0;
  size_t textWritten_ = 0;
};

extern const std::string_view kEncryptedFileText;

}  // namespace voranaocx
