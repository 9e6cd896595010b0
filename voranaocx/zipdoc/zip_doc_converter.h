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
  // The current member, within what is left of the document's XML budget.
  std::string ReadMember(CZipArchive& archive);
  void ReadPart(ZipDocKind kind, PartRole role, std::string_view memberName, std::string_view xml);
  void ReadText(ZipDocKind kind, std::string_view xml, std::string& text);
  bool WithinLimits() const {
    return document_.xmlRead < limits_.documentBytes && document_.textWritten < limits_.textBytes;
  }
  std::string PageText(ZipDocKind kind) const;

  // What one conversion gathers; each Convert starts afresh.
  struct Document {
    std::string text;
    CWorkbookTables workbook;
    std::map<uint32_t, std::string> pages;  // by slide or sheet number
    size_t xmlRead = 0;
    size_t textWritten = 0;
  };

  ZipDocLimits limits_;
  Document document_;
};

extern const std::string_view kEncryptedFileText;

}  // namespace voranaocx
