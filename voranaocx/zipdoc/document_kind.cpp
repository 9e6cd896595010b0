/*
 * Maps a file extension to a document kind, and an archive member's name to the role it plays for
 * that kind. ZipDocKindOf picks the kind; PartRoleOf then sorts member names, leaning on
 * PageNumberOf for the kinds whose text is spread over numbered parts, so a member counts as slide
 * or sheet text exactly when a page number can be read from its name. No state is kept between
 * calls. Member names are compared without regard to case, extensions exactly.
 */
#include "voranaocx/zipdoc/document_kind.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "voranaocx/markup/tag_scanner.h"
#include "voranaocx/zipdoc/xml_text.h"

namespace voranaocx {

namespace {
// Nine digits give at most 999999999, which fits uint32_t, so the sum in PageNumberOf cannot
// overflow; ten digits could pass 4294967295.
constexpr size_t kMaxPageDigits = 9;

// A slide's speaker notes belong to its page, as in the binary format.
std::span<const std::string_view> PagePartPrefixes(ZipDocKind kind) {
  // The returned span points into these arrays, so they must be static: a plain local array would
  // be gone by the time the caller reads it.
  static constexpr std::string_view kSlides[] = {"ppt/slides/slide", "ppt/notesSlides/notesSlide"};
  static constexpr std::string_view kSheets[] = {"xl/worksheets/sheet"};
  switch (kind) {
    case ZipDocKind::kPresentation: return kSlides;
    case ZipDocKind::kWorksheets: return kSheets;
    default: return {};
  }
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && NameEqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Besides the body, the text a reader sees on the page: headers, footers,
// footnotes and endnotes.
bool IsWordTextPart(std::string_view name) {
  if (NameEqualsNoCase(name, "word/document.xml") || NameEqualsNoCase(name, "word/footnotes.xml") ||
      NameEqualsNoCase(name, "word/endnotes.xml"))
    return true;
  // Headers and footers are numbered parts, so whatever stands between the prefix and ".xml" is
  // accepted: "word/header2.xml" matches, "word/_rels/header2.xml.rels" does not.
  return (StartsWithNoCase(name, "word/header") || StartsWithNoCase(name, "word/footer")) &&
         EndsWithNoCase(name, ".xml");
}
}  // namespace

std::optional<ZipDocKind> ZipDocKindOf(std::string_view extension) {
  const std::string_view office = extension.substr(0, 3);
  if (office == "doc") return ZipDocKind::kWord;
  if (office == "xls") return ZipDocKind::kWorkbook;
  if (office == "ppt") return ZipDocKind::kPresentation;
  if (extension == "odt" || extension == "sxw" || extension == "odg" || extension == "sxd")
    return ZipDocKind::kOpenText;
  if (extension == "ods" || extension == "sxc") return ZipDocKind::kOpenSpreadsheet;
  if (extension == "odp" || extension == "sxi") return ZipDocKind::kOpenPresentation;
  return std::nullopt;
}

bool IsOfficeOpenXml(ZipDocKind kind) {
  return kind == ZipDocKind::kWord || kind == ZipDocKind::kWorkbook || kind == ZipDocKind::kWorksheets ||
         kind == ZipDocKind::kPresentation;
}

std::optional<uint32_t> PageNumberOf(ZipDocKind kind, std::string_view memberName) {
  const auto prefixes = PagePartPrefixes(kind);
  const auto prefix = std::find_if(prefixes.begin(), prefixes.end(),
                                   [memberName](std::string_view p) { return StartsWithNoCase(memberName, p); });
  if (prefix == prefixes.end()) return std::nullopt;
  std::string_view rest = memberName.substr(prefix->size());
  const size_t digits = static_cast<size_t>(
      std::find_if_not(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) -
      rest.begin());
  // The digits must be followed by ".xml" and nothing more. "ppt/slides/slide12.xml" leaves
  // "12.xml" after the prefix: two digits, then the suffix, so 12. "slide12.xml.rels" fails on its
  // tail, and a name without digits fails at once.
  if (digits == 0 || digits > kMaxPageDigits || !NameEqualsNoCase(rest.substr(digits), ".xml")) return std::nullopt;
  uint32_t number = 0;
  for (char c : rest.substr(0, digits)) number = number * 10 + static_cast<uint32_t>(c - '0');
  return number;
}

PartRole PartRoleOf(ZipDocKind kind, std::string_view memberName) {
  switch (kind) {
    case ZipDocKind::kWord:
      return IsWordTextPart(memberName) ? PartRole::kText : PartRole::kNone;
    case ZipDocKind::kWorkbook:
      if (NameEqualsNoCase(memberName, "xl/sharedStrings.xml")) return PartRole::kSharedStrings;
      if (NameEqualsNoCase(memberName, "xl/styles.xml")) return PartRole::kStyles;
      if (NameEqualsNoCase(memberName, "xl/workbook.xml")) return PartRole::kWorkbook;
      return PartRole::kNone;
    case ZipDocKind::kWorksheets:
    case ZipDocKind::kPresentation:
      // This tests whether there is a number, not its value, so a part numbered 0 still counts as
      // text.
      return PageNumberOf(kind, memberName) ? PartRole::kText : PartRole::kNone;
    case ZipDocKind::kOpenText:
      if (NameEqualsNoCase(memberName, "styles.xml")) return PartRole::kPageStyles;
      [[fallthrough]];
    case ZipDocKind::kOpenSpreadsheet:
    case ZipDocKind::kOpenPresentation:
      return NameEqualsNoCase(memberName, "content.xml") ? PartRole::kText : PartRole::kNone;
  }
  return PartRole::kNone;
}

}  // namespace voranaocx
