/*
 * Turns a folded text into the terms the index is searched by. AddTextTerms gathers characters and
 * neighbouring pairs in sets, then adds each to the document. The term builders alone fix the
 * bytes, so a query has to build its terms through them to match.
 */
#include "kelpra/index/index_terms.h"

#include <cstdint>
#include <unordered_set>

namespace kindex {
namespace {

// Two bytes, high one first: a pair term is five bytes long.
void AppendCode(std::string& term, FoldedChar c) {
  term.push_back(static_cast<char>(c >> 8));
  term.push_back(static_cast<char>(c & 0xFF));
}

}  // namespace

std::string PairTerm(FoldedChar first, FoldedChar second) {
  std::string term = "B";
  AppendCode(term, first);
  AppendCode(term, second);
  return term;
}

std::string SingleTerm(FoldedChar c) {
  std::string term = "U";
  AppendCode(term, c);
  return term;
}

void AddTextTerms(Xapian::Document& document, const std::vector<FoldedChar>& folded) {
  // Each term goes in once: Xapian looks a document's term up by its name
  // at every addition.
  std::unordered_set<FoldedChar> singles;
  std::unordered_set<uint32_t> pairs;
  for (size_t i = 0; i < folded.size(); ++i) {
    singles.insert(folded[i]);
    // 0x0061 then 0x0062 gives the key 0x00610062.
    if (i + 1 < folded.size()) pairs.insert(uint32_t{folded[i]} << 16 | folded[i + 1]);
  }
  for (FoldedChar c : singles) document.add_term(SingleTerm(c));
  for (uint32_t pair : pairs)
    document.add_term(PairTerm(static_cast<FoldedChar>(pair >> 16), static_cast<FoldedChar>(pair & 0xFFFF)));
}

}  // namespace kindex
