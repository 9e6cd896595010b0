/*
 * Puts a dive over the listed index sources in place of the driver's own file finding. Begin
 * collects the request's server paths, parses the listed sources, builds the setup and registers
 * the dive last, so a failed step registers nothing. The driver must outlive this object, which
 * keeps a reference to it.
 */
#include "kelpra/index/sources/listed_sources_dive.h"

#include "kelpra/dive/file_spec.h"
#include "kelpra/dive/server_path.h"
#include "kelpra/index/sources/source_dive_setup.h"
#include "kelpra/index/sources/source_settings.h"
#include "platform/fs.h"

namespace kindex {

CListedSourcesDive::CListedSourcesDive(CDiveDriver& driver) : driver_(driver) {}

CListedSourcesDive::~CListedSourcesDive() {
  // The driver was handed a plain pointer, and dive_ is destroyed only after this body, so the
  // pointer is cleared while the dive still exists.
  if (dive_) driver_.SetStoredFiles(nullptr);
}

bool CListedSourcesDive::Begin(const CDiveRequest& request, CSearchMethodList& methods,
                               const CKeywordLanguage& language, const platform::Profile& settings,
                               std::string& why) {
  // The servers' paths among the request's folders keep the dive to those
  // parts of the servers' trees; the folders of this machine are not theirs.
  std::vector<std::string> areas;
  CDPathSpec folders(request.area.Path());
  for (int i = 0; i < folders.Count(); ++i)
    if (IsServerPath(folders.GetAt(i))) areas.push_back(folders.GetAt(i));
  std::vector<std::string> names = LoadSourceSettings(settings).sources;
  if (names.empty()) {
    if (!areas.empty()) why = areas.front() + ": no index source is listed (the options page ｲﾝﾃﾞｯｸｽ lists them)";
    return false;
  }
  std::vector<CIndexSource> sources = ParsedSources(names, platform::CurrentFolder(), why);
  if (sources.empty()) {
    why += ": searched without the index sources";
    return false;
  }
  request_ = request;
  request_.area.SetPath(SourcesArea(sources));
  request_.areaPaths.clear();
  std::optional<CGrepRequest> grep;
  if (!request_.keywordEmpty) grep = MatcherRequest(request_, methods, language);
  // grep stays empty for an empty keyword, which the setup accepts; with a keyword but no grep it
  // returns nothing and Begin fails.
  std::optional<CSourceDiveSetup> setup = SourceDiveSetup(std::move(sources), request_, grep, std::move(areas));
  if (!setup) return false;
  dive_ = std::make_unique<CSourceDive>(std::move(*setup));
  driver_.SetStoredFiles(dive_.get());
  return true;
}

}  // namespace kindex
