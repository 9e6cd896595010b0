#include "kelpra/dive/dive_run.h"

#include <memory>

#include "kelpra/keywords/grep_engine.h"

namespace {
CDiveOutcome Outcome(int walkResult) { return walkResult ? CDiveOutcome::kFinished : CDiveOutcome::kStopped; }
}  // namespace

CDiveOutcome RunPreparedDive(CDiveDriver& driver, const CDiveRequest& request, CSearchMethodList& methods,
                             const CMetaChars& metaChars, int readSize) {
  if (request.keywordEmpty) return Outcome(driver.RunDive(nullptr, 0, 0));
  methods.Select(request.searchMethod);
  CGrepRequest grep{request.keyword, request.expressionMode != 0, methods.DecodeSelected(), metaChars};
  auto matcher = std::make_unique<CGrepEngin_SIMPLE>(driver, std::move(grep));
  if (!matcher->Prepare()) return CDiveOutcome::kSkipped;
  return Outcome(driver.RunDive([&matcher] { return matcher->SearchFile(); }, readSize, 1));
}
