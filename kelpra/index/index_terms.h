// The terms by which the index finds a text: every pair of neighbouring
// folded characters and every single character (for one-character
// keywords), each once. No positions: they made the index five times the
// size and its building half as fast again, and whether a keyword's pairs
// stand together is what the dive's matcher sees in the stored text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <xapian.h>

#include "kelpra/index/index_fold.h"

namespace kindex {

std::string PairTerm(FoldedChar first, FoldedChar second);
std::string SingleTerm(FoldedChar c);

// Adds the terms of the text's folded characters to the document.
void AddTextTerms(Xapian::Document& document, const std::vector<FoldedChar>& folded);

}  // namespace kindex
