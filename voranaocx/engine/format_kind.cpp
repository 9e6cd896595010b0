/*
 * Maps a path to the kind of converter it needs, by extension alone; the file is not opened.
 * ExtensionOf yields the lower-case form that ClassifyExtension compares exactly, so the two
 * belong together in that order. The never-convert list lowers both its tokens and the extension
 * asked about, and so takes either case.
 */
#include "voranaocx/engine/format_kind.h"

#include <algorithm>
#include <cctype>

namespace voranaocx {

namespace {
constexpr std::string_view kNeverConvert =
    "exe com sys vxd ocx vbx lib drv dic ttf dll obj mdb arj lzh zip cab tar tgz gif jpg mpg bmp tif";

struct KindExtensions {
  FormatKind kind;
  std::initializer_list<std::string_view> extensions;
};

const KindExtensions kKinds[] = {
    {FormatKind::kPdf, {"pdf"}},
    {FormatKind::kWord, {"doc", "wbk", "dot", "rtf", "wri"}},
    {FormatKind::kExcel, {"xls", "xlk", "xlt"}},
    {FormatKind::kPowerPoint, {"ppt"}},
    {FormatKind::kLotus, {"wj2", "wj3", "wk1", "wk3", "wk4", "123", "12m"}},
    {FormatKind::kIchitaro, {"jtd", "jtt", "jfw", "jvw", "jbw", "juw", "jaw", "jtw"}},
    {FormatKind::kMatsu, {"bun"}},
    {FormatKind::kOasys, {"oas", "oa2", "oa3"}},
    {FormatKind::kMarkup, {"html", "htm", "shtml", "mht", "xml", "sgml", "wbn"}},
    {FormatKind::kZipDocument,
     {"docx", "docm", "xlsx", "xlsm", "pptx", "pptm", "sxw", "sxc", "sxi", "sxd", "odt", "ods", "odp", "odg"}},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values other than EOF, which bytes above 0x7F would be where
  // char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

std::string ExtensionOf(std::string_view path) {
  size_t nameStart = path.rfind('/');
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  size_t dot = path.rfind('.');
  // A dot in a folder name does not count: in "/a.b/c" the dot is at 2 and the name starts at 5,
  // so the result is empty.
  if (dot == std::string_view::npos || dot < nameStart) return {};
  return Lower(path.substr(dot + 1));
}

FormatKind ClassifyExtension(std::string_view extension) {
  for (const KindExtensions& entry : kKinds)
    if (std::find(entry.extensions.begin(), entry.extensions.end(), extension) != entry.extensions.end())
      return entry.kind;
  return FormatKind::kText;
}

CNeverConvertList::CNeverConvertList() : CNeverConvertList(kNeverConvert) {}

CNeverConvertList::CNeverConvertList(std::string_view list) {
  constexpr std::string_view kSeparators = ";,/ \t";
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find_first_of(kSeparators, at);
    if (end == std::string_view::npos) end = list.size();
    // Neighbouring separators give end == at and no token: "a, b" yields "a" and "b". So an empty
    // extension is never in the list.
    if (end > at) extensions_.push_back(Lower(list.substr(at, end - at)));
    at = end + 1;
  }
}

bool CNeverConvertList::Contains(std::string_view extension) const {
  std::string lower = Lower(extension);
  return std::find(extensions_.begin(), extensions_.end(), lower) != extensions_.end();
}

}  // namespace voranaocx
