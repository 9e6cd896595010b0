// The body of a requested dive: what the application's idle processing does
// while the dive-running flag is set. A keyword dive gets a new matcher,
// prepared with the request's search method and the metacharacters, which
// lives until the dive is over.
#pragma once

#include "kelpra/dive/dive_driver.h"
#include "kelpra/keywords/metachars.h"
#include "kelpra/keywords/search_method_list.h"

// Runs the dive that PrepareDive set up. Returns RunDive's result, or 0 when
// the matcher could not be prepared (the dive is skipped). The caller ends
// the dive.
int RunPreparedDive(CDiveDriver& driver, const CDiveRequest& request, CSearchMethodList& methods,
                    const CMetaChars& metaChars, int readSize);
