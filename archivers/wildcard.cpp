/*
 * Walks wildcard and name together, byte by byte for plain letters and by whole UTF-8 characters
 * for '?' and '*'. The name must match to its end.
 */
#include "archivers/wildcard.h"

#include <cctype>

namespace archivers {

namespace {

size_t CharLength(std::string_view text, size_t at) {
  size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

bool MatchesWildcard(std::string_view wildcard, std::string_view name) {
  if (wildcard.empty() || wildcard == "*" || wildcard == "*.*") return true;
  // Greedy matching with one backtrack point: linear in practice, and
  // never worse than the product of the two lengths.
  size_t w = 0, n = 0;
  // The last '*' and where its run ends. "*ab" on "aab" fails at the second 'a', so the run grows
  // to one byte and "ab" then matches.
  size_t starW = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (w < wildcard.size() && wildcard[w] == '*') {
      starW = ++w;
      starN = n;
    } else if (w < wildcard.size() && wildcard[w] == '?') {
      ++w;
      n += CharLength(name, n);
    } else if (w < wildcard.size() && SameLetter(wildcard[w], name[n])) {
      ++w;
      ++n;
    } else if (starW != std::string_view::npos) {
      w = starW;
      starN += CharLength(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (w < wildcard.size() && wildcard[w] == '*') ++w;
  // Anything left but '*' still needs a character: "a?" does not match "a".
  return w == wildcard.size();
}

}  // namespace archivers
