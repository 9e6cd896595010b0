#include "kelpra/dive/wildcard.h"

bool WildcardMatch(std::string_view element, std::string_view name) {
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
    } else if (q >= name.size() || (c != '?' && c != name[q])) {
      return false;
    }
    ++p;
    if (q < name.size()) ++q;
  }
  return q == name.size();
}
