#include "kelpra/index/index_terms.h"

#include <unordered_set>

namespace kindex {
namespace {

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
  std::unordered_set<FoldedChar> singles;
  for (size_t i = 0; i < folded.size(); ++i) {
    singles.insert(folded[i]);
    if (i + 1 < folded.size()) document.add_posting(PairTerm(folded[i], folded[i + 1]), static_cast<Xapian::termpos>(i + 1));
  }
  for (FoldedChar c : singles) document.add_term(SingleTerm(c));
}

}  // namespace kindex
