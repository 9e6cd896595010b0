// The body of a requested dive: what the application's idle processing does
// while the dive-running flag is set. A keyword dive gets a new matcher,
// prepared with the request's search method and the metacharacters, which
// lives until the dive is over.
#pragma once

#include "kelpra/dive/dive_driver.h"
#include "kelpra/keywords/metachars.h"
#include "kelpra/keywords/search_method_list.h"

enum class CDiveOutcome {
  kSkipped,   // the matcher could not be prepared: nothing was searched
  kStopped,   // cancelled, or stopped by an error or a full list
  kFinished,  // the walk ran to its end
};

// Runs the dive that PrepareDive set up; the caller ends the dive.
CDiveOutcome RunPreparedDive(CDiveDriver& driver, const CDiveRequest& request, CSearchMethodList& methods,
                    const CMetaChars& metaChars, int readSize);
