// The terms by which the index finds a text: every pair of neighbouring
// folded characters with its position (keywords become phrases of them) and
// every single character (for one-character keywords).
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
