// The body of a requested dive: what the application's idle processing does
// while the dive-running flag is set. A keyword dive gets a new matcher,
// prepared with the request's search method and the metacharacters, which
// lives until the dive is over.
#pragma once

#include <optional>
#include <string>

#include "kelpra/dive/dive_driver.h"
#include "kelpra/keywords/grep_engine.h"
#include "kelpra/keywords/meta_string_array.h"
#include "kelpra/keywords/metachars.h"
#include "kelpra/keywords/search_method_list.h"

enum class CDiveOutcome {
  kSkipped,   // the matcher could not be prepared: nothing was searched
  kStopped,   // cancelled, or stopped by an error or a full list
  kFinished,  // the walk ran to its end
};

// The words the matcher works with: the symbols in force and the user's
// registered keywords.
struct CKeywordLanguage {
  const CMetaChars& metaChars;
  const CMetaStringArray& registered;
};

// The search dialog's test of an expression before a dive: 0, or the
// message that refuses it (613, 614, 615, 656). A plain keyword passes.
// With why, a syntax error (613) also says what was expected and where.
int CheckExpression(const CDiveRequest& request, const CKeywordLanguage& language, std::string* why = nullptr);

// What the matcher is asked for a keyword request: the expression with the
// registered keywords expanded, the method selected; none when a reference
// cannot be expanded.
std::optional<CGrepRequest> MatcherRequest(const CDiveRequest& request, CSearchMethodList& methods,
                                           const CKeywordLanguage& language);

// Runs the dive that PrepareDive set up; the caller ends the dive.
CDiveOutcome RunPreparedDive(CDiveDriver& driver, const CDiveRequest& request, CSearchMethodList& methods,
                             const CKeywordLanguage& language, int readSize);
