#include "kelpra/dive/wildcard.h"

#include "kelpra/common/ascii_case.h"
#include "kelpra/dive/file_spec.h"

namespace {

// The usual element "*.ext", ext without '*' and '?': a name matches it when
// it ends in ".ext", which the set compares without walking the element.
bool IsExtensionElement(std::string_view element) {
  if (element.size() < 3 || element[0] != '*' || element[1] != '.') return false;
  return element.find_first_of("*?", 2) == std::string_view::npos;
}

// Whether name ends in '.' + extension (extension in lower case).
bool EndsWithExtension(std::string_view name, std::string_view extension) {
  if (name.size() <= extension.size()) return false;
  size_t dot = name.size() - extension.size() - 1;
  return name[dot] == '.' && EqualsFoldingAscii(name.substr(dot + 1), extension);
}

// The length of the character that begins at name[q]: a UTF-8 sequence whose
// continuation bytes are there, else one byte.
size_t CharLength(std::string_view name, size_t q) {
  auto lead = static_cast<unsigned char>(name[q]);
  size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
  if (length == 1 || q + length > name.size()) return 1;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(name[q + i]) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

// The usual glob walk: on a mismatch the last '*' takes one more character
// of the name, so no recursion and at most element × name steps.
bool WildcardMatch(std::string_view element, std::string_view name) {
  if (element == "*.*") return true;
  constexpr size_t npos = std::string_view::npos;
  size_t p = 0;
  size_t q = 0;
  size_t starP = npos;  // the element just after the last '*' met
  size_t starQ = 0;     // where the name stood when that '*' took nothing
  while (q < name.size()) {
    if (p < element.size() && element[p] == '*') {
      starP = ++p;
      starQ = q;
    } else if (p < element.size() && element[p] == '?') {
      ++p;
      q += CharLength(name, q);
    } else if (p < element.size() && LowerAscii(element[p]) == LowerAscii(name[q])) {
      ++p;
      ++q;
    } else if (starP != npos) {
      p = starP;
      q = starQ += CharLength(name, starQ);
    } else {
      return false;
    }
  }
  while (p < element.size() && element[p] == '*') ++p;
  return p == element.size();
}

void CWildcardSet::Assign(const std::vector<std::string>& elements) {
  elements_.clear();
  for (const std::string& element : elements) {
    std::string lower = LowerName(element);
    bool matchAll = IsMatchAllElement(lower);
    if (matchAll)
      elements_.push_back({Kind::kEveryName, lower, true});
    else if (IsExtensionElement(lower))
      elements_.push_back({Kind::kExtension, lower.substr(2), false});
    else
      elements_.push_back({Kind::kOther, lower, false});
  }
}

bool CWildcardSet::Matches(const Element& element, std::string_view name) {
  switch (element.kind) {
    case Kind::kEveryName: return true;
    case Kind::kExtension: return EndsWithExtension(name, element.text);
    default: return WildcardMatch(element.text, name);
  }
}

void CWildcardSet::Match(std::string_view name, std::vector<uint32_t>& matched) const {
  for (size_t i = 0; i < elements_.size(); ++i)
    if (Matches(elements_[i], name)) matched.push_back(static_cast<uint32_t>(i));
}

int CWildcardSet::Find(std::string_view name) const {
  for (const Element& element : elements_)
    if (Matches(element, name)) return element.matchAll ? 2 : 1;
  return 0;
}
