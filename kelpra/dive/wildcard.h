// The program's own wildcard match of file names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether name matches one pattern element, as a shell matches file names:
// '*' any run of characters, dots included, '?' any one character, and
// ASCII letters in either case on both sides. "*.*" and "*" match every
// name, so type lists written for names with one extension keep their
// meaning; "*.txt" matches a.b.txt, ab* matches abc.txt.
bool WildcardMatch(std::string_view element, std::string_view name);

// Whether the element matches everything: "*.*" or "*".
inline bool IsMatchAllElement(std::string_view element) { return element == "*.*" || element == "*"; }

// Several elements tested against many names: the usual "*.ext" elements
// compare only the name's end, "*.*" and "*" take every name, and the others
// go through WildcardMatch.
class CWildcardSet {
 public:
  void Assign(const std::vector<std::string>& elements);
  // Appends to matched the index of each element that matches name, in
  // their order.
  void Match(std::string_view name, std::vector<uint32_t>& matched) const;
  // As a type list's FindBareName: 0 no element matches name, 1 the first
  // that does is a specific one, 2 it is "*.*" or "*".
  int Find(std::string_view name) const;

 private:
  enum class Kind { kEveryName, kExtension, kOther };
  struct Element {
    Kind kind;
    std::string text;  // the element in lower case; for kExtension the part after "*."
    bool matchAll;
  };
  static bool Matches(const Element& element, std::string_view name);

  std::vector<Element> elements_;
};
