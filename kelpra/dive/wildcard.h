// The program's own wildcard match of file names.
#pragma once

#include <string_view>

// Whether name matches one pattern element, which is in lower case; the
// name's ASCII letters match in either case, so no lower-cased copy of it is
// needed. '?' is any one byte; '*' runs to the element's next '.', and the name jumps to its
// first '.' when the element has another '.' after that one, else to its
// last '.'. So "*.txt" matches a.b.txt, "*.*" also names without a '.',
// "*" only names without a '.', and ab* matches abc but not abc.txt.
bool WildcardMatch(std::string_view element, std::string_view name);

// Whether the element matches everything: "*.*" or "*".
inline bool IsMatchAllElement(std::string_view element) { return element == "*.*" || element == "*"; }
