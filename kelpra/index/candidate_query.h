// Turns the dive's keyword into the index query whose matches are every
// text the dive can find it in: a keyword's fixed runs become all of their
// character pairs, AND and OR stay, and what prunes nothing (NOT,
// exclusive OR's exclusion, optional and excluded parts, wildcards, methods
// that compare bytes or skip other characters) becomes "every text".
#pragma once

#include <xapian.h>

#include "kelpra/keywords/grep_engine.h"

namespace kindex {

struct CCandidateQuery {
  bool everything = true;  // nothing can be pruned
  Xapian::Query query;     // when not everything
};

CCandidateQuery CandidateQuery(const CGrepRequest& request);

}  // namespace kindex
