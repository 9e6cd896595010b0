/*
 * Turns a validated request into a running dive. An empty keyword makes a listing dive with no
 * matcher; otherwise the request becomes a matcher request, a trial matcher proves that it can be
 * prepared, and only then does the driver start its workers. CheckExpression stands apart: it
 * compiles an expression just to judge it, keeping nothing for the dive.
 */
#include "kelpra/dive/dive_run.h"

#include <memory>

#include "kelpra/keywords/grep_engine.h"
#include "kelpra/keywords/key_out_logic.h"
#include "kelpra/keywords/macro_exception.h"
#include "kelpra/keywords/syntax_fault.h"

namespace {
CDiveOutcome Outcome(int walkResult) { return walkResult ? CDiveOutcome::kFinished : CDiveOutcome::kStopped; }
}  // namespace

int CheckExpression(const CDiveRequest& request, const CKeywordLanguage& language, std::string* why) {
  if (request.keywordEmpty || !request.expressionMode) return 0;
  CKeyOutLogic logic;
  int refused = logic.CompileExpression(request.keyword, language.metaChars, &language.registered);
  // Written for an accepted expression too, but left untouched by the early return above.
  if (why) *why = SyntaxFaultText(logic, language.metaChars);
  return refused;
}

std::optional<CGrepRequest> MatcherRequest(const CDiveRequest& request, CSearchMethodList& methods,
                                           const CKeywordLanguage& language) {
  // Changes the selection in the caller's list, and must come before DecodeSelected, which reads
  // it.
  methods.Select(request.searchMethod);
  CDString keyword = request.keyword;
  if (request.expressionMode) {
    try {
      keyword = language.registered.Expand(keyword, language.metaChars);
    } catch (const CMacroException&) {
      return std::nullopt;  // the dialog's check refuses such an expression first
    }
  }
  return CGrepRequest{keyword, request.expressionMode != 0, methods.DecodeSelected(), language.metaChars};
}

CDiveOutcome RunPreparedDive(CDiveDriver& driver, const CDiveRequest& request, CSearchMethodList& methods,
                             const CKeywordLanguage& language, int readSize) {
  if (request.keywordEmpty) return Outcome(driver.RunDive(nullptr, 0, 0));
  std::optional<CGrepRequest> grep = MatcherRequest(request, methods, language);
  if (!grep || !CGrepEngin_SIMPLE(driver, *grep).Prepare()) return CDiveOutcome::kSkipped;
  // Every reader, the driver's and each worker's, gets a matcher of its own.
  auto makeSearch = [&grep](CGrepReader& reader) -> CDiveDriver::SearchFileFn {
    // The search function returned below shares ownership of the matcher, so it lives as long as
    // that function is held.
    auto matcher = std::make_shared<CGrepEngin_SIMPLE>(reader, *grep);
    if (!matcher->Prepare()) return [] { return 0; };
    return [matcher] { return matcher->SearchFile(); };
  };
  return Outcome(driver.RunDiveOnWorkers(makeSearch, readSize, 1));
}
