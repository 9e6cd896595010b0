/*
 * Turns a zipped office document into text by walking the archive's members, giving each a role by
 * its name and passing its XML to the reader for the document's kind. Convert chooses the Office
 * Open XML or the OpenDocument path, and both gather through ReadParts into document_. That shared
 * state also counts the XML read and text written, which bounds the work. Numbered pages are kept
 * apart and joined by PageText at the end; other text is returned as gathered.
 */
#include "voranaocx/zipdoc/zip_doc_converter.h"

#include <algorithm>
#include <string>

#include "platform/file.h"
#include "voranaocx/markup/tag_scanner.h"
#include "voranaocx/zipdoc/paragraph_text.h"
#include "voranaocx/zipdoc/protected_document.h"
#include "voranaocx/zipdoc/sheet_text.h"
#include "voranaocx/zipdoc/spreadsheet_text.h"
#include "voranaocx/zipdoc/xml_text.h"
#include "voranaocx/zipdoc/zip_archive.h"

namespace voranaocx {

const std::string_view kEncryptedFileText = "encrypted file.\n";

namespace {
// A file that cannot be opened does not count as empty, so Convert goes on to try it as an
// archive.
bool IsEmptyFile(const std::string& path) {
  platform::File file;
  return file.Open(path) && file.Size() == 0;
}

// An OpenDocument manifest lists encryption data for every encrypted part.
bool ManifestMarksEncryption(std::string_view manifest) {
  CTagScanner scanner(manifest);
  MarkupToken token;
  while (scanner.Next(token))
    if (token.kind != MarkupToken::Kind::kEndTag && token.kind != MarkupToken::Kind::kText &&
        token.NameStartsWith("manifest:encryption-data"))
      return true;
  return false;
}
}  // namespace

std::string CZipDocConverter::Convert(const std::string& path, std::string_view extension) {
  const auto kind = ZipDocKindOf(extension);
  // This also zeroes the byte counters; otherwise one document would use up the limits of the
  // next.
  document_ = Document();
  if (!kind || IsEmptyFile(path)) return {};
  CZipArchive archive(path);
  // A password-protected Office Open XML file is a compound file, not a zip, so protection is
  // looked for once the archive fails to open.
  if (!archive.IsOpen())
    return IsOfficeOpenXml(*kind) && IsProtectedOfficeDocument(path) ? std::string(kEncryptedFileText) : std::string();
  std::string text = IsOfficeOpenXml(*kind) ? ConvertOfficeOpenXml(archive, *kind) : ConvertOpenDocument(archive, *kind);
  // Limits are checked between members and PageText adds header lines, so the text can run past
  // the limit before this cut.
  if (text.size() > limits_.textBytes) text.resize(limits_.textBytes);
  return text;
}

std::string CZipDocConverter::ConvertOfficeOpenXml(CZipArchive& archive, ZipDocKind kind) {
  if (!ReadParts(archive, kind)) return std::string(kEncryptedFileText);
  // Sheets refer to shared strings and styles that may be stored after them, so a first pass fills
  // the tables and a second reads the sheets. The second result needs no check: the first pass has
  // already looked for "EncryptionInfo".
  if (kind == ZipDocKind::kWorkbook) {
    kind = ZipDocKind::kWorksheets;
    ReadParts(archive, kind);
  }
  return kind == ZipDocKind::kWord ? std::move(document_.text) : PageText(kind);
}

std::string CZipDocConverter::ConvertOpenDocument(CZipArchive& archive, ZipDocKind kind) {
  // The manifest may be stored anywhere, so it is looked for in a pass of its own before any
  // content is read. Its bytes count towards the XML budget too.
  for (bool more = archive.First(); more && WithinLimits(); more = archive.Next())
    if (NameEqualsNoCase(archive.Name(), "META-INF/manifest.xml") && ManifestMarksEncryption(ReadMember(archive)))
      return std::string(kEncryptedFileText);
  ReadParts(archive, kind);
  return std::move(document_.text);
}

bool CZipDocConverter::ReadParts(CZipArchive& archive, ZipDocKind kind) {
  for (bool more = archive.First(); more && WithinLimits(); more = archive.Next()) {
    const std::string_view name = archive.Name();
    // Text gathered before this member turns up is dropped, as the caller then returns only the
    // encrypted-file text.
    if (IsOfficeOpenXml(kind) && NameEqualsNoCase(name, "EncryptionInfo")) return false;
    const PartRole role = PartRoleOf(kind, name);
    // Members without a role are passed over unread and use none of the budget.
    if (role == PartRole::kNone) continue;
    ReadPart(kind, role, name, ReadMember(archive));
  }
  return true;
}

std::string CZipDocConverter::ReadMember(CZipArchive& archive) {
  // The subtraction cannot wrap: callers check WithinLimits first, and Read returns no more than
  // it is allowed. With the default limits and 900 MiB already read, the next part gets 124 MiB
  // instead of 256.
  std::string xml = archive.Read(std::min(limits_.partBytes, limits_.documentBytes - document_.xmlRead));
  document_.xmlRead += xml.size();
  return xml;
}

void CZipDocConverter::ReadPart(ZipDocKind kind, PartRole role, std::string_view memberName, std::string_view xml) {
  switch (role) {
    case PartRole::kSharedStrings: document_.workbook.ReadSharedStrings(xml); break;
    case PartRole::kStyles: document_.workbook.ReadStyles(xml); break;
    case PartRole::kWorkbook: document_.workbook.ReadWorkbook(xml); break;
    // For the kinds that ReadText narrows to the body, a slice without "office:body" passes
    // through whole.
    case PartRole::kPageStyles: ReadText(kind, OpenDocumentMasterStyles(xml), document_.text); break;
    case PartRole::kText: {
      const auto page = PageNumberOf(kind, memberName);
      // The map creates a page on first use and keeps pages in number order, so page 10 stored
      // before page 2 still comes out after it. Parts with the same number add to one page.
      ReadText(kind, xml, page ? document_.pages[*page] : document_.text);
      break;
    }
    case PartRole::kNone: break;
  }
}

void CZipDocConverter::ReadText(ZipDocKind kind, std::string_view xml, std::string& text) {
  const size_t before = text.size();
  switch (kind) {
    case ZipDocKind::kWord:
      AppendWordText(xml, text);
      break;
    case ZipDocKind::kPresentation:
      AppendParagraphText(xml, text);
      break;
    case ZipDocKind::kOpenText:
    case ZipDocKind::kOpenPresentation:
      AppendParagraphText(OpenDocumentBody(xml), text);
      break;
    case ZipDocKind::kOpenSpreadsheet:
      AppendSpreadsheetText(OpenDocumentBody(xml), text);
      break;
    case ZipDocKind::kWorksheets:
      // The last argument is this page's present size plus what is left for the whole document:
      // with a limit of 1000, 700 written and 50 already on the page, it is 350.
      AppendSheetText(xml, document_.workbook, text, before + (limits_.textBytes - document_.textWritten));
      break;
    case ZipDocKind::kWorkbook:
      break;
  }
  // Only the growth is added, since text may be one of many pages and may not have been empty.
  document_.textWritten += text.size() - before;
}

std::string CZipDocConverter::PageText(ZipDocKind kind) const {
  std::string text;
  for (const auto& [number, page] : document_.pages) {
    // A sheet the workbook does not name falls back to a numbered line such as "[Sheet3]"; a slide
    // has no name here and gets "[Page3]".
    const std::string_view header = kind == ZipDocKind::kWorksheets ? document_.workbook.SheetHeader(number) : "";
    if (!header.empty())
      text += header;
    else
      text += (kind == ZipDocKind::kWorksheets ? "[Sheet" : "[Page") + std::to_string(number) + "]\r\n";
    text += page;
    text += "\r\n";
    // Later pages would be cut off by Convert anyway.
    if (text.size() >= limits_.textBytes) break;
  }
  return text;
}

}  // namespace voranaocx
