// The program's own wildcard match of file names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether name matches one pattern element, which is in lower case; the
// name's ASCII letters match in either case, so no lower-cased copy of it is
// needed. '?' is any one byte; '*' runs to the element's next '.', and the name jumps to its
// first '.' when the element has another '.' after that one, else to its
// last '.'. So "*.txt" matches a.b.txt, "*.*" also names without a '.',
// "*" only names without a '.', and ab* matches abc but not abc.txt.
bool WildcardMatch(std::string_view element, std::string_view name);

// Whether the element matches everything: "*.*" or "*".
inline bool IsMatchAllElement(std::string_view element) { return element == "*.*" || element == "*"; }

// Several elements tested against many names, each name once: its extension
// is found once, the usual "*.ext" elements compare only that, "*.*" takes
// every name, and the others go through WildcardMatch.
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
    std::string text;  // the element; for kExtension the part after "*."
    bool matchAll;
  };
  static bool Matches(const Element& element, std::string_view name, std::string_view extension);

  std::vector<Element> elements_;
};
