/*
 * Converts UTF-8 runs of XML to Shift_JIS, and picks out sections, tag names and attributes by
 * string search and comparison alone. The functions keep no state between calls. The views they
 * return point into the caller's XML or token, so that must outlive them.
 */
#include "voranaocx/zipdoc/xml_text.h"

#include <algorithm>

#include "voranaocx/markup/text_run.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx {

namespace {
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
}  // namespace

bool AppendXmlText(std::string_view utf8Run, std::string& out) {
  const size_t before = out.size();
  // Pure ASCII goes through unconverted, without the temporary string.
  if (IsAscii(utf8Run)) {
    AppendTextRun(utf8Run, out, false);
  } else {
    std::string sjis;
    Utf8ToSjis(utf8Run, sjis);
    AppendTextRun(sjis, out, false);
  }
  // out may already hold earlier text, so growth is the test, not emptiness.
  return out.size() > before;
}

void AppendSheetHeader(std::string_view xmlName, std::string& out) {
  out += '[';
  AppendXmlText(xmlName, out);
  out += "]\r\n";
}

std::string_view OpenDocumentBody(std::string_view contentXml) {
  const size_t body = contentXml.find("<office:body");
  return body == std::string_view::npos ? contentXml : contentXml.substr(body);
}

std::string_view OpenDocumentMasterStyles(std::string_view stylesXml) {
  const size_t start = stylesXml.find("<office:master-styles");
  if (start == std::string_view::npos) return {};
  // The slice stops before the end tag; without one it runs to the end of the part.
  const size_t end = stylesXml.find("</office:master-styles>", start);
  return stylesXml.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Equal sizes turn the prefix test into a whole-name one: "p" does not match "pPr".
bool NameEqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

bool LocalNameIs(const MarkupToken& tag, std::string_view localName) {
  std::string_view name = tag.name;
  // "w:t" is compared as "t", a name without a colon as it stands.
  const size_t colon = name.rfind(':');
  if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
  return NameEqualsNoCase(name, localName);
}

std::string_view AttributeOf(const MarkupToken& tag, std::string_view name) {
  for (size_t i = 0; i < tag.attributeCount; ++i)
    if (NameEqualsNoCase(tag.attributes[i].name, name)) return tag.attributes[i].value;
  return {};
}

}  // namespace voranaocx
