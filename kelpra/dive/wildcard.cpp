#include "kelpra/dive/wildcard.h"

#include "kelpra/common/ascii_case.h"

namespace {

// The usual element "*.ext", ext without '*', '?' and '.': a name matches it
// when the part after its last '.' is ext, as the general walk also finds,
// but without searching the element for every name.
bool IsExtensionElement(std::string_view element) {
  if (element.size() < 3 || element[0] != '*' || element[1] != '.') return false;
  for (size_t i = 2; i < element.size(); ++i)
    if (element[i] == '*' || element[i] == '?' || element[i] == '.') return false;
  return true;
}

bool ExtensionIs(std::string_view extension, std::string_view name) {
  size_t start = name.size();  // just after the last '.', 0 when there is none
  while (start > 0 && name[start - 1] != '.') --start;
  return start > 0 && EqualsFoldingAscii(name.substr(start), extension);
}

}  // namespace

bool WildcardMatch(std::string_view element, std::string_view name) {
  if (IsExtensionElement(element)) return ExtensionIs(element.substr(2), name);
  constexpr size_t npos = std::string_view::npos;
  size_t p = 0;
  size_t q = 0;
  while (p < element.size()) {
    char c = element[p];
    if (c == '*') {
      size_t dot = element.find('.', p);
      bool moreDots = dot != npos && element.find('.', dot + 1) != npos;
      size_t target = q >= name.size() ? npos : moreDots ? name.find('.', q) : name.rfind('.');
      q = target == npos || target < q ? name.size() : target;
      if (dot == npos) {
        // A '*' that ends the element: the name must have had no further '.'.
        if (q < name.size()) ++q;
        return q >= name.size();
      }
      p = dot;
    } else if (q >= name.size() || (c != '?' && c != LowerAscii(name[q]))) {
      return false;
    }
    ++p;
    if (q < name.size()) ++q;
  }
  return q == name.size();
}
