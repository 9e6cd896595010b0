// The kinds of zip-based office documents, told by extension, and the parts
// (archive members) that hold each kind's text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace voranaocx {

enum class ZipDocKind {
  kWord,               // docx, docm
  kWorkbook,           // xlsx, xlsm: shared strings, styles and sheet names
  kWorksheets,         // the same files' second reading: the sheets
  kPresentation,       // pptx, pptm
  kOpenText,           // odt, sxw, odg, sxd
  kOpenSpreadsheet,    // ods, sxc
  kOpenPresentation,   // odp, sxi
};

// Kind of a lower-case extension: the Office ones by their first three
// letters, the OpenDocument and StarOffice ones whole.
std::optional<ZipDocKind> ZipDocKindOf(std::string_view extension);

bool IsOfficeOpenXml(ZipDocKind kind);

// Which text part of kind a member is, compared without regard to case.
// kPageStyles: an OpenDocument text's styles, whose master pages hold the
// page headers and footers.
enum class PartRole { kNone, kText, kSharedStrings, kStyles, kWorkbook, kPageStyles };
PartRole PartRoleOf(ZipDocKind kind, std::string_view memberName);

// The page number of a slide, its notes or a sheet part
// ("ppt/slides/slide12.xml" and "ppt/notesSlides/notesSlide12.xml" are 12);
// nothing for other members.
std::optional<uint32_t> PageNumberOf(ZipDocKind kind, std::string_view memberName);

}  // namespace voranaocx
