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

// The part of name after its last '.'; a null view when it has no '.'.
std::string_view ExtensionOf(std::string_view name) {
  size_t start = name.size();
  while (start > 0 && name[start - 1] != '.') --start;
  return start > 0 ? name.substr(start) : std::string_view();
}

// Whether a name's extension (as ExtensionOf gives it) is extension.
bool ExtensionIs(std::string_view nameExtension, std::string_view extension) {
  return nameExtension.data() && EqualsFoldingAscii(nameExtension, extension);
}

}  // namespace

bool WildcardMatch(std::string_view element, std::string_view name) {
  if (IsExtensionElement(element)) return ExtensionIs(ExtensionOf(name), element.substr(2));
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

void CWildcardSet::Assign(const std::vector<std::string>& elements) {
  elements_.clear();
  for (const std::string& element : elements) {
    bool matchAll = IsMatchAllElement(element);
    if (element == "*.*")
      elements_.push_back({Kind::kEveryName, element, matchAll});
    else if (IsExtensionElement(element))
      elements_.push_back({Kind::kExtension, element.substr(2), matchAll});
    else
      elements_.push_back({Kind::kOther, element, matchAll});
  }
}

bool CWildcardSet::Matches(const Element& element, std::string_view name, std::string_view extension) {
  switch (element.kind) {
    case Kind::kEveryName: return true;
    case Kind::kExtension: return ExtensionIs(extension, element.text);
    default: return WildcardMatch(element.text, name);
  }
}

void CWildcardSet::Match(std::string_view name, std::vector<uint32_t>& matched) const {
  std::string_view extension = ExtensionOf(name);
  for (size_t i = 0; i < elements_.size(); ++i)
    if (Matches(elements_[i], name, extension)) matched.push_back(static_cast<uint32_t>(i));
}

int CWildcardSet::Find(std::string_view name) const {
  std::string_view extension = ExtensionOf(name);
  for (const Element& element : elements_)
    if (Matches(element, name, extension)) return element.matchAll ? 2 : 1;
  return 0;
}
